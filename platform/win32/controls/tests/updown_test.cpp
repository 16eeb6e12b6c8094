// The up-down control: what the parent hears for clicks and keys, compared
// with the recorded platform; its range, refusals and a held arrow.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/controls/UpDown.h"

using namespace ctltest;
using platform::win32::recorded::RecordedTable;
using wintest::MessageLog;

namespace {

// Builds a parent with one up-down control and plays the parent's part: it logs each UDN_DELTAPOS
// and WM_VSCROLL in heard_ and answers the former as refuse_ and changeDelta_ say. A test sets
// those two fields before it clicks, then reads heard_ and Pos(). The control gets no range here,
// so a test that needs one sets it first.
class UpDownTest : public ::testing::Test {
public:
    void SetUp() override {
        parent_ = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120);
        // The parent writes down what it hears, as the recording does.
        MessageLog::Get().OnMessage(parent_, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == WM_NOTIFY) {
                auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
                // Other notifications go by unlogged. Until the code is known only the header at
                // the front of the structure may be read, since iPos and iDelta belong to
                // UDN_DELTAPOS.
                if (nm->hdr.code != UDN_DELTAPOS) return false;
                // Logged before iDelta is overwritten, so the line shows the step the control
                // proposed and not the one the parent put in its place.
                heard_.push_back("WM_NOTIFY UDN_DELTAPOS pos=" + std::to_string(nm->iPos) +
                                 " delta=" + std::to_string(nm->iDelta));
                nm->iDelta = changeDelta_ != 0 ? changeDelta_ : nm->iDelta;
                // A nonzero answer refuses the step. Returning true marks the message as answered
                // with this result.
                result = refuse_ ? 1 : 0;
                return true;
            }
            if (message == WM_VSCROLL) {
                heard_.push_back(std::string("WM_VSCROLL ") + ScrollCode(LOWORD(wParam)) +
                                 " pos=" + std::to_string(static_cast<short>(HIWORD(wParam))));
                EXPECT_EQ(reinterpret_cast<HWND>(lParam), updown_);
            }
            return false;
        });
        updown_ = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 10, 10, 16, 30, parent_,
                                  reinterpret_cast<HMENU>(5), nullptr, nullptr);
        wintest::Pump();
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture and has to go before the fixture does.
        MessageLog::Get().OnMessage(parent_, nullptr);
        DestroyWindow(parent_);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    // A click at the middle of the upper or lower half, posted as the recording's are.
    void ClickArrow(bool up) {
        // The control is 16 wide and 30 high: x 8 is its middle, and y 7 and 22 lie in the upper
        // and lower 15 rows.
        const LPARAM at = MAKELPARAM(8, up ? 7 : 22);
        PostMessage(updown_, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessage(updown_, WM_LBUTTONUP, 0, at);
        wintest::Pump();
    }
    // The control writes the two ends through the pointers, lower by wParam and upper by lParam.
    std::pair<int, int> Range() {
        int lower = 0, upper = 0;
        SendMessage(updown_, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
        return {lower, upper};
    }
    // Asks for the full 32 bits. The position in WM_VSCROLL is cut to 16, where a value such as
    // -250000 has no room.
    LRESULT Pos() { return SendMessage(updown_, UDM_GETPOS32, 0, 0); }

    HWND parent_ = nullptr, updown_ = nullptr;
    std::vector<std::string> heard_;
    bool refuse_ = false;
    // 0 means leave the proposed step alone, so a step of 0 cannot be asked for this way.
    int changeDelta_ = 0;
};

// What the recording says the parent heard for one action.
std::vector<std::string> RecordedHeard(const RecordedTable& table, const std::string& scenario, const std::string& action) {
    std::vector<std::string> lines;
    for (const auto& row : table.Where("scenario", scenario)) {
        // Keeps what was sent to the parent for this action; state rows and messages to other
        // windows drop out. The lines built below must have the same wording as those the
        // fixture's handler writes, as they are compared as strings.
        if (row["action"] != action || row["kind"] != "sent" || row["window"] != "parent") continue;
        if (row["message"] == "WM_NOTIFY")
            lines.push_back("WM_NOTIFY " + row.Fact("code") + " pos=" + row.Fact("pos") + " delta=" + row.Fact("delta"));
        else if (row["message"] == "WM_VSCROLL")
            lines.push_back("WM_VSCROLL " + row.Fact("code") + " pos=" + row.Fact("pos"));
    }
    return lines;
}

TEST_F(UpDownTest, ClicksAndKeysTellTheParentWhatTheRecordingShows) {
    const RecordedTable table = RecordedTable::Load("ctl_updown.tsv");
    struct Step {
        std::string scenario, action;
        void (*act)(UpDownTest&);
    };
    // One control serves both scenarios in turn, and clicks build on the position left by earlier
    // steps. The first step of each scenario sets range and position afresh, so it has to stay
    // first.
    const Step steps[] = {
        {"range-0-10", "UDM_SETRANGE32(0,10) UDM_SETPOS32(5)",
         [](UpDownTest& t) {
             SendMessage(t.updown_, UDM_SETRANGE32, 0, 10);
             SendMessage(t.updown_, UDM_SETPOS32, 0, 5);
         }},
        {"range-0-10", "click up arrow", [](UpDownTest& t) { t.ClickArrow(true); }},
        {"range-0-10", "click down arrow", [](UpDownTest& t) { t.ClickArrow(false); }},
        {"range-0-10", "SetFocus(updown)",
         [](UpDownTest& t) {
             SetFocus(t.updown_);
             wintest::Pump();
         }},
        {"range-0-10", "key VK_UP", [](UpDownTest&) { Key(VK_UP, true); }},
        {"range-0-10", "key VK_DOWN", [](UpDownTest&) { Key(VK_DOWN, true); }},
        {"range-0-10", "UDM_SETPOS32(10) then click up arrow at the top",
         [](UpDownTest& t) {
             SendMessage(t.updown_, UDM_SETPOS32, 0, 10);
             t.ClickArrow(true);
         }},
        {"full-range", "UDM_SETRANGE32(INT_MIN,INT_MAX) UDM_SETPOS32(0)",
         [](UpDownTest& t) {
             // The cast turns the negative bound into a large unsigned value whose low 32 bits are
             // still INT_MIN. INT_MAX is positive and needs no cast.
             SendMessage(t.updown_, UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), INT_MAX);
             SendMessage(t.updown_, UDM_SETPOS32, 0, 0);
         }},
        {"full-range", "click up arrow", [](UpDownTest& t) { t.ClickArrow(true); }},
    };
    for (const Step& step : steps) {
        heard_.clear();
        step.act(*this);
        EXPECT_EQ(heard_, RecordedHeard(table, step.scenario, step.action)) << step.action;
        // The state afterwards: range, position, and the focus left where it was.
        for (const auto& row : table.Where("scenario", step.scenario)) {
            // Only state rows of this action that record a range are compared; the range is
            // written as in 0..10.
            if (row["action"] != step.action || row["message"] != "=" || row.Facts().count("range") == 0) continue;
            const auto [lower, upper] = Range();
            EXPECT_EQ(std::to_string(lower) + ".." + std::to_string(upper), row.Fact("range")) << step.action;
            EXPECT_EQ(std::to_string(Pos()), row.Fact("pos")) << step.action;
            EXPECT_EQ(row.Fact("focus"), GetFocus() == updown_ ? "updown" : "parent") << step.action;
        }
    }
    // Out of range positions are clamped, and the old one is answered.
    SendMessage(updown_, UDM_SETRANGE32, 0, 10);
    SendMessage(updown_, UDM_SETPOS32, 0, 10);
    EXPECT_EQ(SendMessage(updown_, UDM_SETPOS32, 0, 50), 10);
    EXPECT_EQ(Pos(), 10);
    // The answer of 10 also shows that the 50 before was stored as 10; -3 then ends at 0.
    EXPECT_EQ(SendMessage(updown_, UDM_SETPOS32, 0, -3), 10);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(UpDownTest, ARangeNeverSetIsTheWholeIntRangeWithUpAddingOne) {
    // Read before any range is set, so this is the control's own default.
    EXPECT_EQ(Range(), std::make_pair(INT_MIN, INT_MAX));
    SendMessage(updown_, UDM_SETPOS32, 0, 41);
    ClickArrow(true);
    // The order matters: the parent is asked while the position is still 41, then told the new 42,
    // then told that the action is over.
    EXPECT_EQ(heard_, (std::vector<std::string>{"WM_NOTIFY UDN_DELTAPOS pos=41 delta=1", "WM_VSCROLL SB_THUMBPOSITION pos=42",
                                                "WM_VSCROLL SB_ENDSCROLL pos=42"}));
    EXPECT_EQ(Pos(), 42);
    // Values far from 0..100 are kept, not snapped to a default range.
    EXPECT_EQ(SendMessage(updown_, UDM_SETPOS32, 0, -250000), 42);
    EXPECT_EQ(Pos(), -250000);
    // A range set the other way round turns "up" towards its upper end.
    SendMessage(updown_, UDM_SETRANGE32, 100, 0);
    SendMessage(updown_, UDM_SETPOS32, 0, 50);
    // Without this, front() would be the first click's line, with pos=41.
    heard_.clear();
    ClickArrow(true);
    EXPECT_EQ(heard_.front(), "WM_NOTIFY UDN_DELTAPOS pos=50 delta=-1");
    EXPECT_EQ(Pos(), 49);
}

TEST_F(UpDownTest, TheParentMayChangeOrRefuseAStep) {
    SendMessage(updown_, UDM_SETRANGE32, 0, 100);
    SendMessage(updown_, UDM_SETPOS32, 0, 10);
    refuse_ = true;
    ClickArrow(true);
    EXPECT_EQ(Pos(), 10);
    // A refused step brings no SB_THUMBPOSITION, yet the click still ends with SB_ENDSCROLL at the
    // unchanged 10.
    EXPECT_EQ(heard_, (std::vector<std::string>{"WM_NOTIFY UDN_DELTAPOS pos=10 delta=1", "WM_VSCROLL SB_ENDSCROLL pos=10"}));
    refuse_ = false;
    changeDelta_ = 5;
    // The down arrow proposes -1, but the parent's 5 replaces it, sign included: 10 + 5 = 15.
    ClickArrow(false);
    EXPECT_EQ(Pos(), 15);
    changeDelta_ = 500;
    // 15 + 500 would be 515; the range set above stops it at 100.
    ClickArrow(true);
    EXPECT_EQ(Pos(), 100) << "a changed step is still clamped";
}

TEST_F(UpDownTest, AHeldArrowRepeatsUntilReleased) {
    // A wide range leaves room for the repeats, so that they do not run into the upper end while
    // the loop waits.
    SendMessage(updown_, UDM_SETRANGE32, 0, 1000);
    PostMessage(updown_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 7));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The press alone accounts for one step, so reaching 3 needs repeats. The deadline ends the
    // loop after five seconds if they do not come, and the check below then fails instead of
    // hanging.
    while (Pos() < 3 && std::chrono::steady_clock::now() < deadline) {
        wintest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(Pos(), 3);
    // The control holds the mouse while the arrow is down, and must have let go of it after the
    // release below.
    EXPECT_EQ(GetCapture(), updown_);
    PostMessage(updown_, WM_LBUTTONUP, 0, MAKELPARAM(8, 7));
    wintest::Pump();
    // Read after the pump has handled the release, since repeats may have gone on past 3 until
    // then. The closing line must report this same position.
    const LRESULT released = Pos();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(heard_.back(), "WM_VSCROLL SB_ENDSCROLL pos=" + std::to_string(released));
}

}  // namespace

// The track bar: what the parent hears for clicks, drags and keys, and where
// the channel and the thumb lie, compared with the recorded platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/controls/TrackBar.h"

using namespace ctltest;
using platform::win32::recorded::RecordedTable;
using wintest::MessageLog;

namespace {

// Spells a rectangle the way the table's channel and thumb facts do, as (left,top,right,bottom)
// without spaces, since the two are compared as strings.
std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Builds a parent with one horizontal track bar, range 0 to 100 and position 20, and turns the
// scroll and release messages the parent gets into lines of text in heard_. Tests act on the
// control, pump the queue, then compare heard_ or ask the control for its state. The members are
// public because the steps' plain functions reach them from outside the class.
class TrackBarTest : public ::testing::Test {
public:
    void SetUp() override {
        parent_ = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 260, 120);
        // The handler is in place before the control exists, so track_ is still null while the
        // control is being created. It returns false throughout and leaves the result alone: the
        // parent only listens here.
        MessageLog::Get().OnMessage(parent_, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_HSCROLL) {
                EXPECT_EQ(reinterpret_cast<HWND>(lParam), track_);
                // The position travels in the high word, 16 bits wide. The cast to short restores
                // its sign: -5 arrives as 65531 and is written as -5 again.
                heard_.push_back(std::string("WM_HSCROLL ") + ScrollCode(LOWORD(wParam)) + " pos=" +
                                 std::to_string(static_cast<short>(HIWORD(wParam))));
            } else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_RELEASEDCAPTURE) {
                heard_.push_back("WM_NOTIFY NM_RELEASEDCAPTURE");
            }
            return false;
        });
        track_ = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_BOTH | TBS_NOTICKS, 10,
                                 60, 200, 30, parent_, reinterpret_cast<HMENU>(6), nullptr, nullptr);
        // Minimum in the low word, maximum in the high word. The range goes first so that 20 is
        // set against the range the tests use.
        SendMessage(track_, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
        SendMessage(track_, TBM_SETPOS, TRUE, 20);
        wintest::Pump();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is taken off before the fixture goes away.
        // Destroying the parent takes the track bar with it, and the pump and Clear then leave
        // nothing over for the next test.
        MessageLog::Get().OnMessage(parent_, nullptr);
        DestroyWindow(parent_);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    // Posts a mouse message at a fixed height of 12 inside the 30 high control; nothing happens
    // until the caller pumps. A release carries no button flag since the button is up by then.
    // MAKELPARAM keeps 16 bits of x, so -500 travels as 65036 and reads as -500 again when taken
    // as a signed word.
    void Post(UINT message, int x) {
        PostMessage(track_, message, message == WM_LBUTTONUP ? 0u : static_cast<WPARAM>(MK_LBUTTON), MAKELPARAM(x, 12));
    }
    HWND parent_ = nullptr, track_ = nullptr;
    std::vector<std::string> heard_;
};

TEST_F(TrackBarTest, NotificationsAndGeometryMatchTheRecording) {
    const RecordedTable table = RecordedTable::Load("ctl_trackbar.tsv");
    // Nothing has set these sizes yet: the page is a fifth of the 0 to 100 range, and the line is
    // 1.
    EXPECT_EQ(SendMessage(track_, TBM_GETPAGESIZE, 0, 0), 20);
    EXPECT_EQ(SendMessage(track_, TBM_GETLINESIZE, 0, 0), 1);
    // The action selects the rows of the table, so its text must match the recording's exactly.
    // The lambdas capture nothing, which lets them convert to plain function pointers; they get
    // the fixture as an argument instead.
    struct Step {
        std::string action;
        void (*act)(TrackBarTest&);
    };
    // All steps run on the same control, so each starts from the position and focus the one before
    // left behind. Moving or removing a step changes what the later ones should be compared with.
    // The empty action does nothing and checks the state after SetUp.
    const Step steps[] = {
        {"", [](TrackBarTest&) {}},
        {"click channel right of the thumb",
         [](TrackBarTest& t) {
             t.Post(WM_LBUTTONDOWN, 150);
             t.Post(WM_LBUTTONUP, 150);
         }},
        {"click channel left of the thumb",
         [](TrackBarTest& t) {
             t.Post(WM_LBUTTONDOWN, 20);
             t.Post(WM_LBUTTONUP, 20);
         }},
        {"drag thumb from x=47 by +40 in 4 moves",
         [](TrackBarTest& t) {
             t.Post(WM_LBUTTONDOWN, 47);
             // Moves to 57, 67, 77 and 87, the four moves the action names; the release then comes
             // at the last of these places.
             for (int x = 57; x <= 87; x += 10) t.Post(WM_MOUSEMOVE, x);
             t.Post(WM_LBUTTONUP, 87);
         }},
        {"key VK_RIGHT", [](TrackBarTest&) { Key(VK_RIGHT, true); }},
        {"key VK_LEFT", [](TrackBarTest&) { Key(VK_LEFT, true); }},
        {"key VK_UP", [](TrackBarTest&) { Key(VK_UP, true); }},
        {"key VK_DOWN", [](TrackBarTest&) { Key(VK_DOWN, true); }},
        {"key VK_NEXT", [](TrackBarTest&) { Key(VK_NEXT, true); }},
        {"key VK_PRIOR", [](TrackBarTest&) { Key(VK_PRIOR, true); }},
        {"key VK_END", [](TrackBarTest&) { Key(VK_END, true); }},
        {"key VK_HOME", [](TrackBarTest&) { Key(VK_HOME, true); }},
        {"TBM_SETPOS(TRUE,150) out of range", [](TrackBarTest& t) { SendMessage(t.track_, TBM_SETPOS, TRUE, 150); }},
        {"TBM_SETPOS(TRUE,-5) out of range", [](TrackBarTest& t) { SendMessage(t.track_, TBM_SETPOS, TRUE, -5); }},
    };
    for (const Step& step : steps) {
        // Cleared before the action, so that lines from SetUp or an earlier step are not counted
        // for this one.
        heard_.clear();
        step.act(*this);
        wintest::Pump();
        std::vector<std::string> recorded;
        for (const auto& row : table.Where("action", step.action)) {
            // A message of "=" marks a row of state, not something the parent heard. Such a row is
            // compared with the live control at once and never joins the recorded lines.
            if (row["message"] == "=") {
                if (row.Facts().count("pos") == 0) continue;
                RECT channel, thumb;
                SendMessage(track_, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
                SendMessage(track_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
                EXPECT_EQ(std::to_string(SendMessage(track_, TBM_GETPOS, 0, 0)), row.Fact("pos")) << step.action;
                EXPECT_EQ(RectText(channel), row.Fact("channel")) << step.action;
                EXPECT_EQ(RectText(thumb), row.Fact("thumb")) << step.action;
                EXPECT_EQ(row.Fact("focus"), GetFocus() == track_ ? "trackbar" : "parent") << step.action;
                continue;
            }
            std::string line;
            if (row["message"] == "WM_HSCROLL")
                line = "WM_HSCROLL " + row.Fact("code") + " pos=" + row.Fact("pos");
            else if (row["message"] == "WM_NOTIFY")
                line = "WM_NOTIFY " + row.Fact("code");
            else
                continue;
            // The recorded system ends a mouse action with two TB_ENDTRACKs
            // where one says it all; one is expected.
            if (!recorded.empty() && recorded.back() == line && row.Fact("code") == "SB_ENDSCROLL") continue;
            // Order counts in the comparison below. Only an SB_ENDSCROLL line equal to the one
            // just before it is folded away; other repeated lines stay and must be heard as often
            // as they were recorded.
            recorded.push_back(line);
        }
        EXPECT_EQ(heard_, recorded) << step.action;
    }
}

TEST_F(TrackBarTest, RangesAndSizesAreKeptInBounds) {
    // The position follows a narrowed range; page and line sizes answer the old value.
    SendMessage(track_, TBM_SETRANGEMAX, TRUE, 10);
    // The position was 20 from SetUp, so a maximum of 10 pulls it down to 10.
    EXPECT_EQ(SendMessage(track_, TBM_GETPOS, 0, 0), 10);
    SendMessage(track_, TBM_SETRANGEMIN, TRUE, -40);
    EXPECT_EQ(SendMessage(track_, TBM_GETRANGEMIN, 0, 0), -40);
    EXPECT_EQ(SendMessage(track_, TBM_GETRANGEMAX, 0, 0), 10);
    // The range is now -40 to 10, 50 wide, and a fifth of that is 10.
    EXPECT_EQ(SendMessage(track_, TBM_GETPAGESIZE, 0, 0), 10) << "a fifth of the range until set";
    EXPECT_EQ(SendMessage(track_, TBM_SETPAGESIZE, 0, 7), 10);
    EXPECT_EQ(SendMessage(track_, TBM_SETLINESIZE, 0, 3), 1);
    SetFocus(track_);
    Key(VK_NEXT, true);
    // A page of 7 from 10 would reach 17; the maximum holds it at 10.
    EXPECT_EQ(SendMessage(track_, TBM_GETPOS, 0, 0), 10);
    Key(VK_PRIOR, true);
    Key(VK_LEFT, true);
    // The page back gives 10 - 7 = 3, and the line of 3 brings it to 0, so both new sizes are seen
    // at work.
    EXPECT_EQ(SendMessage(track_, TBM_GETPOS, 0, 0), 0);
    // A drag far past either end stops the thumb at the end of the channel.
    RECT thumb;
    SendMessage(track_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The press has to land on the thumb, so its place is asked for and not assumed; a press on
    // the channel would page instead of drag.
    Post(WM_LBUTTONDOWN, thumb.left + 3);
    Post(WM_MOUSEMOVE, 900);
    Post(WM_LBUTTONUP, 900);
    wintest::Pump();
    EXPECT_EQ(SendMessage(track_, TBM_GETPOS, 0, 0), 10);
    // The thumb now rests at the right end of the 200 wide control, which is why 190 takes hold of
    // it.
    Post(WM_LBUTTONDOWN, 190);
    Post(WM_MOUSEMOVE, -500);
    Post(WM_LBUTTONUP, -500);
    wintest::Pump();
    EXPECT_EQ(SendMessage(track_, TBM_GETPOS, 0, 0), -40);
    // The release must give the mouse back even though it came far outside the control.
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

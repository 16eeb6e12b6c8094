// The demo grid of every feel on the headless back end: a picture of the
// grid with each feel's editor open, and of the list's drop-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "platform/win32/Focus.h"
#include "platform/win32/WindowImage.h"
#include "propertygrid/InPlaceList.h"
#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/demo/DemoGrid.h"

namespace gridtest {
namespace {

// Fixture that puts a demo control over the whole client area of a visible popup frame and fills
// it from values. The tests select rows, let Pump deliver the pending messages, then check the
// editor window and write pictures of the frame.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<CWnd>();
        ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "Grid demo", WS_POPUP | WS_VISIBLE,
                                    0, 0, 420, 640, nullptr, nullptr));
        ctrl = std::make_unique<griddemo::DemoCtrl>();
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 640), frame.get(), 100));
        ctrl->ShowDescription(true);
        ::SetForegroundWindow(frame->GetSafeHwnd());
        griddemo::FillDemo(*ctrl, values);
        ctrl->GetListWnd()->SetFocus();
        Pump();
    }
    void TearDown() override {
        // The control is a child window of the frame, so it goes first; resetting the frame first
        // would destroy the child's window while ctrl still held it.
        ctrl.reset();
        frame.reset();
        Pump();
    }
    std::string Png(const std::string& name) {
        const std::filesystem::path folder = LINTARO_GRID_PNG_DIR;
        // Does nothing when the folder already exists, so each picture can ask for it again.
        std::filesystem::create_directories(folder);
        return (folder / (name + ".png")).string();
    }

    griddemo::DemoValues values;
    std::unique_ptr<CWnd> frame;
    std::unique_ptr<griddemo::DemoCtrl> ctrl;
};

TEST_F(DemoTest, EveryFeelOpensItsEditorOverItsRow) {
    std::set<std::string> shown;
    for (GWCDeepIterator it = ctrl->GetBegin(); !it.IsEnd(); ++it) {
        GWCPropertyItem* item = it.GetItem();
        if (!item->GetFeel())
            continue;
        ctrl->SelectItem(it);
        Pump();
        CWnd* editor = ctrl->GetListWnd()->GetInPlaceWnd();
        ASSERT_NE(editor, nullptr) << item->GetName().str();
        EXPECT_TRUE(editor->IsWindowVisible()) << item->GetName().str();
        // Over the row's value column, the grid line below left free.
        CRect row = ctrl->GetItemRect(&it);
        CRect rect;
        editor->GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates; the row's rectangle is in those of the
        // list, so the editor's is converted before the two are compared.
        ctrl->GetListWnd()->ScreenToClient(&rect);
        EXPECT_GE(rect.top, row.top) << item->GetName().str();
        EXPECT_LE(rect.bottom, row.bottom - 1) << item->GetName().str();
        EXPECT_GT(rect.left, ctrl->GetMargin() + ctrl->GetNameColumnWidth()) << item->GetName().str();
        // Rows that share a feel count once here, and their pictures share one file name.
        shown.insert(item->GetFeel()->GetName().str());
        ASSERT_TRUE(platform::win32::WriteWindowPng(frame->GetSafeHwnd(),
                                                   Png("demo-" + item->GetFeel()->GetName().str())));
    }
    // The equal size rules out a feel missing from kFeels; the loop below then names any listed
    // feel that no row showed.
    EXPECT_EQ(shown.size(), std::size(griddemo::kFeels));
    for (const char* feel : griddemo::kFeels)
        EXPECT_EQ(shown.count(feel), 1u) << feel;
}

TEST_F(DemoTest, TheListDropDownPicture) {
    GWCDeepIterator align = ctrl->FindItem(10);
    ctrl->SelectItem(align);
    // Fetched after the row is selected, since selecting is what binds the feel's editor to it.
    auto* editor = static_cast<GWCInPlaceList*>(ctrl->GetFeel("list")->GetInPlaceWnd());
    editor->SetFocus();
    editor->DropDown();
    Pump();
    ASSERT_TRUE(editor->IsListOpen());
    EXPECT_EQ(editor->GetListBox()->GetCurSel(), 1);  // "Center"
    ASSERT_TRUE(platform::win32::WriteWindowPng(frame->GetSafeHwnd(), Png("demo-list-open")));
    // The drop-down list has a window handle of its own, so it gets a separate picture.
    ASSERT_TRUE(platform::win32::WriteWindowPng(editor->GetListBox()->GetSafeHwnd(), Png("demo-list-dropdown")));
    editor->CloseList(false);
}

}  // namespace
}  // namespace gridtest

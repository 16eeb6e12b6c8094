// The clipboard's text and the common dialogs, both of which go through the
// back end (the clipboard) or the answerer (the dialogs).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win32/Answerer.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace {

using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;

// Makes a movable block holding the text and its terminating null, the form CF_TEXT data takes. It
// is unlocked again before it is handed over.
HGLOBAL TextBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Opens and closes the clipboard itself, so call it only while the test does not hold it open. The
// two bracketed answers tell a failed open from a clipboard without text.
std::string ClipboardText() {
    if (!OpenClipboard(nullptr))
        return "<not open>";
    std::string text = "<none>";
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // Copies the characters while the block is locked. The block still belongs to the
        // clipboard, so it is unlocked but not freed.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

TEST(Win32Clipboard, TextGoesInAndComesOut) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_NE(SetClipboardData(CF_TEXT, TextBlock("Products & services")), nullptr);
    EXPECT_EQ(SetClipboardData(2 /* CF_BITMAP */, TextBlock("x")), nullptr);  // only text
    // Another thread cannot open it while it is open here.
    BOOL openedElsewhere = TRUE;
    // Starting from TRUE means that a FALSE can only come from the call. The join ends the thread
    // before the value is read.
    std::thread([&] { openedElsewhere = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(openedElsewhere);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardText(), "Products & services");
    // Reading needs it open.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    // The clipboard is already closed, by the test and again by ClipboardText, so one more close
    // must fail.
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(ClipboardText(), "<none>");
}

// The result points into the caller's buffer, which serves both ways: its text is the initial file
// name, and the chosen path is written over it. The buffer must outlive the structure.
OPENFILENAMEA FileDialog(char* buffer, DWORD size, DWORD flags, const char* defaultExtension = nullptr) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    // Pairs of label and pattern, each ended by a null. The literal's own terminator adds the
    // second null that ends the list, so this reads as two filters.
    dialog.lpstrFilter = "Menu projects (*.lzp)\0*.lzp\0All files (*.*)\0*.*\0";
    // Counted from 1, so this selects the menu projects.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = size;
    dialog.lpstrDefExt = defaultExtension;
    dialog.lpstrTitle = "Open project";
    dialog.Flags = flags;
    return dialog;
}

// The answers are queued up front and used in order, one for each dialog call: open, refused open,
// save, cancelled save.
TEST(Win32CommonDialogs, FileDialogsAskTheAnswerer) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "win32-file-dialogs";
    std::filesystem::create_directories(folder);
    const std::string existing = (folder / "menu.lzp").string();
    // The temporary stream closes at the end of the statement, so the file exists on disk before
    // OFN_FILEMUSTEXIST is tested.
    std::ofstream(existing) << "x";
    ScriptedAnswerer answerer;
    ScopedAnswerer answering(answerer);
    answerer.AnswerFile(existing);
    answerer.AnswerFile((folder / "missing.lzp").string());
    // Has no extension, so that the default one can be seen to be added. The 2 is the filter the
    // user is taken to have picked.
    answerer.AnswerFile((folder / "new").string(), 2);
    answerer.AnswerFile("");  // cancelled
    char buffer[260] = "start.lzp";
    OPENFILENAMEA open = FileDialog(buffer, sizeof buffer, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    ASSERT_TRUE(GetOpenFileNameA(&open));
    EXPECT_EQ(std::string(buffer), existing);
    // Both offsets index the returned path: one to the start of the name, the other to just after
    // its dot.
    EXPECT_EQ(std::string(buffer + open.nFileOffset), "menu.lzp");
    EXPECT_EQ(std::string(buffer + open.nFileExtension), "lzp");
    // A file that must exist but does not never comes back.
    EXPECT_FALSE(GetOpenFileNameA(&open));
    // Zero means the dialog ended without a choice and not through an error, unlike the buffer
    // case at the end of the test.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Saving: the default extension is added; the chosen filter comes back.
    OPENFILENAMEA save = FileDialog(buffer, sizeof buffer, OFN_OVERWRITEPROMPT, "lzp");
    ASSERT_TRUE(GetSaveFileNameA(&save));
    EXPECT_EQ(std::string(buffer), (folder / "new.lzp").string());
    EXPECT_EQ(save.nFilterIndex, 2u);
    EXPECT_FALSE(GetSaveFileNameA(&save));
    const auto asked = answerer.FileDialogs();
    // The refused open counts as one request. Had it asked again, it would have used up the answer
    // meant for the save.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].title, "Open project");
    EXPECT_EQ(asked[0].initialFile, "start.lzp");
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[1].second, "*.*");
    EXPECT_TRUE(asked[2].save);
    // A buffer too small for the answer is a refusal with its reason.
    answerer.AnswerFile(existing);
    char tiny[4];
    OPENFILENAMEA small = FileDialog(tiny, sizeof tiny, 0);
    EXPECT_FALSE(GetOpenFileNameA(&small));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    std::filesystem::remove_all(folder);
}

TEST(Win32CommonDialogs, ColourAndFontDialogs) {
    ScriptedAnswerer answerer;
    ScopedAnswerer answering(answerer);
    answerer.AnswerColor(RGB(10, 20, 30));
    // Cancels the next dialog in the queue's order, which is the first ChooseFontA below and not
    // the colour dialog.
    answerer.CancelDialog();
    LOGFONTA chosen{};
    chosen.lfHeight = -16;
    chosen.lfWeight = FW_BOLD;
    std::strcpy(chosen.lfFaceName, "Verdana");
    answerer.AnswerFont(chosen, RGB(200, 0, 0));

    CHOOSECOLORA color{};
    color.lStructSize = sizeof color;
    color.rgbResult = RGB(1, 2, 3);
    color.Flags = CC_RGBINIT | CC_FULLOPEN;
    ASSERT_TRUE(ChooseColorA(&color));
    EXPECT_EQ(color.rgbResult, RGB(10, 20, 30));
    // CC_RGBINIT makes rgbResult the starting colour. The request kept the old value although the
    // field now holds the answer.
    EXPECT_EQ(answerer.ColorDialogs().front().initial, RGB(1, 2, 3));
    LOGFONTA font{};
    font.lfHeight = -11;
    CHOOSEFONTA fontDialog{};
    fontDialog.lStructSize = sizeof fontDialog;
    fontDialog.lpLogFont = &font;
    fontDialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    fontDialog.rgbColors = RGB(0, 0, 255);
    EXPECT_FALSE(ChooseFontA(&fontDialog));  // the cancel
    // A cancelled dialog must leave the caller's font as it was.
    EXPECT_EQ(font.lfHeight, -11);
    ASSERT_TRUE(ChooseFontA(&fontDialog));
    EXPECT_STREQ(font.lfFaceName, "Verdana");
    // iPointSize is in tenths of a point: 16 pixels at 96 per inch are 16 * 72 / 96 = 12 points,
    // hence 120.
    EXPECT_EQ(fontDialog.iPointSize, 120);  // 16 pixels are 12 points
    EXPECT_EQ(fontDialog.rgbColors, RGB(200, 0, 0));
    // Request 0 is the cancelled one, made while the colour was still blue.
    EXPECT_EQ(answerer.FontDialogs()[0].color, RGB(0, 0, 255));
    // Nothing is left over, so each scripted answer was used by a dialog.
    EXPECT_EQ(answerer.Pending(), 0u);
}

// No ScopedAnswerer is set up here, so the dialogs reach the default answerer, which declines and
// reports on stderr. The capture has to start before the first dialog.
TEST(Win32CommonDialogs, BatchRunsCancelAndSaySo) {
    testing::internal::CaptureStderr();
    char buffer[64] = "";
    OPENFILENAMEA open = FileDialog(buffer, sizeof buffer, 0);
    EXPECT_FALSE(GetOpenFileNameA(&open));
    CHOOSECOLORA color{};
    color.lStructSize = sizeof color;
    EXPECT_FALSE(ChooseColorA(&color));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Open project: no file chosen"), std::string::npos);
    // CHOOSECOLORA has no title field, so the report names the dialog "Color", where the file
    // dialog used its own title.
    EXPECT_NE(said.find("Color: no colour chosen"), std::string::npos);
}

}  // namespace

// Dialog objects: modeless and modal, their hooks, pre-translation inside the
// modal loop, and the common dialogs of the class library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/win32/Answerer.h"
#include "platform/win32/Input.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace {

// An empty dialog of 100 x 60 dialog units titled "Options".
std::vector<BYTE> EmptyTemplate() {
    // The vector holds the fixed header first. The variable part of the template is then appended
    // as 16-bit words straight after it.
    std::vector<BYTE> bytes(sizeof(DLGTEMPLATE));
    // The third field is the control count, so with 0 nothing has to follow the title. The style
    // lacks DS_SETFONT, so no font data is needed either.
    DLGTEMPLATE header{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 10, 10, 100, 60};
    std::memcpy(bytes.data(), &header, sizeof header);
    // Writes the low byte first, as the template format expects: 'O' (0x4F) becomes 4F 00.
    auto word = [&](WORD value) {
        bytes.push_back(static_cast<BYTE>(value & 0xFF));
        bytes.push_back(static_cast<BYTE>(value >> 8));
    };
    // Two zero words stand for no menu and the default dialog class. The title follows as one word
    // per character, closed by a zero word.
    word(0);
    word(0);
    for (char c : std::string("Options"))
        word(static_cast<WORD>(c));
    word(0);
    return bytes;
}

// Records which hooks ran, then passes each call on to CDialog so the normal dialog behaviour
// still takes place.
class Options : public CDialog {
public:
    int initialized = 0;
    int keysSeen = 0;
    bool okPressed = false;
    BOOL OnInitDialog() override {
        ++initialized;
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        okPressed = true;
        CDialog::OnOK();
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN)
            ++keysSeen;
        return CDialog::PreTranslateMessage(msg);
    }
};

// Queues a press and a release. Neither is handled until a message loop fetches it.
void Type(BYTE key) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

TEST(Win32MfcDialogs, ModelessAndModal) {
    const std::vector<BYTE> bytes = EmptyTemplate();
    // The pointer refers into the vector, which is declared before the dialogs and so outlives
    // them.
    const auto* dialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(bytes.data());
    Options modeless;
    ASSERT_TRUE(modeless.CreateIndirect(dialogTemplate));
    EXPECT_EQ(modeless.initialized, 1);
    EXPECT_TRUE(modeless.IsKindOf(RUNTIME_CLASS(CDialog)));
    CString title;
    modeless.GetWindowText(title);
    EXPECT_STREQ(title, "Options");
    modeless.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(modeless.okPressed);
    modeless.DestroyWindow();

    // Modal, with keys typed ahead: the dialog's PreTranslateMessage sees them
    // inside the modal loop, and Escape cancels.
    Options modal;
    modal.InitModalIndirect(dialogTemplate);
    // The keys have to be queued before DoModal, which does not return until the dialog ends.
    // Without the Escape it would wait forever.
    Type(VK_TAB);
    Type(VK_ESCAPE);
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.initialized, 1);
    // One for Tab and one for Escape; the two releases arrive as WM_KEYUP and are not counted.
    EXPECT_EQ(modal.keysSeen, 2);
    EXPECT_EQ(modal.m_hWnd, nullptr);
    Options noTemplate;
    EXPECT_EQ(noTemplate.DoModal(), -1);
}

TEST(Win32MfcDialogs, CommonDialogsTakeTheAnswerersAnswer) {
    // Declared before the scope object that installs it, so it is destroyed after that object.
    platform::win32::ScriptedAnswerer answerer;
    platform::win32::ScopedAnswerer answering(answerer);
    // The answer has no extension, so the dialog adds its default "lzp" and the path ends in "new
    // menu.lzp".
    answerer.AnswerFile("/tmp/menus/new menu");
    CFileDialog save(FALSE, "lzp", "*.lzp", OFN_OVERWRITEPROMPT,
                     "Lintaro Studio Files (*.lzp)|*.lzp|XML Structure Files (*.xml)|*.xml|All Files (*.*)|*.*||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_STREQ(save.GetPathName(), "/tmp/menus/new menu.lzp");
    EXPECT_STREQ(save.GetFileName(), "new menu.lzp");
    EXPECT_STREQ(save.GetFileExt(), "lzp");
    const auto asked = answerer.FileDialogs();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].filters.size(), 3u);
    EXPECT_EQ(asked[0].filters[1].first, "XML Structure Files (*.xml)");
    EXPECT_EQ(asked[0].initialFile, "*.lzp");
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(save.DoModal(), IDCANCEL);  // nothing more scripted

    LOGFONTA font{};
    font.lfHeight = -13;
    std::strcpy(font.lfFaceName, "Tahoma");
    // Differs from the starting font only in weight, so a bold result can only have come from the
    // answer.
    LOGFONTA chosen = font;
    chosen.lfWeight = FW_BOLD;
    answerer.AnswerFont(chosen, RGB(0, 0, 128));
    CFontDialog fonts(&font);
    fonts.m_cf.rgbColors = RGB(255, 0, 0);
    ASSERT_EQ(fonts.DoModal(), IDOK);
    LOGFONTA got{};
    fonts.GetCurrentFont(&got);
    EXPECT_EQ(got.lfWeight, FW_BOLD);
    EXPECT_EQ(fonts.GetColor(), RGB(0, 0, 128));
    EXPECT_EQ(answerer.FontDialogs()[0].color, RGB(255, 0, 0));
    EXPECT_EQ(answerer.FontDialogs()[0].initial.lfHeight, -13);

    answerer.AnswerColor(RGB(1, 2, 3));
    CColorDialog colors(RGB(9, 9, 9), CC_FULLOPEN);
    ASSERT_EQ(colors.DoModal(), IDOK);
    EXPECT_EQ(colors.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(answerer.ColorDialogs()[0].initial, RGB(9, 9, 9));
}

}  // namespace

// Dialogs from templates: the keyboard of dialogs, WM_NEXTDLGCTL, the default
// button, modal loops with their owner disabled.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/gdi/Gdi.h"

using wintest::MessageLog;

namespace {

// Builds an in-memory dialog template the way the resource format lays it out.
class TemplateBuilder {
public:
    // Writes the header with an item count of 0, then the menu, class and title in the fixed order
    // in which a template is read. The font size and face name may follow only if DS_SETFONT is
    // set; otherwise a reader would take them for the first item.
    TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::string& title) {
        DLGTEMPLATE header{style, 0, 0, x, y, cx, cy};
        Put(&header, sizeof header);
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(title);
        if (style & DS_SETFONT) {
            Word(8);
            Text("MS Shell Dlg");
        }
    }
    // Appends one control and answers the builder, so calls can be chained. It may move the bytes,
    // so a pointer taken from Get() earlier must not be used afterwards.
    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, WORD id, const std::string& cls,
                          const std::string& text) {
        // Each item header starts on a 4-byte boundary, counted from the start of the template: 50
        // bytes so far would be padded to 52.
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
        DLGITEMTEMPLATE item{style, 0, x, y, cx, cy, id};
        Put(&item, sizeof item);
        Text(cls);
        Text(text);
        Word(0);  // no extra data
        DLGTEMPLATE header;
        // The count lives in the header at the front of the bytes, so the header is copied out,
        // raised by one and copied back. The dialog manager reads just as many items as it says.
        std::memcpy(&header, bytes_.data(), sizeof header);
        ++header.cdit;
        std::memcpy(bytes_.data(), &header, sizeof header);
        return *this;
    }
    // Points into the builder's own storage: the builder must stay alive and unchanged while the
    // template is in use.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(bytes_.data()); }

private:
    void Put(const void* data, std::size_t size) {
        const auto* at = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), at, at + size);
    }
    void Word(WORD value) { Put(&value, sizeof value); }
    void Text(const std::string& text) {
        // Widens each byte to a 16-bit character. Going through unsigned char keeps 0xE9 as 0x00E9
        // instead of sign-extending it to 0xFFE9. An empty text is just the ending zero word.
        for (char c : text)
            Word(static_cast<WORD>(static_cast<unsigned char>(c)));
        Word(0);
    }
    std::vector<BYTE> bytes_;
};

// The control ids from WM_COMMAND, in order of arrival. It is global because a dialog procedure is
// a plain function without captures; SetUp clears it for each test.
std::vector<std::string> commands;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) {
        commands.push_back(std::to_string(LOWORD(wParam)));
        // Two unlike results, so that a modal caller can tell from the return value which command
        // ended the dialog.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 42 : 7);
        return TRUE;
    }
    return FALSE;
}

// Only queues the keystrokes; they take effect when a message loop runs. Shift goes down before
// the key and up after it, so that the key is read with Shift held.
void Key(BYTE vk, bool shift = false) {
    if (shift)
        keybd_event(VK_SHIFT, 0, 0, 0);
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
    if (shift)
        keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
}

// Each test gets a fresh fixture, and so its own owner window and an unused builder_ that SetUp
// fills with three controls.
class Win32Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        commands.clear();
        owner_ = wintest::MakeWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
        // Three controls of the logging class: two that take Tab, one that does not.
        builder_.Item(WS_TABSTOP | WS_VISIBLE, 10, 10, 60, 14, 101, wintest::LoggingClass(), "first")
            .Item(WS_VISIBLE, 10, 30, 60, 14, 102, wintest::LoggingClass(), "skipped")
            .Item(WS_TABSTOP | WS_VISIBLE, 10, 50, 60, 14, 103, wintest::LoggingClass(), "second");
    }
    void TearDown() override { DestroyWindow(owner_); }
    HWND owner_ = nullptr;
    TemplateBuilder builder_{WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME, 20, 20, 160, 100, "Settings"};
};

TEST_F(Win32Dialogs, TabMovesAmongTabStopsAndKeysReachTheButtons) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, builder_.Get(), owner_, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The template has no WS_VISIBLE, so the dialog starts hidden.
    ShowWindow(dialog, SW_SHOW);
    char text[16];
    GetWindowTextA(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Settings");
    HWND first = GetDlgItem(dialog, 101);
    HWND second = GetDlgItem(dialog, 103);
    EXPECT_EQ(GetFocus(), first);  // the first tab stop after WM_INITDIALOG
    // The template's dialog units, with the 8-point font: a 60-unit control.
    RECT rect{0, 0, 60, 14};
    MapDialogRect(dialog, &rect);
    RECT window;
    GetWindowRect(first, &window);
    // The control was 60 units wide in the template, so its width in pixels must equal what
    // MapDialogRect makes of 60. The next check shows that a real conversion took place.
    EXPECT_EQ(window.right - window.left, rect.right);
    EXPECT_GT(rect.right, 60);

    auto pump = [dialog] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageA looks first, as it turns Tab, Return and Escape into focus moves
            // and commands. A message it has handled must not be dispatched a second time.
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    };
    Key(VK_TAB);
    pump();
    // Control 102 lies between the two but has no WS_TABSTOP, so Tab passes over it.
    EXPECT_EQ(GetFocus(), second);
    Key(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), first);  // round again
    Key(VK_TAB, true);
    pump();
    // Shift+Tab goes backwards from the first stop and wraps round to the last.
    EXPECT_EQ(GetFocus(), second);
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    pump();
    // The template has no buttons at all, yet Return still arrives as IDOK (1) and Escape as
    // IDCANCEL (2).
    EXPECT_EQ(commands, (std::vector<std::string>{"1", "2"}));  // IDOK, then IDCANCEL

    // A control that wants all keys keeps Tab and Return for itself.
    MessageLog::Get().OnMessage(second, [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        // Answers only the question of which keys the control wants; other messages go on to the
        // default procedure.
        if (message != WM_GETDLGCODE)
            return false;
        result = DLGC_WANTALLKEYS;
        return true;
    });
    // Drops the keys logged earlier in the test, so that the count below covers only the next two.
    MessageLog::Get().Clear();
    Key(VK_TAB);
    Key(VK_RETURN);
    pump();
    EXPECT_EQ(GetFocus(), second);
    int keysSeen = 0;
    for (const wintest::Logged& entry : MessageLog::Get().Entries())
        keysSeen += entry.hwnd == second && entry.message == WM_KEYDOWN;
    // One WM_KEYDOWN for Tab and one for Return; the key releases are not counted.
    EXPECT_EQ(keysSeen, 2);
    // The log outlives this test, so the handler is taken off again.
    MessageLog::Get().OnMessage(second, nullptr);
    // WM_NEXTDLGCTL with a window in wParam focuses that window.
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    EXPECT_EQ(GetFocus(), first);
    DestroyWindow(dialog);
}

TEST_F(Win32Dialogs, AModalDialogDisablesItsOwnerUntilItEnds) {
    // Keys typed ahead: Return ends the dialog through IDOK.
    bool ownerWasDisabled = false;
    MessageLog::Get().OnMessage(owner_, [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        // WM_ENABLE arrives both when the owner is disabled and when it is enabled again. The flag
        // therefore asks for the state and, once true, stays true.
        if (message == WM_ENABLE)
            ownerWasDisabled = ownerWasDisabled || !IsWindowEnabled(hwnd);
        return false;
    });
    SetFocus(owner_);
    // DialogBoxIndirectParamA returns only after EndDialog, so the key has to be waiting
    // beforehand. The dialog's own loop picks it up, and RecordingProc answers IDOK with 42.
    Key(VK_RETURN);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, builder_.Get(), owner_, RecordingProc, 0), 42);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_);
    // The handler refers to a local variable of this test, so it must go before the test returns
    // and TearDown destroys the owner.
    MessageLog::Get().OnMessage(owner_, nullptr);
    // A template naming a control class nobody registered makes no dialog.
    TemplateBuilder broken(WS_POPUP, 0, 0, 50, 50, "");
    broken.Item(WS_VISIBLE, 0, 0, 10, 10, 1, "NoSuchControl", "");
    // -1 reports that no dialog was made, and differs from the 42 and 7 of RecordingProc. The
    // owner must not be left disabled by the failure.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, broken.Get(), owner_, RecordingProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A label that draws its text in the font its dialog gave it.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        // Keeps the font handle in the window's extra bytes at offset 0, so the class must reserve
        // at least a LONG_PTR there. The label only borrows the font and does not delete it.
        SetWindowLongPtrA(hwnd, 0, static_cast<LONG_PTR>(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(hwnd, 0);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        char text[64];
        GetWindowTextA(hwnd, text, sizeof text);
        HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(GetWindowLongPtrA(hwnd, 0)));
        // Leaves the background already painted behind the letters, so that the dialog's face
        // colour shows through.
        SetBkMode(hdc, TRANSPARENT);
        DrawText(hdc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        // Puts the earlier font back before EndPaint gives up the device context.
        SelectObject(hdc, old);
        EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// A dialog as it shows: the dialog frame and caption, its face colour, its
// labels in the template's font, laid out in dialog units; as a picture.
TEST_F(Win32Dialogs, ADialogAsItShows) {
    WNDCLASSA label{};
    label.lpfnWndProc = LabelProc;
    // The room in which LabelProc stores its font.
    label.cbWndExtra = sizeof(LONG_PTR);
    label.lpszClassName = "DialogLabel";
    ASSERT_NE(RegisterClassA(&label), 0);
    TemplateBuilder layout(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME, 0, 0, 180, 64,
                           "Insert Item");
    layout.Item(WS_VISIBLE, 7, 7, 166, 10, 201, "DialogLabel", "A new item is inserted after the selected one.")
        .Item(WS_VISIBLE, 7, 21, 166, 10, 202, "DialogLabel", "Its text and link can be changed later.")
        .Item(WS_VISIBLE, 7, 40, 80, 10, 203, "DialogLabel", "Position: after");
    HWND dialog = CreateDialogIndirectParamA(nullptr, layout.Get(), owner_, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Only the position changes: SWP_NOSIZE makes the two zeros for the size ignored.
    SetWindowPos(dialog, nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dialog, SW_SHOW);

    // 180 x 64 dialog units in an 8-point font: the client area in pixels.
    RECT units{0, 0, 180, 64};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    RECT client;
    GetClientRect(dialog, &client);
    // A template's size describes the client area; caption and frame are added around it.
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    HWND first = GetDlgItem(dialog, 201);
    const auto font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // The dialog makes one font from the template and hands the same handle to its controls
    // through WM_SETFONT.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(first, WM_GETFONT, 0, 0)), font);

    const std::filesystem::path folder = LINTARO_WIN32_PNG_DIR;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::win32::WriteWindowPng(dialog, (folder / "dialog.png").string()));
    HDC hdc = GetDC(dialog);
    // A spot clear of the labels, which end at 173 of 180 units across and 50 of 64 down, so only
    // the dialog's background can be there.
    EXPECT_EQ(GetPixel(hdc, client.right - 3, client.bottom - 3), GetSysColor(COLOR_3DFACE));
    ReleaseDC(dialog, hdc);
    // Text pixels in the first label, dark on the face colour.
    hdc = GetDC(first);
    RECT labelRect;
    GetClientRect(first, &labelRect);
    int dark = 0;
    // Counts pixels whose red part is below 100. The threshold separates letters from the lighter
    // face colour, and asking for over 100 of them proves that text was drawn without fixing its
    // exact shape.
    for (int y = 0; y < labelRect.bottom; ++y)
        for (int x = 0; x < labelRect.right; ++x)
            dark += GetRValue(GetPixel(hdc, x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 100);
    ReleaseDC(first, hdc);
    DestroyWindow(dialog);
    // Comes after DestroyWindow, since a class cannot be unregistered while windows of it exist.
    UnregisterClassA("DialogLabel", nullptr);
}

}  // namespace

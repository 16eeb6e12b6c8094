// A small program on the display: a window with an edit, a list box and a
// track bar; an owned pop-up, rounded, that a press moves through the window
// manager; an off-screen host; a message box on F3, the file, colour and font
// dialogs on F4, F5, F6, the clipboard on F7. It says on stdout, one line
// each, what it sees, for the display test to read back. With --clipboard it
// only prints the display's clipboard text.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/base/CodePage.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/Display.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/TrackBar.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/SysColor.h"

namespace {

// The edit's control identifier, passed in place of a menu handle when the child is created and
// matched again in WM_COMMAND.
constexpr int kEdit = 100;
// A distinctive value, so that a normal close of the main window can be told from the start-up
// failures, which return 1 or 2.
constexpr int kExitCode = 23;
// The frame procedure compares against these two handles. They stay null until CreateWindowExA has
// returned, so moves and sizes sent during creation print nothing.
HWND mainWindow = nullptr;
HWND popupWindow = nullptr;
std::string folder;  // where the file dialog opens

// Each branch opens one dialog, waits for it and prints the result as a single line, cancelled or
// not. On a cancel the line shows whatever the structure then holds.
void Dialogs(UINT vk) {
    if (vk == VK_F4) {
        // The buffer is both input and output: an empty string means that no file name is
        // suggested at first.
        char path[512] = "";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = mainWindow;
        // Pairs of description and pattern, each ended by a NUL. The literal's own terminator adds
        // the second NUL that closes the list.
        ofn.lpstrFilter = "Menu projects (*.lzp)\0*.lzp\0All files (*.*)\0*.*\0";
        // Filters count from 1, so this selects the project filter and 2 would select all files.
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path;
        ofn.nMaxFile = sizeof path;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.lpstrTitle = "Open menu project";
        const BOOL ok = GetOpenFileNameA(&ofn);
        std::printf("file %d %s %u\n", ok, path, static_cast<unsigned>(ofn.nFilterIndex));
    } else if (vk == VK_F5) {
        // The dialog's contract asks for an array of exactly 16 custom colours, which must outlive
        // the call.
        COLORREF custom[16] = {};
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = mainWindow;
        // A COLORREF keeps red in its lowest byte, so this colour, if accepted unchanged, prints
        // as 996633 and not 336699.
        cc.rgbResult = RGB(0x33, 0x66, 0x99);
        cc.lpCustColors = custom;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        const BOOL ok = ChooseColorA(&cc);
        std::printf("color %d %06X\n", ok, static_cast<unsigned>(cc.rgbResult));
    } else if (vk == VK_F6) {
        LOGFONTA font{};
        font.lfHeight = -16;
        // A negative height asks for a character height of 16 units rather than a cell height.
        // CF_INITTOLOGFONTSTRUCT below makes the dialog start from this structure, and the choice
        // comes back in it.
        font.lfWeight = 700;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        CHOOSEFONTA cf{};
        cf.lStructSize = sizeof cf;
        cf.hwndOwner = mainWindow;
        cf.lpLogFont = &font;
        cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
        cf.rgbColors = RGB(0, 0, 0xFF);
        const BOOL ok = ChooseFontA(&cf);
        std::printf("font %d %s %ld %ld %d %06X\n", ok, font.lfFaceName, static_cast<long>(font.lfHeight),
                    static_cast<long>(font.lfWeight), font.lfItalic, static_cast<unsigned>(cf.rgbColors));
    } else if (vk == VK_F7) {
        // The spaces after the escapes matter: a hex escape takes in every hex digit that follows,
        // so "\x805" would be read as one number.
        const char text[] = "Men\xFC \x80 5";  // "Menü € 5" in 1252
        // Clipboard memory has to be movable. The size counts the terminating NUL, which CF_TEXT
        // needs: eight characters plus one, 9 bytes.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
        std::memcpy(GlobalLock(block), text, sizeof text);
        GlobalUnlock(block);
        OpenClipboard(mainWindow);
        EmptyClipboard();
        // After a successful call the clipboard owns the block, so it is not freed here.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
        std::printf("clipboard set\n");
    }
}

// The result becomes the exit code: 0 when text was printed, 1 when the clipboard could not be
// opened or holds no text.
int PrintClipboard() {
    if (!OpenClipboard(nullptr))
        return 1;
    // The handle still belongs to the clipboard: it is locked only for reading, unlocked before
    // the clipboard closes, and never freed.
    HANDLE data = GetClipboardData(CF_TEXT);
    std::printf("clipboard: %s\n", data ? static_cast<const char*>(GlobalLock(data)) : "(none)");
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    return data ? 0 : 1;
}

// Serves the main window, the pop-up and the off-screen host alike, which is why several cases
// check the handle before they print or act.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kEdit && HIWORD(wParam) == EN_CHANGE) {
            char text[256] = {};
            GetWindowTextA(reinterpret_cast<HWND>(lParam), text, sizeof text);
            std::printf("edit: %s\n", text);
        }
        return 0;
    case WM_HSCROLL:
        // The position is asked from the control, because the scroll message carries it only for
        // thumb movements. lParam is the track bar's handle.
        std::printf("track %ld\n", static_cast<long>(SendMessage(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0)));
        return 0;
    case WM_TIMER:
        // Makes the timer fire once; left running, it would print a line every 200 ms.
        KillTimer(hwnd, wParam);
        std::printf("timer %u\n", static_cast<unsigned>(wParam));
        return 0;
    case WM_APP:
        std::printf("posted %u\n", static_cast<unsigned>(wParam));
        return 0;
    case WM_MOVE:
        if (hwnd == mainWindow || hwnd == popupWindow) {
            RECT r;
            // Reads the outer corner in screen coordinates; the message's own lParam would give
            // the client area's corner.
            GetWindowRect(hwnd, &r);
            std::printf("%s %ld %ld\n", hwnd == mainWindow ? "moved" : "popup moved", static_cast<long>(r.left),
                        static_cast<long>(r.top));
        }
        return 0;
    case WM_LBUTTONDOWN:
        // The borderless pop-up is moved by pressing anywhere on it.
        if (hwnd == popupWindow)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        return 0;
    case WM_SIZE:
        if (hwnd == mainWindow) {
            RECT r;
            GetWindowRect(hwnd, &r);
            std::printf("sized %ld %ld\n", static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
        }
        return 0;
    case WM_ACTIVATEAPP:
        std::printf("app active %d\n", wParam ? 1 : 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        std::printf("double-click %d %d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_DESTROY:
        // Only the main window ends the loop. The pop-up and the host also pass through here when
        // destroyed and must not quit the program.
        if (hwnd == mainWindow)
            PostQuitMessage(kExitCode);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void Register(const char* name) {
    WNDCLASSA wc{};
    // Without this style a second quick press would arrive as another WM_LBUTTONDOWN, and the
    // double-click case would never run.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

// The middle of the window's close button, found by asking the window.
POINT CloseButton(HWND hwnd) {
    // Scans the 40 by 40 pixels at the top right corner and averages the points that answer
    // HTCLOSE. If the button covers x from 440 to 455, the integer mean is 447. With no hit it
    // returns {-1, -1}, which also avoids dividing by zero.
    RECT r;
    GetWindowRect(hwnd, &r);
    long sx = 0, sy = 0, n = 0;
    for (LONG y = r.top; y < r.top + 40; ++y) {
        for (LONG x = r.right - 40; x < r.right; ++x) {
            if (SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) == HTCLOSE) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    return n ? POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)} : POINT{-1, -1};
}

void Say(const char* what, HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    std::printf("%s %ld %ld %ld %ld\n", what, static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom));
}

}  // namespace

int main(int argc, char** argv) {
    // Line buffering makes each line reach a reading process at once; a pipe would otherwise be
    // fully buffered.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Characters from the display arrive in this code page whatever the locale.
    platform::SetAnsiCodePage(1252);
    std::string error;
    // Has to succeed before any window is made or the clipboard is read.
    if (!platform::win32::StartDisplay(error)) {
        std::fprintf(stderr, "display_demo: %s\n", error.c_str());
        return 2;
    }
    // Leaves before any window exists. Any other first argument is taken as the folder.
    if (argc > 1 && std::string(argv[1]) == "--clipboard")
        return PrintClipboard();
    if (argc > 1)
        folder = argv[1];
    Register("DemoFrame");
    // Created without WS_VISIBLE, so it appears only once its children are in place and ShowWindow
    // is called.
    mainWindow = CreateWindowExA(0, "DemoFrame", "Display demo", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 40, 40,
                                 420, 300, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, WC_EDITA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                12, 12, 220, 24, mainWindow, reinterpret_cast<HMENU>(kEdit), nullptr, nullptr);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTBOXA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY,
                                12, 48, 220, 120, mainWindow, reinterpret_cast<HMENU>(101), nullptr, nullptr);
    for (const char* item : {"Home", "Products", "Services", "Contact"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND track = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_HORZ, 12, 180, 220, 32,
                                 mainWindow, reinterpret_cast<HMENU>(102), nullptr, nullptr);
    SendMessage(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessage(track, TBM_SETPOS, TRUE, 3);
    // For a WS_POPUP window the parent argument names the owner, so the pop-up belongs to the main
    // window without being clipped to it.
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "DemoFrame", "Demo pop-up", WS_POPUP | WS_BORDER,
                                 500, 60, 160, 90, mainWindow, nullptr, nullptr, nullptr);
    popupWindow = popup;
    // The region's right and bottom edges are exclusive, hence 161 by 91 for a window of 160 by
    // 90. The 40 by 40 ellipse gives corners of radius 20. The window system owns the region
    // afterwards.
    SetWindowRgn(popup, CreateRoundRectRgn(0, 0, 161, 91, 40, 40), TRUE);
    // Content drawn for snapshots lives off the screen and never shows.
    HWND host = CreateWindowExA(WS_EX_TOOLWINDOW, "DemoFrame", "Off-screen host", WS_POPUP, -640, -480, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    ShowWindow(mainWindow, SW_SHOW);
    // Shown without activation, so the main window keeps it and the edit can take the focus below.
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(mainWindow);
    SetFocus(edit);

    // Wake-ups while the loop sleeps in the display's main context.
    SetTimer(mainWindow, 1, 200, nullptr);
    // Tests a wake-up from another thread: the post should appear as "posted 42" about 300 ms
    // after the start.
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PostMessage(mainWindow, WM_APP, 42, 0);
    });

    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    std::printf("work %ld %ld %ld %ld\n", static_cast<long>(work.left), static_cast<long>(work.top),
                static_cast<long>(work.right), static_cast<long>(work.bottom));
    Say("main", mainWindow);
    Say("edit", edit);
    Say("list", list);
    Say("track", track);
    Say("popup", popup);
    RECT thumb;
    SendMessage(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The thumb's rectangle is in the track bar's client coordinates. It is mapped to the screen
    // as two points, its top left and bottom right corners.
    MapWindowPoints(track, nullptr, reinterpret_cast<POINT*>(&thumb), 2);
    std::printf("thumb %ld %ld %ld %ld\n", static_cast<long>(thumb.left), static_cast<long>(thumb.top),
                static_cast<long>(thumb.right), static_cast<long>(thumb.bottom));
    const POINT close = CloseButton(mainWindow);
    std::printf("close %ld %ld\n", static_cast<long>(close.x), static_cast<long>(close.y));
    // Printed after all the positions, so a reader that waits for this line already has them.
    std::printf("ready\n");

    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            // Bits 16 to 23 of lParam hold the scan code and bit 24 the extended flag. Keypad
            // Enter thus prints "key 0D 1C ext".
            const unsigned scan = (static_cast<unsigned>(msg.lParam) >> 16) & 0xFF;
            const bool extended = (msg.lParam >> 24) & 1;
            std::printf("key %02X %02X%s\n", static_cast<unsigned>(msg.wParam & 0xFFFF), scan, extended ? " ext" : "");
            if ((msg.wParam & 0xFF) >= VK_F4 && (msg.wParam & 0xFF) <= VK_F7) {
                Dialogs(static_cast<UINT>(msg.wParam & 0xFF));
                // Skips translation and dispatch, so the focused control never sees the keys that
                // open dialogs.
                continue;
            }
            if ((msg.wParam & 0xFF) == VK_F3) {
                const int answer = MessageBox(mainWindow, "Save the changes to the menu?", "Demo question",
                                              MB_YESNOCANCEL | MB_ICONQUESTION);
                std::printf("box %d\n", answer);
                continue;
            }
        }
        if (msg.message == WM_MOUSEWHEEL)
            std::printf("wheel %d\n", GET_WHEEL_DELTA_WPARAM(msg.wParam));
        // Posts the WM_CHAR that belongs to a key press. A later turn of the loop fetches it, so a
        // "char" line follows its "key" line.
        TranslateMessage(&msg);
        if (msg.message == WM_CHAR)
            std::printf("char %02X\n", static_cast<unsigned>(msg.wParam & 0xFF));
        DispatchMessage(&msg);
    }
    // The thread must be joined before its object is destroyed, or the program would be
    // terminated.
    worker.join();
    std::printf("exit %d\n", static_cast<int>(msg.wParam));
    // GetMessage returned 0 on WM_QUIT, whose wParam carries the code given to PostQuitMessage,
    // here 23.
    return static_cast<int>(msg.wParam);
}

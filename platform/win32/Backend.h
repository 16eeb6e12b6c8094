#pragma once
// The one interface between the window system and a display. Everything else
// (the window tree, messages, focus, painting) is the same with every back end;
// a back end only shows top-level windows, answers the user's questions when
// no answerer is installed, and owns the thread's sleep while it waits for
// input, so that a display back end can run its own event loop meanwhile.
// Product code never sees which back end runs.
#include <cairo.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {

class Answerer;

// How one thread sleeps while its queue is empty. Made once per thread queue.
class Waiter {
public:
    virtual ~Waiter() = default;
    // Any thread: the owner's Wait returns now, or at once when it next waits.
    virtual void Wake() = 0;
    // Owner thread only: sleeps until Wake, one of the descriptors becomes
    // readable, or `timeoutMs` passes (negative: no limit). Answers the index
    // of a readable descriptor, kWoken or kTimedOut.
    virtual int Wait(const int* fds, std::size_t count, int timeoutMs) = 0;

    static constexpr int kWoken = -1;
    static constexpr int kTimedOut = -2;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual std::unique_ptr<Waiter> MakeWaiter() = 0;
    // Answers message boxes and common dialogs when no answerer is installed.
    virtual Answerer& DefaultAnswerer() = 0;

    // A top-level window (a child of the desktop) appeared, changed place,
    // size or visibility, or went away. Rectangles are in screen coordinates.
    virtual void TopLevelCreated(HWND hwnd, const RECT& screenRect) = 0;
    virtual void TopLevelChanged(HWND hwnd, const RECT& screenRect, bool visible) = 0;
    virtual void TopLevelDestroyed(HWND hwnd) = 0;
    // The part `dirty` (window coordinates) of the window's surface, which
    // holds the whole window, was painted and may be shown.
    virtual void Present(HWND hwnd, cairo_surface_t* surface, const RECT& dirty) = 0;

    // The clipboard's text (CF_TEXT, in the ANSI code page): put, taken (false
    // when there is none) and emptied.
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual void EmptyClipboardText() = 0;

    // What only a display does; a back end without one keeps these defaults.
    // A top-level window's shape as its rectangles (null: the window's
    // rectangle), in window coordinates.
    virtual void TopLevelShaped(HWND, const std::vector<RECT>*) {}
    // The user drags the window with the mouse; false: the window system
    // moves it itself.
    virtual bool BeginMoveDrag(HWND) { return false; }
    // The thread's cursor changed: one of the system's shapes by number
    // (IDC_*), 0 for any other cursor.
    virtual void CursorShown(WORD) {}
    // The screen and its work area; false: the window system's own numbers.
    virtual bool ScreenArea(RECT&, RECT&) { return false; }
};

// What a display back end tells the window system and asks of it. The window
// system makes one and hands it to the back end it loads; the back end calls
// it on its display thread only.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    struct TopLevel {
        DWORD style = 0;
        DWORD exStyle = 0;
        HWND owner = nullptr;
        HWND root = nullptr;    // the top-level window it belongs to
        std::string title;      // UTF-8
        std::string className;
        DWORD thread = 0;
    };
    virtual bool Describe(HWND hwnd, TopLevel& info) = 0;

    // Input, in screen coordinates of the window system's own screen.
    virtual void Mouse(DWORD mouseEventFlags, POINT screen, DWORD wheelData) = 0;
    virtual void Key(WORD virtualKey, WORD scanCode, DWORD keyEventFlags) = 0;
    // The character a key types with the key state as it is now (0: none).
    virtual int CharacterOfKey(WORD virtualKey) = 0;

    // The window manager moved or sized the window, or asks it to close, or
    // gave it the keyboard (null: the program lost the keyboard to another).
    virtual void Moved(HWND hwnd, const RECT& screenRect) = 0;
    virtual void CloseRequested(HWND hwnd) = 0;
    virtual void Activated(HWND hwnd) = 0;

    // Texts between the ANSI code page and UTF-8.
    virtual std::string ToUtf8(const std::string& ansi) = 0;
    virtual std::string FromUtf8(const std::string& utf8) = 0;
    // The back end for threads other than the display's and for windows
    // never shown on it.
    virtual Backend& Fallback() = 0;
};

// The back end every thread uses: the installed one, else the headless one.
Backend& CurrentBackend();
// The headless one.
Backend& NoDisplayBackend();
// Installs a back end before the first window or queue exists (a program
// that asks for a display does so at start); null puts back the default. The
// caller keeps it alive while installed. Answers the one it replaces.
Backend* InstallBackend(Backend* backend);

}  // namespace win32
}  // namespace platform

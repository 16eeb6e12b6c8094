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
};

// The back end every thread uses: the installed one, else the headless one.
Backend& CurrentBackend();
// Installs a back end before the first window or queue exists (a program
// that asks for a display does so at start); null puts back the default. The
// caller keeps it alive while installed. Answers the one it replaces.
Backend* InstallBackend(Backend* backend);

}  // namespace win32
}  // namespace platform

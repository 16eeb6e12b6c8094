// The caret of a thread: an inverted block in its owner's client area.
#include "platform/win32/Caret.h"

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/Caret.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

// A null owner means the thread has no caret. drawn must match the pixels on the screen, because
// drawing and erasing are the same operation.
struct CaretState {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    bool gray = false;
    POINT pos{};
    int hidden = 1;        // shown when 0
    bool drawn = false;    // the block is inverted on the screen now
    bool paused = false;   // taken off for a paint of the owner
    UINT_PTR timer = 0;
};

// Each thread has its own caret, but blinkTime below is shared by all threads.
thread_local CaretState caret;
UINT blinkTime = 530;

// Inverting the same block twice restores the pixels, so this both draws and erases. That works
// only while position, size and gray stay unchanged between the two calls.
void Invert() {
    if (!IsWindow(caret.owner))
        return;
    HDC hdc = GetDC(caret.owner);
    if (hdc == nullptr)
        return;
    if (caret.gray) {
        HBRUSH old = SelectObject(hdc, GetSysColorBrush(COLOR_GRAYTEXT));
        PatBlt(hdc, caret.pos.x, caret.pos.y, caret.width, caret.height, PATINVERT);
        SelectObject(hdc, old);
    } else {
        PatBlt(hdc, caret.pos.x, caret.pos.y, caret.width, caret.height, DSTINVERT);
    }
    ReleaseDC(caret.owner, hdc);
}

// Must run before position, size or owner change, or the old block stays on the screen.
void TakeOff() {
    if (caret.drawn) {
        Invert();
        caret.drawn = false;
    }
}

void PutOn() {
    if (!caret.drawn && caret.hidden == 0 && !caret.paused && IsWindowVisible(caret.owner)) {
        Invert();
        caret.drawn = true;
    }
}

// While the caret is hidden or paused the timer keeps running without effect. If the owner is
// gone, DestroyCaret stops the timer too.
void CALLBACK Blink(HWND, UINT, UINT_PTR, DWORD) {
    if (caret.owner == nullptr)
        return;
    if (!IsWindow(caret.owner)) {
        DestroyCaret();
        return;
    }
    if (caret.hidden != 0 || caret.paused)
        return;
    if (caret.drawn)
        TakeOff();
    else
        PutOn();
}

// Passes the current timer's id so that it starts over instead of a second one being added; a new
// caret's id is 0.
void RestartBlink() {
    if (caret.owner != nullptr)
        caret.timer = SetTimer(nullptr, caret.timer, blinkTime, Blink);
}

// The thread's caret, when `hwnd` (or null) names its owner.
bool Owns(HWND hwnd) {
    if (caret.owner == nullptr)
        return false;
    if (!IsWindow(caret.owner)) {
        // Its window went without destroying it.
        if (caret.timer != 0)
            KillTimer(nullptr, caret.timer);
        caret = CaretState{};
        return false;
    }
    return hwnd == nullptr || hwnd == caret.owner;
}

}  // namespace

namespace platform {
namespace win32 {
namespace detail {

void CaretBeforePaint(HWND hwnd) {
    // Pauses only a caret that was on the screen, so CaretAfterPaint does nothing for one that was
    // hidden or in its dark phase. The null test matters because a thread without a caret has a
    // null owner.
    if (caret.owner == hwnd && hwnd != nullptr && caret.drawn) {
        TakeOff();
        caret.paused = true;
    }
}

void CaretAfterPaint(HWND hwnd) {
    if (caret.owner == hwnd && hwnd != nullptr && caret.paused) {
        caret.paused = false;
        PutOn();
    }
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!IsWindow(hwnd)) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Erases the old block with its own position and size, and stops its timer, before the fields
    // are overwritten.
    DestroyCaret();
    caret.owner = hwnd;
    // The handle value 1 is not a real bitmap but the request for a gray caret.
    caret.gray = bitmap == reinterpret_cast<HBITMAP>(1);
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    caret.hidden = 1;
    RestartBlink();
    return TRUE;
}

BOOL DestroyCaret() {
    if (caret.owner == nullptr)
        return FALSE;
    // Comes before the reset because Invert needs the owner, position and size.
    TakeOff();
    if (caret.timer != 0)
        KillTimer(nullptr, caret.timer);
    caret = CaretState{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    // An already shown caret is refused, so the count never drops below 0.
    if (!Owns(hwnd) || caret.hidden == 0)
        return FALSE;
    // A new caret has count 1. After one HideCaret it is 2, so the first ShowCaret leaves 1 and
    // only the second reaches 0 and draws.
    if (--caret.hidden == 0) {
        PutOn();
        RestartBlink();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!Owns(hwnd))
        return FALSE;
    // Only the step from 0 to 1 erases; further calls just count.
    if (caret.hidden++ == 0)
        TakeOff();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!Owns(nullptr))
        return FALSE;
    // An unchanged position returns early and leaves the blink phase alone.
    if (caret.pos.x == x && caret.pos.y == y)
        return TRUE;
    TakeOff();
    caret.pos = POINT{x, y};
    // Draws nothing while the caret is hidden, but the new position is kept for when it shows.
    PutOn();
    RestartBlink();
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (point == nullptr || !Owns(nullptr))
        return FALSE;
    *point = caret.pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return blinkTime; }

// Restarts only the calling thread's timer; carets of other threads take up the new time at their
// next restart.
BOOL SetCaretBlinkTime(UINT milliseconds) {
    blinkTime = milliseconds;
    RestartBlink();
    return TRUE;
}

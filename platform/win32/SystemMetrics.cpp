/*
 * Answers questions about the screen, the system's settings and its version from constants and a
 * little shared state. The screen size sits in two atomics that GetSystemMetrics reads without a
 * lock, while the work area and its default are guarded by a mutex. UseDisplayScreen replaces all
 * of these when a display is there; SystemParametersInfoA then reads or changes the work area
 * within that screen.
 */
#include "platform/win32/SystemMetrics.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/detail/Screen.h"
#include "platform/win32/gdi/Font.h"

namespace {

constexpr int kTaskBarHeight = 30;

// Without a display the screen is 1280 x 1024; a display puts in its own.
std::atomic<int> screenWidth{1280};
std::atomic<int> screenHeight{1024};
int ScreenWidth() { return screenWidth.load(); }
int ScreenHeight() { return screenHeight.load(); }

// Guards both rectangles below. A RECT is four numbers, so without the lock a reader could see
// half of an update.
std::mutex workAreaMutex;
// With the built-in screen this is 1280 x 994.
RECT defaultWorkArea{0, 0, 1280, 1024 - kTaskBarHeight};
RECT workArea = defaultWorkArea;

}  // namespace

namespace platform {
namespace win32 {
namespace detail {

// Takes the display's size and work area. A work area set earlier through SPI_SETWORKAREA is
// replaced too.
void UseDisplayScreen(const RECT& screen, const RECT& area) {
    std::lock_guard<std::mutex> lock(workAreaMutex);
    screenWidth = screen.right - screen.left;
    screenHeight = screen.bottom - screen.top;
    defaultWorkArea = area;
    workArea = area;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return ScreenWidth();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return ScreenHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_MOUSEPRESENT:
    case SM_CMONITORS:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return ScreenWidth();
    // The screen less the task bar and one caption: 1024 - 30 - 19 = 975.
    case SM_CYFULLSCREEN: return ScreenHeight() - kTaskBarHeight - 19;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYSMCAPTION: return 15;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    default: return 0;
    }
}

// A case that succeeds returns from inside the switch. A break means failure and leads to the
// shared error at the end.
BOOL SystemParametersInfoA(UINT action, UINT, void* value, UINT) {
    switch (action) {
    case SPI_GETWORKAREA: {
        if (value == nullptr)
            break;
        std::lock_guard<std::mutex> lock(workAreaMutex);
        *static_cast<RECT*>(value) = workArea;
        return TRUE;
    }
    case SPI_SETWORKAREA: {
        std::lock_guard<std::mutex> lock(workAreaMutex);
        if (value == nullptr) {
            workArea = defaultWorkArea;
            return TRUE;
        }
        RECT r = *static_cast<const RECT*>(value);
        // Each edge is clipped by itself: on the 1280 x 1024 screen, -10, 0, 1400, 900 becomes 0,
        // 0, 1280, 900.
        if (r.left < 0) r.left = 0;
        if (r.top < 0) r.top = 0;
        if (r.right > ScreenWidth()) r.right = ScreenWidth();
        if (r.bottom > ScreenHeight()) r.bottom = ScreenHeight();
        // A rectangle that is empty, or lies wholly off the screen, has nothing left after
        // clipping. It is refused and the old work area stays.
        if (r.right <= r.left || r.bottom <= r.top)
            break;
        workArea = r;
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        if (value == nullptr)
            break;
        LOGFONTA font{};
        font.lfHeight = -11;  // 8 points at 96 dpi
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(font.lfFaceName, "Tahoma");
        *static_cast<LOGFONTA*>(value) = font;
        return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
        if (value == nullptr)
            break;
        *static_cast<UINT*>(value) = 3;
        return TRUE;
    default:
        break;
    }
    platform::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    // The caller must fill in the size before the call; a smaller record is refused before
    // anything is written to it.
    if (info == nullptr || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // Clears the whole array, so no old bytes remain behind the short text.
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strcpy(info->szCSDVersion, "Service Pack 1");
    return TRUE;
}

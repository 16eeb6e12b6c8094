// Finding the display back end: a module loaded at run time, so that runs
// without a display never load the display's libraries.
#include "platform/win32/Display.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/CodePage.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/Input.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/Screen.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace {

// Loads the display module on demand and joins it to the window code. StartDisplay checks the
// environment and the thread's queue, opens the module, hands its entry function a Host and
// installs the back end it gets. From then on the module calls back through Host, which turns
// input, moves, close requests and activation into ordinary window calls and also answers
// questions about windows and text. Nothing is installed unless each step before it succeeded.
constexpr const char* kModule = "liblintaro_display.so";
constexpr const char* kEntry = "LintaroDisplayBackend";
using Entry = Backend* (*)(DisplayHost* host, char* error, std::size_t errorSize);

// Text that cannot be converted is passed on unchanged, so the result is not certain to be UTF-8.
std::string Utf8Of(const std::string& ansi) {
    std::string out;
    return TryAnsiToUtf8(ansi, out) ? out : ansi;
}

class Host : public DisplayHost {
public:
    bool Describe(HWND hwnd, TopLevel& info) override {
        // Held until the end, so that the fields describe the window at one moment. For an unknown
        // window info is left untouched.
        detail::Guard guard(detail::Lock());
        detail::Window* window = detail::Get(hwnd);
        if (window == nullptr)
            return false;
        info.style = window->style;
        info.exStyle = window->exStyle;
        info.owner = window->owner;
        info.root = GetAncestor(hwnd, GA_ROOT);
        info.title = Utf8Of(window->text);
        info.className = window->cls ? window->cls->name : std::string();
        info.thread = window->thread;
        return true;
    }

    // The cursor is placed first, so that a button or wheel event in flags happens at the new
    // position.
    void Mouse(DWORD flags, POINT screen, DWORD wheelData) override {
        SetCursorPos(screen.x, screen.y);
        // A move of nothing: the cursor is already there, the move message goes out.
        mouse_event(flags, 0, 0, wheelData, 0);
    }

    void Key(WORD vk, WORD scan, DWORD flags) override {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = scan;
        input.ki.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }

    int CharacterOfKey(WORD vk) override { return detail::CharacterOfKeyNow(vk); }

    void Moved(HWND hwnd, const RECT& r) override {
        // The rectangle's edges become a size: left 100 and right 500 give a width of 400. The
        // flags keep the stacking order and the activation as they are.
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Posted, not sent, so the back end does not wait while the window decides whether to close.
    void CloseRequested(HWND hwnd) override { PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

    // A null hwnd means that no window here is active any more. The comparisons with the current
    // state keep a report of what is already so from setting it again, and a disabled window, such
    // as the owner of a modal dialog, is not brought forward.
    void Activated(HWND hwnd) override {
        if (hwnd == nullptr) {
            if (GetActiveWindow() != nullptr)
                SetActiveWindow(nullptr);
            return;
        }
        if (GetForegroundWindow() != hwnd && IsWindowEnabled(hwnd))
            SetForegroundWindow(hwnd);
    }

    std::string ToUtf8(const std::string& ansi) override { return Utf8Of(ansi); }
    std::string FromUtf8(const std::string& utf8) override { return Utf8ToAnsi(utf8); }
    Backend& Fallback() override { return NoDisplayBackend(); }
};

std::string ProgramFolder() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string text(path, static_cast<std::size_t>(n));
    const std::size_t slash = text.rfind('/');
    // Without the slash at the end: "/opt/app/run" gives "/opt/app".
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

}  // namespace

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Once started, further calls return true at once. A failure is not remembered, so a later call
// tries again from the beginning.
bool StartDisplay(std::string& error) {
    static std::mutex mutex;
    static Backend* started = nullptr;
    // Held through the whole start, so two threads cannot both load the module and install a back
    // end.
    std::lock_guard<std::mutex> lock(mutex);
    if (started != nullptr)
        return true;
    if (!HasDisplay()) {
        error = "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // A queue made before would sleep where the display's events never come.
    if (detail::HasOwnQueue()) {
        error = "the display must be started before the thread's first message";
        return false;
    }
    // Beside the program first, then where the program's run path says.
    void* module = dlopen((ProgramFolder() + "/" + kModule).c_str(), RTLD_NOW | RTLD_LOCAL);
    // A bare name, without a slash, makes dlopen search its usual library paths.
    if (module == nullptr)
        module = dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // This describes the second attempt; the reason the first one failed is lost.
        const char* why = dlerror();
        error = std::string("cannot load the display module: ") + (why ? why : kModule);
        return false;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(module, kEntry));
    if (entry == nullptr) {
        error = std::string("the display module has no ") + kEntry;
        return false;
    }
    // The module stays loaded: a display library cannot be unloaded safely.
    static Host host;
    char reason[512] = {};
    // The host is static, so the module may keep the pointer after this call.
    Backend* backend = entry(&host, reason, sizeof reason);
    if (backend == nullptr) {
        error = reason[0] != '\0' ? reason : "cannot open the display";
        return false;
    }
    RECT screen{};
    RECT work{};
    // When the back end cannot tell its area, the screen stays as it was.
    if (backend->ScreenArea(screen, work))
        detail::UseDisplayScreen(screen, work);
    InstallBackend(backend);
    // Set last, so that only a complete start counts as started.
    started = backend;
    return true;
}

}  // namespace win32
}  // namespace platform

/*
 * Stands in for a screen by keeping each top-level window's rectangle, visibility and presented
 * area in a map. Present gathers dirty areas and TakeShown hands them over and starts afresh.
 * Clipboard text stays in the object's memory, and one mutex guards it together with the map.
 * Message queues sleep in a separate waiter built on an eventfd and poll.
 */
#include "platform/win32/headless/HeadlessBackend.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace win32 {
namespace {

class EventFdWaiter : public Waiter {
public:
    // Non-blocking, so reading an empty counter cannot hang the owner. If the constructor throws,
    // the destructor does not run and nothing is closed.
    EventFdWaiter() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (fd_ < 0)
            throw std::runtime_error("cannot create the wake-up descriptor of a message queue");
    }
    ~EventFdWaiter() override { ::close(fd_); }

    void Wake() override {
        // One write until the owner takes it: a burst of posts costs one
        // system call. The owner clears the flag only after reading, so a
        // wake that finds it set comes before the owner looks at its queue.
        if (signalled_.exchange(true))
            return;
        std::uint64_t one = 1;
        // A full counter still wakes the reader; nothing to do on EAGAIN.
        (void)!::write(fd_, &one, sizeof one);
    }

    // Returns the index of the first ready descriptor, kWoken or kTimedOut; a negative timeout
    // waits without limit. Given {7, 9} with only 9 ready, it returns 1. Descriptors go before a
    // wake-up, which stays pending in the unread counter for the next call.
    int Wait(const int* fds, std::size_t count, int timeoutMs) override {
        std::vector<pollfd> polled(count + 1);
        polled[0] = {fd_, POLLIN, 0};
        for (std::size_t i = 0; i < count; ++i)
            polled[i + 1] = {fds[i], POLLIN, 0};
        int n;
        do {
            n = ::poll(polled.data(), polled.size(), timeoutMs < 0 ? -1 : timeoutMs);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return kTimedOut;
        for (std::size_t i = 0; i < count; ++i) {
            if (polled[i + 1].revents != 0)
                return static_cast<int>(i);
        }
        std::uint64_t value;
        (void)!::read(fd_, &value, sizeof value);
        // Must follow the read. Cleared earlier, a wake in between could set the flag again and
        // have its write drained here, and later wakes would then be skipped.
        signalled_.store(false);
        return kWoken;
    }

private:
    int fd_;
    std::atomic<bool> signalled_{false};
};

// An empty rectangle counts as nothing, not as a point: {0,0,0,0} with {10,10,20,20} gives the
// latter, not an area stretched to the origin.
RECT Union(const RECT& a, const RECT& b) {
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    if (b.right <= b.left || b.bottom <= b.top)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

std::unique_ptr<Waiter> HeadlessBackend::MakeWaiter() { return std::make_unique<EventFdWaiter>(); }

void HeadlessBackend::TopLevelCreated(HWND hwnd, const RECT& screenRect) {
    std::lock_guard<std::mutex> lock(mutex_);
    windows_[hwnd].screenRect = screenRect;
}

void HeadlessBackend::TopLevelChanged(HWND hwnd, const RECT& screenRect, bool visible) {
    std::lock_guard<std::mutex> lock(mutex_);
    Shown& shown = windows_[hwnd];
    shown.screenRect = screenRect;
    shown.visible = visible;
}

void HeadlessBackend::TopLevelDestroyed(HWND hwnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    windows_.erase(hwnd);
}

void HeadlessBackend::Present(HWND hwnd, cairo_surface_t*, const RECT& dirty) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Uses find rather than the index operator, so presenting a window already destroyed does not
    // bring its entry back.
    auto it = windows_.find(hwnd);
    if (it != windows_.end())
        it->second.presented = Union(it->second.presented, dirty);
}

bool HeadlessBackend::TakeShown(HWND hwnd, Shown& shown) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return false;
    shown = it->second;
    // Only the presented area is reset; the next call reports what was drawn since this one.
    it->second.presented = {};
    return true;
}

void HeadlessBackend::SetClipboardText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboardText_ = text;
    // Kept apart from the text so that an empty string on the clipboard differs from no text at
    // all.
    hasClipboardText_ = true;
}

bool HeadlessBackend::GetClipboardText(std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasClipboardText_)
        return false;
    text = clipboardText_;
    return true;
}

void HeadlessBackend::EmptyClipboardText() {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboardText_.clear();
    hasClipboardText_ = false;
}

}  // namespace win32
}  // namespace platform

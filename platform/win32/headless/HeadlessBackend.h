#pragma once
// The back end for runs without a display: tests and batch runs. Windows live
// only in their surfaces (which the window system keeps and can dump to PNG);
// boxes and dialogs go to the batch answerer; a thread sleeps in poll(2) on an
// eventfd that posts, timers and sends from other threads ring.
#include <map>
#include <mutex>

#include "platform/win32/Backend.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace platform {
namespace win32 {

class HeadlessBackend : public Backend {
public:
    const char* Name() const override { return "headless"; }
    std::unique_ptr<Waiter> MakeWaiter() override;
    Answerer& DefaultAnswerer() override { return batch_; }

    void TopLevelCreated(HWND hwnd, const RECT& screenRect) override;
    void TopLevelChanged(HWND hwnd, const RECT& screenRect, bool visible) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, cairo_surface_t* surface, const RECT& dirty) override;

    // What the "screen" shows of a top-level window: where it is, whether it
    // is visible, and the bounds of what was presented since the last call.
    struct Shown {
        RECT screenRect{};
        bool visible = false;
        RECT presented{};
    };
    bool TakeShown(HWND hwnd, Shown& shown);

    // The clipboard lives in the process.
    void SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    void EmptyClipboardText() override;

private:
    bool hasClipboardText_ = false;
    std::string clipboardText_;
    BatchAnswerer batch_;
    std::mutex mutex_;
    std::map<HWND, Shown> windows_;
};

}  // namespace win32
}  // namespace platform

// The one place that decides which back end runs: the headless one unless a
// program installed another at its start.
#include "platform/win32/Backend.h"

#include <atomic>

#include "platform/win32/headless/HeadlessBackend.h"

namespace platform {
namespace win32 {
namespace {

std::atomic<Backend*> installed{nullptr};

}  // namespace

Backend& NoDisplayBackend() {
    // Never destroyed: thread queues made from it may outlive static destructors.
    static Backend* const headless = new HeadlessBackend;
    return *headless;
}

Backend& CurrentBackend() {
    Backend* backend = installed.load();
    return backend ? *backend : NoDisplayBackend();
}

Backend* InstallBackend(Backend* backend) { return installed.exchange(backend); }

}  // namespace win32
}  // namespace platform

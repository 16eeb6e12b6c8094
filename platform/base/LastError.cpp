/*
 * Keeps one error code per thread, starting at 0, and turns codes into text. A code stays until
 * the same thread stores another.
 */
#include "platform/base/LastError.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
thread_local int lastError = 0;
}

int GetLastError() { return lastError; }
void SetLastError(int code) { lastError = code; }
int SetLastErrorFromErrno() { return lastError = errno; }

std::string ErrorText(int code) {
    // The Windows numbers are matched first, because strerror_r would read them as errno values.
    switch (code) {
    case kErrorAlreadyExists: return "Cannot create a file when that file already exists.";
    case kErrorBrokenPipe: return "The pipe has been ended.";
    case kErrorNoData: return "The pipe is being closed.";
    case kErrorMoreData: return "More data is available.";
    case kErrorRegistryCorrupt: return "The registry is corrupted.";
    default: break;
    }
    char buffer[256];
    // GNU strerror_r returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

}  // namespace platform

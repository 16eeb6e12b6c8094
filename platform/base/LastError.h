#pragma once
// The calling thread's last error, the counterpart of GetLastError/SetLastError.
// Platform calls that fail store a code here: an errno value, or one of the few
// Windows codes below that callers compare against.
#include <string>

namespace platform {

enum : int {
    kErrorAlreadyExists = 183,  // ERROR_ALREADY_EXISTS
    kErrorBrokenPipe = 109,     // ERROR_BROKEN_PIPE
    kErrorNoData = 232,         // ERROR_NO_DATA
    kErrorMoreData = 234,       // ERROR_MORE_DATA
    kErrorRegistryCorrupt = 1015,  // ERROR_REGISTRY_CORRUPT
};

int GetLastError();
void SetLastError(int code);
// Stores the current errno as the last error and returns it.
int SetLastErrorFromErrno();

// The text for an error code, without a trailing line break; empty when the
// code has no text of its own.
std::string ErrorText(int code);

}  // namespace platform

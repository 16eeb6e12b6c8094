/*
 * Turns the calling thread's last platform error into text, throwing when that text is empty.
 */
#include "foundation/Exception.h"

#include "platform/base/LastError.h"

namespace Utils {

std::string GetLastErrorMessage() {
    std::string text = platform::ErrorText(platform::GetLastError());
    if (text.empty()) throw std::runtime_error("unable to find error message string");
    return text;
}

}  // namespace Utils

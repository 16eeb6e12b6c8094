// The controls' text on the clipboard (CF_TEXT).
#include "platform/win32/controls/ControlSupport.h"

#include <cstring>

#include "platform/win32/Clipboard.h"
#include "platform/win32/GlobalMemory.h"

namespace platform {
namespace win32 {
namespace controls {

bool WriteClipboardText(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    // The extra byte holds the terminator that CF_TEXT needs. The clipboard has already been
    // emptied, so a failure from here on leaves it without the old content.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool done = false;
    if (block != nullptr) {
        if (char* bytes = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            done = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        // A successful SetClipboardData hands the block to the system, so it is freed here only
        // when that did not happen.
        if (!done)
            GlobalFree(block);
    }
    CloseClipboard();
    return done;
}

bool ReadClipboardText(HWND owner, std::string& text) {
    if (!OpenClipboard(owner))
        return false;
    bool found = false;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The length is bounded by the block's size, in case the data has no terminator. When
            // nothing is found, the caller's text stays unchanged.
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
            found = true;
        }
    }
    CloseClipboard();
    return found;
}

}  // namespace controls
}  // namespace win32
}  // namespace platform


/*
 * Gives the process one text clipboard on top of the current back end. The text goes to the back
 * end as a string, while the state here records which thread has the clipboard open, which window
 * owns it and which two memory blocks must be freed. Reading or changing the content needs
 * OpenClipboard first on the same thread. The check for that and the work after it run under one
 * mutex, so another thread cannot slip in between.
 */
#include "platform/win32/Clipboard.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/base/LastError.h"
#include "platform/win32/Backend.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Messages.h"

namespace {

struct ClipboardState {
    std::mutex mutex;
    // Zero while closed, otherwise the id of the thread that has it open.
    DWORD openedBy = 0;
    // The window given to OpenClipboard; it becomes the owner only once EmptyClipboard runs.
    HWND opener = nullptr;
    HWND owner = nullptr;
    HGLOBAL handedOut = nullptr;  // GetClipboardData's block, freed at close
    HGLOBAL taken = nullptr;      // SetClipboardData's block, freed at the next change
};

// Allocated once and not deleted, so calls made while static objects are destroyed still find a
// live mutex.
ClipboardState& State() {
    static auto* state = new ClipboardState;
    return *state;
}

// The caller must already hold the mutex.
bool OpenHere(ClipboardState& state) {
    if (state.openedBy != GetCurrentThreadId()) {
        platform::SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

void Free(HGLOBAL& block) {
    if (block != nullptr)
        GlobalFree(block);
    block = nullptr;
}

}  // namespace

using platform::win32::CurrentBackend;

BOOL OpenClipboard(HWND owner) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The same thread may open it again, which replaces the opener. Opens are not counted, so one
    // close ends them.
    if (state.openedBy != 0 && state.openedBy != GetCurrentThreadId()) {
        platform::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.openedBy = GetCurrentThreadId();
    state.opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!OpenHere(state))
        return FALSE;
    state.openedBy = 0;
    state.opener = nullptr;
    Free(state.handedOut);
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!OpenHere(state))
        return FALSE;
    CurrentBackend().EmptyClipboardText();
    Free(state.taken);
    state.owner = state.opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!OpenHere(state))
        return nullptr;
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    if (format != CF_TEXT || bytes == nullptr) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t size = GlobalSize(data);
    // The block's size bounds the search for the NUL, so a text that fills its block without one
    // stops at the block's end.
    CurrentBackend().SetClipboardText(std::string(bytes, strnlen(bytes, size)));
    GlobalUnlock(data);
    Free(state.taken);
    state.taken = data;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!OpenHere(state) || format != CF_TEXT)
        return nullptr;
    std::string text;
    if (!CurrentBackend().GetClipboardText(text))
        return nullptr;
    // A second read while the clipboard is open frees the block of the first one.
    Free(state.handedOut);
    state.handedOut = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (auto* bytes = static_cast<char*>(GlobalLock(state.handedOut))) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(state.handedOut);
    }
    return state.handedOut;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    std::string text;
    return format == CF_TEXT && CurrentBackend().GetClipboardText(text) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.owner;
}

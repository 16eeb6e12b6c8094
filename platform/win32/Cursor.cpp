/*
 * Hands out cursor handles and keeps the current cursor of each thread. A system shape has no
 * object behind it: its handle is a fixed base plus its number, so SetCursor and DestroyCursor can
 * tell it by its range alone. Cursors from a module come from its resources and are freed as
 * icons.
 */
#include "platform/win32/Cursor.h"

#include <atomic>
#include <cstdint>

#include "platform/base/LastError.h"
#include "platform/win32/Backend.h"
#include "platform/win32/gdi/Icon.h"

namespace {

// System cursors get handle values of their own, far from other handles.
constexpr std::uintptr_t kSystemCursorBase = 0x7C000000;

bool IsSystemShape(WORD id) {
    switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32516: case 32642: case 32643: case 32644:
    case 32645: case 32646: case 32648: case 32649: case 32650: case 32651:
        return true;
    default:
        return false;
    }
}

thread_local HCURSOR current = nullptr;

}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
    const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (module != nullptr) {
        HCURSOR cursor = platform::win32::gdi::LoadCursorResource(module, name);
        if (cursor == nullptr) platform::SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
        return cursor;
    }
    if (!IS_INTRESOURCE(name) || !IsSystemShape(id)) {
        platform::SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(kSystemCursorBase + id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = current;
    current = cursor;
    // The back end hears only of changes. The handle 0x7C007F00 is reported as shape 32512; null
    // or a module's cursor is reported as 0.
    if (cursor != previous) {
        const auto value = reinterpret_cast<std::uintptr_t>(cursor);
        const bool system = value > kSystemCursorBase && value <= kSystemCursorBase + 0xFFFF;
        platform::win32::CurrentBackend().CursorShown(system ? static_cast<WORD>(value - kSystemCursorBase) : 0);
    }
    return previous;
}

HCURSOR GetCursor() { return current; }

BOOL DestroyCursor(HCURSOR cursor) {
    const auto value = reinterpret_cast<std::uintptr_t>(cursor);
    // Succeeds without freeing anything, since the same handle is given to whoever loads that
    // shape.
    if (value > kSystemCursorBase && value <= kSystemCursorBase + 0xFFFF) return TRUE;  // shared shapes stay
    return DestroyIcon(reinterpret_cast<HICON>(cursor));
}

/*
 * Keeps the process's window classes in one map from atom to class record and answers questions
 * about them. Both registration calls end in Register, which validates the request, takes an atom
 * for the name and stores a record made by MakeClass. Lookups by name or atom go through
 * FindClass, which first makes sure the system classes are registered. The calls that take a
 * window handle read or change the record through the window's cls instead. The map is used under
 * the lock from Lock(), which has to be re-entrant, because Register and others call FindClass
 * while holding it.
 */
#include "platform/win32/WindowClass.h"

#include <cstring>
#include <unordered_map>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/detail/Atoms.h"
#include "platform/win32/detail/SystemClasses.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

std::unordered_map<ATOM, std::shared_ptr<ClassInfo>>& Classes() {
    // Allocated once and not deleted, so a class lookup made while static objects are being
    // destroyed still finds a live map.
    static auto* classes = new std::unordered_map<ATOM, std::shared_ptr<ClassInfo>>;
    return *classes;
}

// Copies the caller's description into a record of its own. The atom is left for Register to fill
// in.
std::shared_ptr<ClassInfo> MakeClass(const WNDCLASSEXA& wc) {
    auto info = std::make_shared<ClassInfo>();
    info->name = wc.lpszClassName;
    info->style = wc.style;
    info->proc = wc.lpfnWndProc;
    // A negative count of extra bytes becomes 0, here and for the class bytes below.
    info->windowExtra = wc.cbWndExtra > 0 ? wc.cbWndExtra : 0;
    info->instance = wc.hInstance;
    info->icon = wc.hIcon;
    info->smallIcon = wc.hIconSm;
    info->cursor = wc.hCursor;
    info->background = wc.hbrBackground;
    // A menu name is either text or a small integer packed into the pointer. Text is copied and
    // menuName pointed at the copy, so the caller may free its string; an integer must not be read
    // as text and is kept as it is. The pointer leads into this record, so a copied record would
    // still point at the first one's text.
    if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName)) {
        info->menuNameText = wc.lpszMenuName;
        info->menuName = info->menuNameText.c_str();
    } else {
        info->menuName = wc.lpszMenuName;
    }
    info->extra.assign(wc.cbClsExtra > 0 ? static_cast<std::size_t>(wc.cbClsExtra) : 0, 0);
    return info;
}

// Adds one class, or answers 0 with the last error set. The lock is held from the duplicate check
// to the insertion, so two threads cannot both register the same name.
ATOM Register(const WNDCLASSEXA& wc) {
    // The name must be non-empty text: integer atoms are refused. IS_INTRESOURCE is tested before
    // the first character is read, since an integer is not an address.
    if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr ||
        (!IS_INTRESOURCE(wc.lpszClassName) && *wc.lpszClassName == '\0') || IS_INTRESOURCE(wc.lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Guard guard(Lock());
    if (FindClass(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = AddAtom(wc.lpszClassName);
    if (atom == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto info = MakeClass(wc);
    info->atom = atom;
    Classes()[atom] = info;
    return atom;
}

void RegisterSystemClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before the loop, not after: Register calls FindClass, which comes back here, and without
    // the flag the two would recurse without end.
    done = true;
    for (const WNDCLASSEXA& wc : SystemClasses())
        Register(wc);
}

// The name and any text menu name in the result point into the record, so they are good only while
// the record lives.
WNDCLASSEXA Describe(const ClassInfo& info) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = info.style;
    wc.lpfnWndProc = info.proc;
    wc.cbClsExtra = static_cast<int>(info.extra.size());
    wc.cbWndExtra = info.windowExtra;
    wc.hInstance = info.instance;
    wc.hIcon = info.icon;
    wc.hCursor = info.cursor;
    wc.hbrBackground = info.background;
    wc.lpszMenuName = info.menuName;
    wc.lpszClassName = info.name.c_str();
    wc.hIconSm = info.smallIcon;
    return wc;
}

}  // namespace

// Takes a class name or an atom packed into the pointer and answers null when there is no such
// class. An atom of 0 matches nothing, because Register refuses to store one.
std::shared_ptr<ClassInfo> FindClass(LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    Guard guard(Lock());
    RegisterSystemClasses();
    const ATOM atom = IS_INTRESOURCE(name) ? static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))
                                           : FindAtom(name);
    auto it = Classes().find(atom);
    return it == Classes().end() ? nullptr : it->second;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;
using platform::SetLastError;

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Widened to the larger structure so that one path does the registering. The small icon has no
    // counterpart and stays null.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = windowClass->style;
    wc.lpfnWndProc = windowClass->lpfnWndProc;
    wc.cbClsExtra = windowClass->cbClsExtra;
    wc.cbWndExtra = windowClass->cbWndExtra;
    wc.hInstance = windowClass->hInstance;
    wc.hIcon = windowClass->hIcon;
    wc.hCursor = windowClass->hCursor;
    wc.hbrBackground = windowClass->hbrBackground;
    wc.lpszMenuName = windowClass->lpszMenuName;
    wc.lpszClassName = windowClass->lpszClassName;
    return Register(wc);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // The size must match exactly; a structure whose cbSize was left unset is refused.
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    Guard guard(Lock());
    std::shared_ptr<ClassInfo> info = FindClass(className);
    if (!info) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class with windows stays registered. Once erased, the record lives on for as long as
    // someone holds a shared pointer to it, as info does here until the return.
    if (info->windows > 0) {
        SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
        return FALSE;
    }
    Classes().erase(info->atom);
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* windowClass) {
    Guard guard(Lock());
    std::shared_ptr<ClassInfo> info = FindClass(className);
    if (!info || windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = Describe(*info);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* windowClass) {
    // Asks for the extended description and copies what the smaller structure can hold, leaving
    // out the size and the small icon. The target is written only on success.
    WNDCLASSEXA wc{};
    if (windowClass == nullptr || !GetClassInfoExA(instance, className, &wc))
        return FALSE;
    windowClass->style = wc.style;
    windowClass->lpfnWndProc = wc.lpfnWndProc;
    windowClass->cbClsExtra = wc.cbClsExtra;
    windowClass->cbWndExtra = wc.cbWndExtra;
    windowClass->hInstance = wc.hInstance;
    windowClass->hIcon = wc.hIcon;
    windowClass->hCursor = wc.hCursor;
    windowClass->hbrBackground = wc.hbrBackground;
    windowClass->lpszMenuName = wc.lpszMenuName;
    windowClass->lpszClassName = wc.lpszClassName;
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr || !window->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::string& name = window->cls->name;
    // One byte is kept for the terminator. "Button" with a size of 4 gives "But" and returns 3; a
    // size of 1 gives an empty string and 0.
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

namespace {

// The class field an index names; false for an index that names none.
bool ClassField(const ClassInfo& info, int index, ULONG_PTR& value) {
    switch (index) {
    case GCL_STYLE: value = info.style; return true;
    case GCLP_WNDPROC: value = reinterpret_cast<ULONG_PTR>(info.proc); return true;
    case GCLP_HCURSOR: value = reinterpret_cast<ULONG_PTR>(info.cursor); return true;
    case GCLP_HICON: value = reinterpret_cast<ULONG_PTR>(info.icon); return true;
    case GCLP_HICONSM: value = reinterpret_cast<ULONG_PTR>(info.smallIcon); return true;
    case GCLP_HBRBACKGROUND: value = reinterpret_cast<ULONG_PTR>(info.background); return true;
    case GCLP_HMODULE: value = reinterpret_cast<ULONG_PTR>(info.instance); return true;
    case GCL_CBWNDEXTRA: value = static_cast<ULONG_PTR>(info.windowExtra); return true;
    case GCL_CBCLSEXTRA: value = info.extra.size(); return true;
    case GCW_ATOM: value = info.atom; return true;
    case GCL_MENUNAME: value = reinterpret_cast<ULONG_PTR>(info.menuName); return true;
    default:
        break;
    }
    // An index from 0 up is a byte offset into the class's extra bytes, and the whole value must
    // fit. With 16 extra bytes and 8-byte values, offset 8 is accepted (8 + 8 = 16) and 9 is not.
    // The offset need not be aligned, hence the memcpy.
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= info.extra.size()) {
        std::memcpy(&value, info.extra.data() + index, sizeof value);
        return true;
    }
    return false;
}

}  // namespace

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr || !window->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ULONG_PTR value = 0;
    if (!ClassField(*window->cls, index, value)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return value;
}

// Answers the previous value. Since 0 can also be a real previous value, it does not by itself
// mean failure.
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr || !window->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ClassInfo& info = *window->cls;
    ULONG_PTR old = 0;
    // Reads the old value and also checks the index: the default case below relies on this check
    // to keep its write inside the extra bytes.
    if (!ClassField(info, index, old)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (index) {
    case GCL_STYLE: info.style = static_cast<UINT>(value); break;
    case GCLP_WNDPROC: info.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_HCURSOR: info.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: info.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: info.smallIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HBRBACKGROUND: info.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HMODULE: info.instance = reinterpret_cast<HINSTANCE>(value); break;
    // These four can be read but not replaced. The size of the extra bytes and the atom, for
    // instance, must keep matching the stored buffer and the map key.
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCW_ATOM:
    case GCL_MENUNAME:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    default:
        std::memcpy(info.extra.data() + index, &value, sizeof value);
        break;
    }
    return old;
}

#pragma once
// Libraries loaded at run time, their files and their resources. A module
// handle is an address inside the module (its load address), as the resource
// calls take it; a null module is the program. Windows system libraries (a
// bare name ending in .dll, such as the theme library) are never there: the
// caller takes its fallback, the classic look.
#include "platform/win32/Types.h"

using FARPROC = void (*)();
struct HRSRC__;
using HRSRC = HRSRC__*;

enum : DWORD {
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_PROC_NOT_FOUND = 127,
    ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
};

inline LPCSTR const RT_CURSOR = MAKEINTRESOURCEA(1);
inline LPCSTR const RT_BITMAP = MAKEINTRESOURCEA(2);
inline LPCSTR const RT_ICON = MAKEINTRESOURCEA(3);
inline LPCSTR const RT_GROUP_CURSOR = MAKEINTRESOURCEA(12);
inline LPCSTR const RT_GROUP_ICON = MAKEINTRESOURCEA(14);
inline LPCSTR const RT_VERSION = MAKEINTRESOURCEA(16);
inline LPCSTR const RT_HTML = MAKEINTRESOURCEA(23);
inline LPCSTR const RT_MANIFEST = MAKEINTRESOURCEA(24);

// Loads a shared library by path or by the loader's search; null (last error
// ERROR_MOD_NOT_FOUND) when it cannot. Each load needs its FreeLibrary.
HMODULE LoadLibraryA(LPCSTR name);
inline HMODULE LoadLibrary(LPCSTR name) { return LoadLibraryA(name); }
// Null (ERROR_PROC_NOT_FOUND) for a name the module does not export, or for
// a module not loaded with LoadLibraryA.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// The program's handle for a null name; null (ERROR_MOD_NOT_FOUND) for any
// other name, since libraries are found through LoadLibraryA.
HMODULE GetModuleHandleA(LPCSTR name);
inline HMODULE GetModuleHandle(LPCSTR name) { return GetModuleHandleA(name); }
// The module's file with links resolved, cut to size - 1 characters and
// terminated; answers its length, or size with ERROR_INSUFFICIENT_BUFFER when
// it was cut, or 0 when the module has no file.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
inline DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    return GetModuleFileNameA(module, buffer, size);
}

// A resource of the module's file by name and type, each a number
// (MAKEINTRESOURCE or "#123") or a name that ignores case; null with
// ERROR_RESOURCE_NAME_NOT_FOUND when it has none. The data stays while the
// process runs, so nothing is freed.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
inline HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) { return FindResourceA(module, name, type); }
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

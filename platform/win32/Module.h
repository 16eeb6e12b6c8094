#pragma once
// Libraries loaded at run time. A module handle is an address inside the
// module (its load address), as the resource calls take it. Windows system
// libraries (a bare name ending in .dll, such as the theme library) are never
// there: the caller takes its fallback, the classic look.
#include "platform/win32/Types.h"

using FARPROC = void (*)();

enum : DWORD {
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_PROC_NOT_FOUND = 127,
};

// Loads a shared library by path or by the loader's search; null (last error
// ERROR_MOD_NOT_FOUND) when it cannot. Each load needs its FreeLibrary.
HMODULE LoadLibraryA(LPCSTR name);
inline HMODULE LoadLibrary(LPCSTR name) { return LoadLibraryA(name); }
// Null (ERROR_PROC_NOT_FOUND) for a name the module does not export, or for
// a module not loaded with LoadLibraryA.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

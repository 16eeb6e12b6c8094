#pragma once
// Movable memory blocks, as the clipboard hands data over in them.
#include <cstddef>

#include "platform/win32/Types.h"

enum : UINT {
    GMEM_FIXED = 0x0000,
    GMEM_MOVEABLE = 0x0002,
    GMEM_ZEROINIT = 0x0040,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
};

// Null when the size cannot be had.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// Null for a handle that names no block; the block stays where it is.
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null when freed; the handle back when it named no block.
HGLOBAL GlobalFree(HGLOBAL block);

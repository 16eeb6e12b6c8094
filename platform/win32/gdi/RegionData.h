#pragma once
// Regions as the window core and the device contexts hold them: cairo regions.
#include "platform/win32/Types.h"

#include <cairo.h>

namespace platform::win32::gdi {

// A new cairo region with the region's rectangles (the caller destroys it), or
// null when the handle is not a region.
cairo_region_t* CopyRegion(HRGN region);
// A new region handle holding a copy of the rectangles.
HRGN RegionFromCairo(const cairo_region_t* region);
// The cairo region inside a region handle (not a copy), or null. Valid while
// the handle lives.
cairo_region_t* RegionOf(HRGN region);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionComplexity(const cairo_region_t* region);

}  // namespace platform::win32::gdi

#pragma once
// Regions as the window core and the device contexts hold them (RectRegion.h).
#include "platform/win32/Types.h"

#include <cairo.h>

#include "platform/win32/gdi/RectRegion.h"

namespace platform::win32::gdi {

// A new region with the region's rectangles (the caller destroys it), or
// null when the handle is not a region.
lintaro_region_t* CopyRegion(HRGN region);
// A new region handle holding a copy of the rectangles.
HRGN RegionFromRectangles(const lintaro_region_t* region);
// The region inside a region handle (not a copy), or null. Valid while
// the handle lives.
lintaro_region_t* RegionOf(HRGN region);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionComplexity(const lintaro_region_t* region);

}  // namespace platform::win32::gdi

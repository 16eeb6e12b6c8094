#pragma once
// Device contexts over surfaces that someone else owns: the window layer's
// window surfaces (GetDC, BeginPaint), an image's bitmap, a host's canvas.
// Such a context is deleted with DeleteDC; the surface outlives it as long as
// anyone holds a reference (the context holds one).
#include "platform/win32/Types.h"

#include <cairo.h>

#include "platform/win32/gdi/RectRegion.h"

#include <string>

namespace platform::win32::gdi {

// A context drawing into an image surface (RGB24 or ARGB32). Device point
// (0, 0) lies at `origin` of the surface; drawing stays inside `visible`
// (device coordinates; copied; null = the whole surface). Null when the
// surface is not an image surface.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin = {},
                    const lintaro_region_t* visible = nullptr);
// The window moved, or the part that may be drawn changed.
void SetSurfaceOrigin(HDC hdc, POINT origin);
void SetVisibleRegion(HDC hdc, const lintaro_region_t* visible);

// The surface a context draws into (not referenced for the caller), or null.
cairo_surface_t* SurfaceOf(HDC hdc);
// Where device (0, 0) lies on that surface.
POINT SurfaceOrigin(HDC hdc);

// A cairo context for drawing with cairo directly into the context's surface
// in its logical coordinates, clipped as the context is. Destroy it before
// the next GDI call on the context. Null for an unknown context.
cairo_t* CreateCairo(HDC hdc);

// Writes what the context's surface holds as a PNG file; false on failure.
bool WritePng(HDC hdc, const std::string& path);

}  // namespace platform::win32::gdi

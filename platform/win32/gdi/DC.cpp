/*
 * Keeps the drawing state of device contexts: origins, clip, selected tools, colours and modes,
 * with the save stack over them. A context draws on a cairo surface, either one handed in or that
 * of its selected bitmap. Logical points are shifted to device coordinates, in which the clip and
 * the visible region are stored, and the surface origin is added last. Painting code asks for the
 * combined clip in surface coordinates, so the stored regions needn't change when the surface
 * origin moves.
 */
#include "platform/win32/gdi/DC.h"

#include <algorithm>

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Objects.h"
#include "platform/win32/gdi/Raster.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/RegionData.h"

namespace platform::win32::gdi {

// Goes through assignment, which destroys the clip it replaces, so clip has to start out null.
DCState::DCState(const DCState& other) { *this = other; }

// Written out by hand because clip is an owned raw pointer: a plain member copy would make two
// states free one region. A new field must be added here as well, or SaveDC and RestoreDC will
// lose it.
DCState& DCState::operator=(const DCState& other) {
    if (this == &other) return *this;
    lintaro_region_t* copy = other.clip ? lintaro_region_copy(other.clip) : nullptr;
    if (clip) lintaro_region_destroy(clip);
    windowOrg = other.windowOrg;
    viewportOrg = other.viewportOrg;
    clip = copy;
    penHandle = other.penHandle;
    brushHandle = other.brushHandle;
    fontHandle = other.fontHandle;
    bitmapHandle = other.bitmapHandle;
    pen = other.pen;
    brush = other.brush;
    font = other.font;
    bitmap = other.bitmap;
    textColor = other.textColor;
    bkColor = other.bkColor;
    bkMode = other.bkMode;
    textAlign = other.textAlign;
    rop2 = other.rop2;
    position = other.position;
    brushOrg = other.brushOrg;
    return *this;
}

DCState::~DCState() {
    if (clip) lintaro_region_destroy(clip);
}

// Clears the mark on a selected bitmap so that it no longer counts as held by a context. The clip
// isn't freed here, as the DCState destructor does that.
DC::~DC() {
    if (state.bitmap && !state.bitmap->stock) state.bitmap->selected = false;
    if (surface) cairo_surface_destroy(surface);
    if (visible) lintaro_region_destroy(visible);
}

int DC::Width() const { return surface ? cairo_image_surface_get_width(surface) : 0; }
int DC::Height() const { return surface ? cairo_image_surface_get_height(surface) : 0; }

// Only a memory context can be monochrome; one made over a given surface counts as colour.
bool DC::Monochrome() const { return memory && state.bitmap && state.bitmap->bitsPixel == 1; }

// The area that may be painted, in surface coordinates: the surface bounds cut by the visible
// region and the clip. A null region sets no limit. The caller owns the result and must destroy
// it.
lintaro_region_t* DC::SurfaceClip() const {
    const cairo_rectangle_int_t bounds{0, 0, Width(), Height()};
    lintaro_region_t* clipRegion = lintaro_region_create_rectangle(&bounds);
    for (lintaro_region_t* part : {visible, state.clip}) {
        if (!part) continue;
        // Translating changes a region in place, so a copy is moved and the stored one stays in
        // device coordinates. With origin (20, 30), a clip from (0, 0) to (10, 10) lands on (20,
        // 30) to (30, 40).
        lintaro_region_t* moved = lintaro_region_copy(part);
        lintaro_region_translate(moved, origin.x, origin.y);
        lintaro_region_intersect(clipRegion, moved);
        lintaro_region_destroy(moved);
    }
    return clipRegion;
}

std::shared_ptr<DC> FindDC(HDC hdc) { return Find<DC>(hdc); }

// The corners are put in order after the shift, so a rectangle from right to left still gets a
// positive width: 10 to 4 becomes left 4, width 6, before any origin is added.
cairo_rectangle_int_t SurfaceRect(const DC& dc, const RECT& r) {
    int left = dc.SurfaceX(r.left), right = dc.SurfaceX(r.right);
    int top = dc.SurfaceY(r.top), bottom = dc.SurfaceY(r.bottom);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {left, top, right - left, bottom - top};
}

namespace {

// Each tool is kept both as a handle and as a shared object, which keeps the object alive while
// the state uses it. The bitmap is left for the caller to set, as only memory contexts get one.
void InitState(DCState& s) {
    s.penHandle = reinterpret_cast<HPEN>(StockHandle(BLACK_PEN));
    s.pen = std::static_pointer_cast<Pen>(StockObject(BLACK_PEN));
    s.brushHandle = reinterpret_cast<HBRUSH>(StockHandle(WHITE_BRUSH));
    s.brush = std::static_pointer_cast<Brush>(StockObject(WHITE_BRUSH));
    s.fontHandle = reinterpret_cast<HFONT>(StockHandle(SYSTEM_FONT));
    s.font = std::static_pointer_cast<Font>(StockObject(SYSTEM_FONT));
}

// The clip region, made explicit: with none, all of the device.
lintaro_region_t* ClipOrDevice(const DC& dc) {
    // The result is either the state's own region or a new one, so the caller must store it back
    // in state.clip and not free it separately.
    if (dc.state.clip) return dc.state.clip;
    // Device coordinates of the whole surface: with origin (20, 30) the rectangle starts at (-20,
    // -30), which SurfaceClip moves back to (0, 0).
    const cairo_rectangle_int_t device{-dc.origin.x, -dc.origin.y, dc.Width(), dc.Height()};
    return lintaro_region_create_rectangle(&device);
}

// Judges what can really be painted, not the clip alone: a single-rectangle clip that lies off the
// surface gives NULLREGION.
int EffectiveComplexity(const DC& dc) {
    lintaro_region_t* clip = dc.SurfaceClip();
    const int complexity = RegionComplexity(clip);
    lintaro_region_destroy(clip);
    return complexity;
}

// Like SurfaceRect but without the surface origin, since this is the form in which clips are
// stored.
cairo_rectangle_int_t DeviceRect(const DC& dc, int left, int top, int right, int bottom) {
    int l = dc.DeviceX(left), r = dc.DeviceX(right), t = dc.DeviceY(top), b = dc.DeviceY(bottom);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r - l, b - t};
}

}  // namespace

// Accepts image surfaces only. The context takes its own reference to the surface and its own copy
// of the visible region, so the caller still has to release both. The origin is where device point
// (0, 0) lies on the surface.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const lintaro_region_t* visible) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    auto dc = std::make_shared<DC>(false);
    dc->surface = cairo_surface_reference(surface);
    dc->origin = origin;
    if (visible) dc->visible = lintaro_region_copy(visible);
    InitState(dc->state);
    return Add<HDC>(dc);
}

void SetSurfaceOrigin(HDC hdc, POINT origin) {
    // The clip and visible region move along with the origin, because it is added only when they
    // are used.
    if (auto dc = FindDC(hdc)) dc->origin = origin;
}

// Replaces the region with a copy; null lifts the limit. The clip the user selected is a separate
// region and stays.
void SetVisibleRegion(HDC hdc, const lintaro_region_t* visible) {
    auto dc = FindDC(hdc);
    if (!dc) return;
    if (dc->visible) lintaro_region_destroy(dc->visible);
    dc->visible = visible ? lintaro_region_copy(visible) : nullptr;
}

// The pointer is borrowed: no reference is added, so a caller that keeps it beyond the context's
// use of the surface must take one.
cairo_surface_t* SurfaceOf(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->surface : nullptr;
}

POINT SurfaceOrigin(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->origin : POINT{};
}

// Gives a cairo context that draws in logical coordinates within the same limits as the other
// drawing calls. The caller destroys it.
cairo_t* CreateCairo(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc || !dc->surface) return nullptr;
    cairo_t* cr = cairo_create(dc->surface);
    lintaro_region_t* clip = dc->SurfaceClip();
    const int count = lintaro_region_num_rectangles(clip);
    for (int i = 0; i < count; i++) {
        cairo_rectangle_int_t r;
        lintaro_region_get_rectangle(clip, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    lintaro_region_destroy(clip);
    // The rectangles together form one path, so the clip is their union. An empty region adds
    // none, and clipping to an empty path shuts out all drawing.
    cairo_clip(cr);
    // Must follow the clip, whose rectangles are in surface coordinates; shifting earlier would
    // move them twice.
    cairo_translate(cr, dc->SurfaceX(0), dc->SurfaceY(0));
    return cr;
}

bool WritePng(HDC hdc, const std::string& path) {
    auto dc = FindDC(hdc);
    if (!dc || !dc->surface) return false;
    // Finishes pending cairo drawing before the pixels are written out. The whole surface is
    // saved, whatever the clip or origin.
    cairo_surface_flush(dc->surface);
    return cairo_surface_write_to_png(dc->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

// The context passed in has no influence. The new one starts on the shared default bitmap and
// takes its own reference to that surface, which is later released apart from the bitmap's.
HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_shared<DC>(true);
    InitState(dc->state);
    dc->state.bitmapHandle = DefaultBitmapHandle();
    dc->state.bitmap = Find<Bitmap>(dc->state.bitmapHandle);
    dc->surface = cairo_surface_reference(dc->state.bitmap->surface);
    return Add<HDC>(dc);
}

BOOL DeleteDC(HDC hdc) {
    // RemoveHandle takes a bare number, so the handle is looked up as a context first.
    if (!FindDC(hdc)) return FALSE;
    return RemoveHandle(reinterpret_cast<std::uintptr_t>(hdc));
}

int SaveDC(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc) return 0;
    // Copying the state duplicates its clip region, so later clip changes don't reach the saved
    // copy. The returned depth is the level to give RestoreDC.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // Negative levels count back from the newest: with three saved states -1 becomes 3 and -3
    // becomes 1.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return FALSE;
    // Copied out first, because the resize drops this entry along with those above it. Restoring
    // level 2 of 3 leaves only level 1 saved.
    DCState restored = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    // Put the restored bitmap back in place of the current one.
    if (dc->memory && restored.bitmap != dc->state.bitmap) {
        // This block has to run before the state is replaced, while the current bitmap is still
        // known. The selected marks pass from one bitmap to the other, and the surface follows so
        // that drawing goes to the restored bitmap.
        if (dc->state.bitmap && !dc->state.bitmap->stock) dc->state.bitmap->selected = false;
        if (restored.bitmap && !restored.bitmap->stock) restored.bitmap->selected = true;
        cairo_surface_destroy(dc->surface);
        dc->surface = cairo_surface_reference(restored.bitmap->surface);
    }
    dc->state = restored;
    return TRUE;
}

// An index that isn't handled gives 0, the same as an unknown context. The resolution is a fixed
// 96 per inch.
int GetDeviceCaps(HDC hdc, int index) {
    auto dc = FindDC(hdc);
    if (!dc) return 0;
    switch (index) {
        case BITSPIXEL: return dc->Monochrome() ? 1 : 32;
        case PLANES: return 1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        default: return 0;
    }
}

namespace {

// Shared by the window, viewport and brush origins; the member pointer picks one. The old value is
// stored before the change: offsetting (5, 5) by (3, -2) reports (5, 5) and leaves (8, 3).
BOOL SetOrigin(HDC hdc, POINT DCState::*field, int x, int y, POINT* old, bool offset) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    POINT& origin = dc->state.*field;
    if (old) *old = origin;
    origin = offset ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
    return TRUE;
}

BOOL GetOrigin(HDC hdc, POINT DCState::*field, POINT* out) {
    auto dc = FindDC(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

}  // namespace

// Moves only later coordinates: an existing clip is already in device coordinates and stays where
// it is.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
    return SetOrigin(hdc, &DCState::windowOrg, x, y, old, false);
}
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) { return GetOrigin(hdc, &DCState::windowOrg, origin); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* old) {
    return SetOrigin(hdc, &DCState::windowOrg, dx, dy, old, true);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    return SetOrigin(hdc, &DCState::viewportOrg, x, y, old, false);
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
    return GetOrigin(hdc, &DCState::viewportOrg, origin);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) {
    return SetOrigin(hdc, &DCState::viewportOrg, dx, dy, old, true);
}

// Reports the bounds of the paintable area in logical coordinates. Subtracting where logical (0,
// 0) falls on the surface undoes the mapping: if that is column 20, surface columns 20 to 30
// become 0 to 10. When nothing can be painted the box is emptied.
int GetClipBox(HDC hdc, RECT* box) {
    auto dc = FindDC(hdc);
    if (!dc || !box) return ERROR;
    lintaro_region_t* clip = dc->SurfaceClip();
    const int complexity = RegionComplexity(clip);
    cairo_rectangle_int_t e{0, 0, 0, 0};
    if (complexity != NULLREGION) lintaro_region_get_extents(clip, &e);
    lintaro_region_destroy(clip);
    if (complexity == NULLREGION) {
        *box = RECT{};
        return NULLREGION;
    }
    // Surface to logical coordinates.
    const int dx = dc->SurfaceX(0), dy = dc->SurfaceY(0);
    *box = RECT{e.x - dx, e.y - dy, e.x + e.width - dx, e.y + e.height - dy};
    return complexity;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc) return ERROR;
    const cairo_rectangle_int_t r = DeviceRect(*dc, left, top, right, bottom);
    // No clip means no limit, so the rectangle itself becomes the first clip. It may reach past
    // the surface, as SurfaceClip cuts it when used.
    if (!dc->state.clip) dc->state.clip = lintaro_region_create_rectangle(&r);
    else lintaro_region_intersect_rectangle(dc->state.clip, &r);
    return EffectiveComplexity(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc) return ERROR;
    const cairo_rectangle_int_t r = DeviceRect(*dc, left, top, right, bottom);
    // There must be a region to subtract from, so a missing clip is first turned into the whole
    // device.
    dc->state.clip = ClipOrDevice(*dc);
    lintaro_region_subtract_rectangle(dc->state.clip, &r);
    return EffectiveComplexity(*dc);
}

int SelectClipRgn(HDC hdc, HRGN region) {
    auto dc = FindDC(hdc);
    if (!dc) return ERROR;
    lintaro_region_t* copy = nullptr;
    if (region) {
        // Copied before the old clip is freed, so a bad region handle leaves the context as it
        // was. The caller keeps its region, and a null one removes the clip.
        copy = CopyRegion(region);
        if (!copy) return ERROR;
    }
    if (dc->state.clip) lintaro_region_destroy(dc->state.clip);
    dc->state.clip = copy;
    return EffectiveComplexity(*dc);
}

namespace {

// T is deduced from the field, the value and the failure result together, so the three must have
// exactly the same type.
template <typename T>
T SwapField(HDC hdc, T DCState::*field, T value, T failure) {
    auto dc = FindDC(hdc);
    if (!dc) return failure;
    T old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

template <typename T>
T GetField(HDC hdc, T DCState::*field, T failure) {
    auto dc = FindDC(hdc);
    return dc ? dc->state.*field : failure;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    // With the high byte cleared, a stored colour can't be mistaken for CLR_INVALID when it is
    // returned later as the old one.
    return SwapField(hdc, &DCState::textColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return GetField(hdc, &DCState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return SwapField(hdc, &DCState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return GetField(hdc, &DCState::bkColor, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode) {
    // Zero isn't a valid mode, so it can serve as the failure result.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return SwapField(hdc, &DCState::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return GetField(hdc, &DCState::bkMode, 0); }

int SetROP2(HDC hdc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return SwapField(hdc, &DCState::rop2, mode, 0);
}
int GetROP2(HDC hdc) { return GetField(hdc, &DCState::rop2, 0); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old) {
    return SetOrigin(hdc, &DCState::brushOrg, x, y, old, false);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    const int sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
    // Readiness is tested first, as the clip is of use only then. A point outside the clip counts
    // as a failure even if the surface has a pixel there.
    if (!painter.Ready() || !lintaro_region_contains_point(painter.Clip(), sx, sy)) return CLR_INVALID;
    return painter.Surface().Get(sx, sy);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    const int sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
    if (!painter.Ready() || !lintaro_region_contains_point(painter.Clip(), sx, sy)) return CLR_INVALID;
    // Copies the colour whatever drawing mode SetROP2 chose.
    painter.Plot(sx, sy, color, R2_COPYPEN);
    // Read back from the surface, since the stored colour can differ from the one asked for, as on
    // a monochrome bitmap.
    return painter.Surface().Get(sx, sy);
}

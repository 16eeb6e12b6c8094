/*
 * Implements the region calls of the window API on top of the lintaro_region_t calls. Each region
 * handle stands for a Region object that owns one set of rectangles; the Create calls build such
 * an object and register it with Add, and the other calls reach its rectangles through RegionOf.
 * Changes are made in place, so a handle stays the same while its contents change. Corner pairs
 * pass through Normalized before they become rectangles, and calls that answer a region type take
 * it from RegionComplexity after the change.
 */
#include "platform/win32/gdi/Region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win32/gdi/Handles.h"
#include "platform/win32/gdi/RegionData.h"

namespace platform::win32::gdi {
namespace {

struct Region : Object {
    // The object owns the region from construction to destruction, so nobody else may destroy the
    // pointer that RegionOf hands out.
    Region() : Object(Kind::Region), region(lintaro_region_create()) {}
    ~Region() override { lintaro_region_destroy(region); }
    lintaro_region_t* region;
};

// Corners may come in either order: (30, 5, 10, 25) gives x 10, y 5, width 20, height 20. A
// rectangle without area comes back as all zeros, so callers need to test only the width.
cairo_rectangle_int_t Normalized(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

void Assign(lintaro_region_t* target, const lintaro_region_t* source) {
    lintaro_region_subtract(target, target);
    lintaro_region_union(target, source);
}

}  // namespace

lintaro_region_t* RegionOf(HRGN handle) {
    // The shared pointer ends with this call; the raw pointer stays good only while something
    // else, such as the handle, keeps the object.
    std::shared_ptr<Region> region = Find<Region>(handle);
    return region ? region->region : nullptr;
}

lintaro_region_t* CopyRegion(HRGN handle) {
    lintaro_region_t* region = RegionOf(handle);
    return region ? lintaro_region_copy(region) : nullptr;
}

HRGN RegionFromRectangles(const lintaro_region_t* source) {
    auto region = std::make_shared<Region>();
    // A null source leaves the new region empty; the handle is still made.
    if (source) lintaro_region_union(region->region, source);
    return Add<HRGN>(region);
}

int RegionComplexity(const lintaro_region_t* region) {
    const int count = lintaro_region_num_rectangles(region);
    // The answer depends on the count of rectangles alone: an L shape needs two and is
    // COMPLEXREGION.
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_shared<Region>();
    const cairo_rectangle_int_t rect = Normalized(left, top, right, bottom);
    if (rect.width > 0) lintaro_region_union_rectangle(region->region, &rect);
    return Add<HRGN>(region);
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The region leaves out the last column and row of the rectangle.
    right--;
    bottom--;
    // Checked after the shrink, so a rectangle one pixel wide or high already gives an empty
    // region.
    if (right <= left || bottom <= top) return CreateRectRgn(0, 0, 0, 0);
    // An ellipse larger than the rectangle is cut down to it, so opposite corners never overlap.
    const int w = std::min(right - left, std::abs(ellipseWidth));
    const int h = std::min(bottom - top, std::abs(ellipseHeight));
    // Corners this small cut nothing off; the rectangle is still the one shrunk by a pixel.
    if (w < 2 || h < 2) return CreateRectRgn(left, top, right, bottom);

    // Inset of each scan line of the lower half of an ellipse w x h, traced
    // with integer error terms (Zingl's ellipse algorithm); the upper half is
    // its mirror.
    std::vector<int> inset(h, 0);
    // The products outgrow 32 bits: with w and h of 2001, dx starts near -32 billion.
    const std::int64_t a = w - 1, b = h - 1;
    const std::int64_t asq = 8 * a * a, bsq = 8 * b * b;
    std::int64_t dx = 4 * b * b * (1 - a);
    std::int64_t dy = 4 * a * a * (1 + (b % 2));
    std::int64_t err = dx + dy + a * a * (b % 2);
    int x = 0, y = h / 2;
    inset[y] = 0;
    while (x <= w / 2) {
        // Both tests below use this one value, so a step in x must not change the decision about
        // y.
        const std::int64_t e2 = 2 * err;
        if (e2 >= dx) {
            x++;
            err += dx += bsq;
        }
        if (e2 <= dy) {
            y++;
            err += dy += asq;
            // The last step can take y to h, one past the table. For w = h = 4 the trace gives
            // inset[2] = 0 and inset[3] = 1, and the mirror makes the table 1, 0, 0, 1.
            if (y < h) inset[y] = x;
        }
    }
    for (int i = 0; i < h / 2; i++) inset[i] = inset[h - 1 - i];

    auto region = std::make_shared<Region>();
    auto addRow = [&](int rowTop, int rowBottom, int rowInset) {
        const cairo_rectangle_int_t rect{left + rowInset, rowTop, right - left - 2 * rowInset,
                                         rowBottom - rowTop};
        if (rect.width > 0 && rect.height > 0) lintaro_region_union_rectangle(region->region, &rect);
    };
    for (int i = 0; i < h / 2; i++) addRow(top + i, top + i + 1, inset[i]);
    // Input 0, 0, 11, 11 with a 4 x 4 ellipse has bottom 10 here: rows 0 and 1 come from the upper
    // half, this part covers rows 2 to 8, and the last loop adds row 9.
    addRow(top + h / 2, bottom - h + h / 2 + 1, 0);  // the straight middle part
    for (int i = h / 2 + 1; i < h; i++) addRow(bottom - h + i, bottom - h + i + 1, inset[i]);
    return Add<HRGN>(region);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    lintaro_region_t* region = RegionOf(handle);
    if (!region) return FALSE;
    // Emptied first, so a rectangle without area leaves an empty region and the call still
    // succeeds.
    lintaro_region_subtract(region, region);
    const cairo_rectangle_int_t rect = Normalized(left, top, right, bottom);
    if (rect.width > 0) lintaro_region_union_rectangle(region, &rect);
    return TRUE;
}

int CombineRgn(HRGN targetHandle, HRGN source1Handle, HRGN source2Handle, int mode) {
    lintaro_region_t* target = RegionOf(targetHandle);
    lintaro_region_t* source1 = RegionOf(source1Handle);
    if (!target || !source1) return ERROR;
    if (mode == RGN_COPY) {
        Assign(target, source1);
        return RegionComplexity(target);
    }
    lintaro_region_t* source2 = RegionOf(source2Handle);
    // Leaving before anything is changed keeps the target as it was, and the mode check means the
    // switch below has a case for every mode that reaches it.
    if (!source2 || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    // The result is built in a copy because the target may be either source; writing to it
    // directly would change an operand halfway.
    lintaro_region_t* result = lintaro_region_copy(source1);
    switch (mode) {
        case RGN_AND: lintaro_region_intersect(result, source2); break;
        case RGN_OR: lintaro_region_union(result, source2); break;
        case RGN_XOR: lintaro_region_xor(result, source2); break;
        case RGN_DIFF: lintaro_region_subtract(result, source2); break;
    }
    Assign(target, result);
    lintaro_region_destroy(result);
    return RegionComplexity(target);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    lintaro_region_t* region = RegionOf(handle);
    if (!region) return ERROR;
    lintaro_region_translate(region, dx, dy);
    return RegionComplexity(region);
}

int GetRgnBox(HRGN handle, RECT* box) {
    lintaro_region_t* region = RegionOf(handle);
    if (!region || !box) return ERROR;
    cairo_rectangle_int_t extents;
    lintaro_region_get_extents(region, &extents);
    // An empty region answers the box (0, 0, 0, 0), wherever it was moved before.
    if (lintaro_region_is_empty(region)) extents = {0, 0, 0, 0};
    *box = RECT{extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
    return RegionComplexity(region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    lintaro_region_t* region = RegionOf(handle);
    return region && lintaro_region_contains_point(region, x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
    lintaro_region_t* region = RegionOf(handle);
    if (!region || !rect) return FALSE;
    const cairo_rectangle_int_t r = Normalized(rect->left, rect->top, rect->right, rect->bottom);
    if (r.width == 0) return FALSE;
    // A partial overlap is enough; the rectangle need not lie wholly inside.
    return lintaro_region_contains_rectangle(region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    lintaro_region_t* first = RegionOf(a);
    lintaro_region_t* second = RegionOf(b);
    // ERROR is 0, so a bad handle reads as FALSE, the same as unequal regions.
    if (!first || !second) return ERROR;
    return lintaro_region_equal(first, second);
}

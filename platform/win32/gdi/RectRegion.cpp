/*
 * Wraps pixman's 32-bit regions in a reference-counted object with an interface in the style of
 * Cairo's regions. Creating or copying gives the caller one reference, which a matching destroy
 * gives back. Set operations change their first argument in place, and those taking a rectangle
 * first turn it into a temporary region. Pixman's corner-based boxes are converted to position and
 * size on the way out, and back for the containment test.
 */
#include "platform/win32/gdi/RectRegion.h"

namespace {

// Removes const for pixman calls whose parameters lack it. The region must not be null, since its
// member is addressed directly.
pixman_region32_t* Of(const lintaro_region_t* region) { return const_cast<pixman_region32_t*>(&region->rectangles); }

// A region of one rectangle for the calls that take a rectangle; the caller finishes it.
void InitRectangle(pixman_region32_t* region, const cairo_rectangle_int_t* rectangle) {
    // The sizes are cast to unsigned, so width and height must not be negative.
    pixman_region32_init_rect(region, rectangle->x, rectangle->y, static_cast<unsigned>(rectangle->width),
                              static_cast<unsigned>(rectangle->height));
}

using RegionOperation = pixman_bool_t (*)(pixman_region32_t*, const pixman_region32_t*, const pixman_region32_t*);

// target = target `operation` the rectangle.
void WithRectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle, RegionOperation operation) {
    pixman_region32_t other;
    InitRectangle(&other, rectangle);
    // The target is both first operand and destination, which pixman allows.
    operation(&target->rectangles, &target->rectangles, &other);
    pixman_region32_fini(&other);
}

}  // namespace

// The new region is empty and holds one reference, owned by the caller.
lintaro_region_t* lintaro_region_create() {
    auto* region = new lintaro_region_t;
    region->references = 1;
    pixman_region32_init(&region->rectangles);
    return region;
}

lintaro_region_t* lintaro_region_create_rectangle(const cairo_rectangle_int_t* rectangle) {
    auto* region = new lintaro_region_t;
    region->references = 1;
    InitRectangle(&region->rectangles, rectangle);
    return region;
}

// Copies the rectangles into a separate object, so later changes to either do not show in the
// other. A null original gives an empty region, not null.
lintaro_region_t* lintaro_region_copy(const lintaro_region_t* original) {
    lintaro_region_t* copy = lintaro_region_create();
    if (original != nullptr) pixman_region32_copy(&copy->rectangles, Of(original));
    return copy;
}

// Shares the same object rather than copying it, so a change made through one holder is seen by
// all. Each call needs its own destroy.
lintaro_region_t* lintaro_region_reference(lintaro_region_t* region) {
    if (region != nullptr) ++region->references;
    return region;
}

void lintaro_region_destroy(lintaro_region_t* region) {
    // Null is accepted. With two references the first call lowers the count to 1 and returns; the
    // second reaches 0 and goes on to free.
    if (region == nullptr || --region->references > 0) return;
    // Pixman's own storage has to be released before the object that contains it.
    pixman_region32_fini(&region->rectangles);
    delete region;
}

void lintaro_region_get_extents(const lintaro_region_t* region, cairo_rectangle_int_t* extents) {
    // The box belongs to the region, so its values are copied out. Corners (2,3) and (7,9) become
    // x 2, y 3, width 5, height 6.
    const pixman_box32_t* box = pixman_region32_extents(Of(region));
    *extents = {box->x1, box->y1, box->x2 - box->x1, box->y2 - box->y1};
}

int lintaro_region_num_rectangles(const lintaro_region_t* region) { return pixman_region32_n_rects(Of(region)); }

void lintaro_region_get_rectangle(const lintaro_region_t* region, int nth, cairo_rectangle_int_t* rectangle) {
    // nth is not checked: it must be from 0 to one less than lintaro_region_num_rectangles.
    // Changing the region can alter the list, so loops should work on a region that stays as it
    // is.
    const pixman_box32_t* box = pixman_region32_rectangles(Of(region), nullptr) + nth;
    *rectangle = {box->x1, box->y1, box->x2 - box->x1, box->y2 - box->y1};
}

cairo_bool_t lintaro_region_is_empty(const lintaro_region_t* region) { return !pixman_region32_not_empty(Of(region)); }

cairo_bool_t lintaro_region_contains_point(const lintaro_region_t* region, int x, int y) {
    return pixman_region32_contains_point(Of(region), x, y, nullptr);
}

cairo_region_overlap_t lintaro_region_contains_rectangle(const lintaro_region_t* region,
                                                         const cairo_rectangle_int_t* rectangle) {
    // Pixman wants the far corner, which lies outside the rectangle: x 2 with width 5 gives x2 =
    // 7.
    pixman_box32_t box{rectangle->x, rectangle->y, rectangle->x + rectangle->width, rectangle->y + rectangle->height};
    switch (pixman_region32_contains_rectangle(Of(region), &box)) {
        case PIXMAN_REGION_IN: return CAIRO_REGION_OVERLAP_IN;
        case PIXMAN_REGION_PART: return CAIRO_REGION_OVERLAP_PART;
        default: return CAIRO_REGION_OVERLAP_OUT;
    }
}

cairo_bool_t lintaro_region_equal(const lintaro_region_t* a, const lintaro_region_t* b) {
    // The same pointer is equal to itself, and this also makes two nulls equal before the next
    // test rejects a single one.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return pixman_region32_equal(Of(a), Of(b));
}

void lintaro_region_translate(lintaro_region_t* region, int dx, int dy) {
    pixman_region32_translate(&region->rectangles, dx, dy);
}

// Removes from target whatever other covers and leaves other unchanged.
void lintaro_region_subtract(lintaro_region_t* target, const lintaro_region_t* other) {
    pixman_region32_subtract(&target->rectangles, &target->rectangles, Of(other));
}

void lintaro_region_subtract_rectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle) {
    WithRectangle(target, rectangle, pixman_region32_subtract);
}

void lintaro_region_intersect(lintaro_region_t* target, const lintaro_region_t* other) {
    pixman_region32_intersect(&target->rectangles, &target->rectangles, Of(other));
}

// Used by Painter's span loop to cut a copy of the clip down to the area being painted.
void lintaro_region_intersect_rectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle) {
    WithRectangle(target, rectangle, pixman_region32_intersect);
}

void lintaro_region_union(lintaro_region_t* target, const lintaro_region_t* other) {
    pixman_region32_union(&target->rectangles, &target->rectangles, Of(other));
}

// The rectangle may overlap what is already there; pixman keeps the list free of overlaps, so no
// pixel is covered twice.
void lintaro_region_union_rectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle) {
    WithRectangle(target, rectangle, pixman_region32_union);
}

void lintaro_region_xor(lintaro_region_t* target, const lintaro_region_t* other) {
    // What is in the other only, then what is in the target only, together.
    pixman_region32_t otherOnly;
    pixman_region32_init(&otherOnly);
    // This has to come first, while target still holds its old content. With target covering
    // columns 0 to 3 and other 2 to 5, otherOnly gets 4 to 5, the next step leaves 0 to 1 in
    // target, and the union holds both.
    pixman_region32_subtract(&otherOnly, Of(other), &target->rectangles);
    pixman_region32_subtract(&target->rectangles, &target->rectangles, Of(other));
    pixman_region32_union(&target->rectangles, &target->rectangles, &otherOnly);
    pixman_region32_fini(&otherOnly);
}

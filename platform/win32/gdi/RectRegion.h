#pragma once
// The regions the window system and the device contexts compute with: pixman's
// region code, linked into the program, behind calls of the same names and
// meanings as the drawing library's region calls. Building, shaping and
// invalidating windows then maps no drawing library, which a run that shows
// nothing never needs. Only the types of the drawing library's header are used.
#include <cairo.h>
#include <pixman.h>

struct lintaro_region_t {
    int references;
    pixman_region32_t rectangles;
};

lintaro_region_t* lintaro_region_create();
lintaro_region_t* lintaro_region_create_rectangle(const cairo_rectangle_int_t* rectangle);
// An empty region for null.
lintaro_region_t* lintaro_region_copy(const lintaro_region_t* original);
lintaro_region_t* lintaro_region_reference(lintaro_region_t* region);
void lintaro_region_destroy(lintaro_region_t* region);

void lintaro_region_get_extents(const lintaro_region_t* region, cairo_rectangle_int_t* extents);
int lintaro_region_num_rectangles(const lintaro_region_t* region);
void lintaro_region_get_rectangle(const lintaro_region_t* region, int nth, cairo_rectangle_int_t* rectangle);
cairo_bool_t lintaro_region_is_empty(const lintaro_region_t* region);
cairo_bool_t lintaro_region_contains_point(const lintaro_region_t* region, int x, int y);
cairo_region_overlap_t lintaro_region_contains_rectangle(const lintaro_region_t* region,
                                                         const cairo_rectangle_int_t* rectangle);
cairo_bool_t lintaro_region_equal(const lintaro_region_t* a, const lintaro_region_t* b);

void lintaro_region_translate(lintaro_region_t* region, int dx, int dy);
void lintaro_region_subtract(lintaro_region_t* target, const lintaro_region_t* other);
void lintaro_region_subtract_rectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle);
void lintaro_region_intersect(lintaro_region_t* target, const lintaro_region_t* other);
void lintaro_region_intersect_rectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle);
void lintaro_region_union(lintaro_region_t* target, const lintaro_region_t* other);
void lintaro_region_union_rectangle(lintaro_region_t* target, const cairo_rectangle_int_t* rectangle);
void lintaro_region_xor(lintaro_region_t* target, const lintaro_region_t* other);

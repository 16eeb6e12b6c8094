#pragma once
// Skins with snapshots for the grid and browser tests: each snapshot is a
// solid colour of its own with a white band along its top, so a drawn cell
// tells which skin it shows.
#include <cairo.h>

#include <string>
#include <vector>

#include "skins/Skin.h"
#include "platform/win32/Types.h"

namespace gridtest {

inline COLORREF SnapshotColour(int n) {
    return RGB(40 + (n * 53) % 200, 60 + (n * 97) % 180, 90 + (n * 31) % 160);
}

inline std::string SnapshotPng(COLORREF colour, int width = 192, int height = 128) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height / 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

inline Skin MakeSkin(int n, const std::string& name) {
    Skin skin;
    skin.CreateGuid();
    skin.name = name;
    skin.components.push_back({"skin" + std::to_string(n) + ".qbs", "[Scheme]\n", "text/plain", 0});
    skin.snapshot = {"Snapshot", SnapshotPng(SnapshotColour(n)), "image/png", 0};
    return skin;
}

}  // namespace gridtest

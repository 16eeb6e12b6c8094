#pragma once
// A drawing surface for tests: a white RGB24 surface with a context over it,
// and pixel maps compared as text ('#' = the colour looked for, '.' = other).
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"

namespace gditest {

class Canvas {
public:
    Canvas(int width, int height, POINT origin = {}) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        hdc_ = platform::win32::gdi::CreateSurfaceDC(surface_, origin);
    }
    ~Canvas() {
        DeleteDC(hdc_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return hdc_; }
    cairo_surface_t* surface() const { return surface_; }
    int Width() const { return cairo_image_surface_get_width(surface_); }
    int Height() const { return cairo_image_surface_get_height(surface_); }

    // The surface pixel as a GDI colour, whatever the context's clip.
    COLORREF At(int x, int y) const {
        cairo_surface_flush(surface_);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    }

    // Rows of the rectangle, '#' where the pixel has `color`, '.' elsewhere.
    std::vector<std::string> Map(int left, int top, int right, int bottom, COLORREF color) const {
        std::vector<std::string> rows;
        for (int y = top; y < bottom; y++) {
            std::string row;
            for (int x = left; x < right; x++) row += At(x, y) == color ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    // The same with one character per colour of a legend ('?' for others).
    std::vector<std::string> Map(int left, int top, int right, int bottom,
                                 const std::vector<std::pair<char, COLORREF>>& legend) const {
        std::vector<std::string> rows;
        for (int y = top; y < bottom; y++) {
            std::string row;
            for (int x = left; x < right; x++) {
                char c = '?';
                for (const auto& [ch, color] : legend)
                    if (At(x, y) == color) {
                        c = ch;
                        break;
                    }
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Writes the surface under the build tree for people to look at.
    std::string Save(const std::string& name) const {
        std::filesystem::create_directories(LINTARO_GDI_PNG_DIR);
        const std::string path = std::string(LINTARO_GDI_PNG_DIR) + "/" + name + ".png";
        cairo_surface_flush(surface_);
        cairo_surface_write_to_png(surface_, path.c_str());
        return path;
    }

private:
    cairo_surface_t* surface_;
    HDC hdc_;
};

}  // namespace gditest

#pragma once
// Pictures of a page: encoded bytes (PNG, GIF, JPEG, BMP ...) decoded into
// cairo image surfaces.
#include <cairo.h>

#include <string>

namespace htmlayout {

// A new ARGB32 surface (the caller destroys it), or null when the bytes are
// not a picture.
cairo_surface_t* DecodeImage(const std::string& bytes);

}  // namespace htmlayout

#pragma once
// Reading image files (PNG, GIF, JPEG, BMP ...) and writing PNG files. Paths
// here are UTF-8 file names.
#include "imageplugin/Bitmap.h"

#include <string>

namespace glintwork {

// Decodes the file into straight-alpha ARGB; false when it cannot be read.
bool LoadImageFile(const std::string& fileName, Bitmap& out);

// Writes an RGBA PNG.
bool SavePng(const std::string& fileName, const Bitmap& image);
// Writes a palette PNG (PLTE, and tRNS when an entry is not opaque).
bool SavePng(const std::string& fileName, const IndexedBitmap& image);

}  // namespace glintwork

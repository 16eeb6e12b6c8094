#pragma once
// Texts and paths reach the plug-in as bytes in the code page of the settings
// block; they become UTF-8 only where pango or a file name needs them.
#include <cstddef>
#include <string>
#include <string_view>

namespace glintwork {

// 0 stands for 1252. False when the code page is unknown.
bool CodePageToUtf8(std::string_view bytes, int codePage, std::string& utf8);

// The number of UTF-16 units that the UTF-8 text needs.
size_t Utf16Length(std::string_view utf8);

}  // namespace glintwork

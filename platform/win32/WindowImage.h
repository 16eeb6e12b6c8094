#pragma once
// A window as a picture: what it and its children show, written as a PNG
// file, for tests and for people to look at.
#include <string>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {

// Paints what waits to be painted in the window's tree, then writes the
// window's pixels (the whole window, frame included; outside a window region
// transparent). False when the window is not visible or the file cannot be
// written.
bool WriteWindowPng(HWND hwnd, const std::string& path);

}  // namespace win32
}  // namespace platform

#pragma once
// Shared pieces of the panel tests: the pump with the class library's
// pre-translation (the panels' key handling lives there), waits, keys, and
// small image files of chosen sizes (PNG bytes under any name: the loader goes
// by the content).
#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/mfc/CWnd.h"
#include "platform/win32/Input.h"

namespace panelsupport {

inline void Pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) continue;
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

inline void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Pump();
}

inline void Key(BYTE key, bool up) { ::keybd_event(key, 0, up ? DWORD(KEYEVENTF_KEYUP) : 0u, 0); }

// Pressed and released, then the queue taken (no waiting between keys).
inline void Press(BYTE key) {
    Key(key, false);
    Key(key, true);
    Pump();
}

// Lower-case letters and digits.
inline void Type(const std::string& text) {
    for (char c : text) Press(static_cast<BYTE>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
}

inline void WriteImage(const std::filesystem::path& path, int width, int height, double red = 0.8) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, red, 0.3, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.string().c_str());
    cairo_surface_destroy(surface);
}

}  // namespace panelsupport

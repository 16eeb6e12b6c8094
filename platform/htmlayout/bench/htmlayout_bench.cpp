// Speed of the HTML page engine on the largest page the editor shows: the
// skin grid filling a large skin browser (70 cells with their pictures and
// pop-ups), and the main window's page. Measures the load with the first
// paint, and a repaint after an attribute change (the goal: within 16 ms).
//
//   htmlayout_bench [--smoke] [MAIN_WINDOW_PAGE]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/View.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

// Draws a w x h picture with a white bar and returns it as the bytes of a PNG file. The seed picks
// the background, with each channel between 0 and 254, so neighbouring pictures differ: seed 1
// gives 37, 91, 53, and seed 0 gives black.
std::string Png(int w, int h, int seed) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, (seed * 37 % 255) / 255.0, (seed * 91 % 255) / 255.0, (seed * 53 % 255) / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, w / 4.0, h / 4.0, w / 2.0, h / 8.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void* c, const unsigned char* d, unsigned int n) {
            // cairo hands the file over in pieces, so each piece is appended; the string reaches
            // this captureless function through the closure pointer.
            static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// The skin grid's page for `count` skins with the skin browser's settings.
std::string GridPage(int count) {
    // By these rules a cell takes 96 + 2 * (4 + 8 + 8) = 136 px across, so ten fit in a width of
    // 1400. The .preview .image rule outranks the plain .image size by its two classes; without it
    // a pop-up's picture would sit in a 96 x 64 box.
    std::string css =
        ".image { border-style: solid; border-color: #D8DEE8; } .image[selected] { border-color: #3A7BD5; }"
        ".preview { background: #FFFFE1; border: 1px solid #767676; padding: 4px; }"
        ".caption { font-family: Tahoma; font-size: 11px; padding: 2px; }"
        ".preview .image { width: auto; height: auto; margin: 0; padding: 0; border-width: 0; }"
        "* { margin: 0px; padding: 0px; } .grid { flow: h-flow; width: 100%; border: 1px solid transparent; }"
        ".image, .image:hover, .image[selected], .image[selected]:hover { width: 96px; height: 64px; margin: 8px; "
        "padding: 4px; border-width: 8px; behavior: command; cursor: pointer; }";
    std::string page = "<html><head><title>ImageGrid</title><style type='text/css'>" + css + "</style></head><body>";
    page += "<div class='grid'>";
    // Skin 33 gives a cell with the id image33 and the background image33.png, and a pop-up with
    // the id preview33 that shows preview33.png. Pictures::Callback reads the number back out of
    // these file names, so the two must keep the same pattern.
    for (int n = 0; n < count; n++) {
        const std::string i = std::to_string(n);
        page += "<div id='image" + i + "' class='image' style='background: url(image" + i +
                ".png) center center no-repeat;' titleid='preview" + i + "'><div id='icon_favorite" + i +
                "' class='icon_favorite' style='behavior: command; cursor: pointer;'></div></div>";
        page += "<popup id='preview" + i + "' class='preview' style='flow: vertical;'><div class='caption'>Skin " + i +
                "</div><div class='image'><img src='preview" + i + ".png' /></div></popup>";
    }
    page += "</div><div id='wait' style='display: none'><div id='info'></div></div></body></html>";
    return page;
}

// The grid's pictures, made before the clock runs: the page gets them as
// the skin grid hands them over (its own decoding and scaling not counted).
struct Pictures {
    HWND hwnd = nullptr;
    std::vector<std::string> cells, previews;
    explicit Pictures(int count) {
        for (int n = 0; n < count; n++) {
            cells.push_back(Png(96, 64, n));
            previews.push_back(Png(640, 480, n));
        }
    }
    // Answers the page's requests for pictures. image33.png leads to cells[33]; preview33.png
    // fails the first pattern at its first letter and goes on to previews[33]. A name that fits
    // neither pattern, or a number past the end, gets no data but still the answer LOAD_OK.
    static LRESULT Callback(UINT, WPARAM, LPARAM lParam, LPVOID param) {
        auto* self = static_cast<Pictures*>(param);
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != HLN_LOAD_DATA) return 0;
        auto* nm = reinterpret_cast<NMHL_LOAD_DATA*>(hdr);
        const std::string uri = htmlayout::Utf16ToUtf8(nm->uri);
        int n = 0;
        const std::string* bytes = nullptr;
        if (std::sscanf(uri.c_str(), "image%d.png", &n) == 1 && n < int(self->cells.size())) bytes = &self->cells[n];
        else if (std::sscanf(uri.c_str(), "preview%d.png", &n) == 1 && n < int(self->previews.size()))
            bytes = &self->previews[n];
        if (bytes)
            HTMLayoutDataReady(self->hwnd, nm->uri, reinterpret_cast<LPCBYTE>(bytes->data()), bytes->size());
        return LOAD_OK;
    }
};

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's list alone. The list must not be empty. With seven
// loads the answer is the fourth smallest; an even count would give the upper of the two middle
// values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Result {
    double load, repaint;
};

// Loads the page afresh in each run and times the load with its first paint, then five repaints
// after toggling the attribute on the first element that matches the selector in changed. Both
// figures are medians, so one slow run hardly moves them.
Result Measure(const std::string& markup, int width, int height, const char* changed, const char* attribute,
               int runs) {
    std::vector<double> loads, repaints;
    Pictures pictures(70);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    HDC hdc = platform::win32::gdi::CreateSurfaceDC(surface);
    for (int run = 0; run < runs; run++) {
        // Host and view are new for each run, so no page state carries over. The view is declared
        // after the host and is thus destroyed before it.
        htmlayout::DetachedHost host;
        const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + run));
        htmlayout::View view(hwnd, host);
        pictures.hwnd = hwnd;
        view.SetCallback(Pictures::Callback, &pictures);
        view.SetSize(width, height);
        loads.push_back(Milliseconds([&] {
            view.LoadHtml(markup, "");
            view.Paint(hdc, view.TakeInvalid());
        }));
        // An element marked and unmarked, as the grid marks its selection and the main window its buttons.
        HELEMENT root = view.Root(), cell = nullptr;
        // Returning TRUE ends the search at the first match; with no match cell stays null and the
        // loop below does nothing.
        HTMLayoutSelectElements(
            root, changed, [](HELEMENT he, LPVOID p) { return *static_cast<HELEMENT*>(p) = he, TRUE; }, &cell);
        // Even rounds set the attribute to an empty value and odd rounds remove it, so each of the
        // five paints follows a real change.
        for (int k = 0; k < 5 && cell; k++) {
            repaints.push_back(Milliseconds([&] {
                HTMLayoutSetAttributeByName(cell, attribute, (k % 2) ? nullptr : u"");
                HTMLayoutUpdateElement(cell, FALSE);
                view.Paint(hdc, view.TakeInvalid());
            }));
        }
    }
    DeleteDC(hdc);
    cairo_surface_destroy(surface);
    return {Median(loads), repaints.empty() ? 0 : Median(repaints)};
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false;
    std::string mainPage;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--smoke")) smoke = true;
        else mainPage = argv[i];
    }
    const int runs = smoke ? 1 : 7;
    // A skin browser of about 1400 x 700: 10 columns and 7 rows of cells.
    const Result grid = Measure(GridPage(70), 1400, 700, "#image33", "selected", runs);
    std::printf("skin grid, 70 cells at 1400 x 700: load and first paint %.1f ms, repaint after an attribute "
                "change %.2f ms\n", grid.load, grid.repaint);
    if (!mainPage.empty()) {
        std::ifstream in(mainPage, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const Result main = Measure(text.str(), 1536, 864, "#button_insert", "disabled", runs);
        std::printf("main window page at 1536 x 864: load and first paint %.1f ms, repaint after an attribute "
                    "change %.2f ms\n", main.load, main.repaint);
    }
    // The grid alone decides the exit code; the main window's figures are just printed. A smoke
    // run returns 0 whatever the time.
    const bool ok = grid.repaint < 16.0;
    std::printf("repaint goal (16 ms): %s\n", ok ? "met" : "missed");
    return smoke || ok ? 0 : 1;
}

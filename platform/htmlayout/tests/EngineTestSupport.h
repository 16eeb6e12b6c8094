/*
 * Lets a test load markup, send it mouse and key input and check the outcome. Page joins a view to
 * a made-up window handle: what the page asks of its window lands in RecordingHost, and its
 * notifications land in Notifications, which lets a test's own handler answer first and then
 * attaches behaviours. Input goes straight to the view, while lookups go through the HTMLayout
 * functions. Picture paints the view once, when it is made, so a test that changes the page needs
 * a new one to see the change.
 */
#pragma once
// Pages driven without a window: a view over a recording host, drawn into a
// context over an image surface.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/htmlayout/EventHandler.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/View.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"

namespace enginetest {

// Records what the page asks of its window.
struct RecordingHost : htmlayout::ViewHost {
    struct Command {
        std::u16string id;
        HELEMENT he;
    };
    struct Link {
        DWORD action;
        std::u16string href;
    };
    std::vector<Command> commands;
    std::vector<Link> links;
    std::vector<RECT> invalidated;
    std::string cursor = "auto";
    struct Placement {
        HWND child;
        RECT rect;
        bool visible;
    };
    std::vector<Placement> placements;
    int focusRequests = 0;
    std::vector<std::string> order;  // "command <id>", "show", "hide": what happened when

    // Keeps the two behaviour messages the tests look at and answers 0 to everything. Ids and
    // links are copied as strings, but a command's element is kept as a bare handle, without
    // HTMLayout_UseElement, so it should not be relied on once the page has changed.
    LRESULT SendToWindow(UINT message, WPARAM, LPARAM lParam) override {
        if (message != WM_BEHAVIOR_NOTIFY) return 0;
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == BEHAVIOR_COMMAND_CLICK) {
            auto* nm = reinterpret_cast<NMHL_COMMAND_CLICK*>(lParam);
            commands.push_back({nm->szElementID, nm->he});
            order.push_back("command " + htmlayout::Utf16ToUtf8(nm->szElementID));
        } else if (hdr->code == BEHAVIOR_HYPERLINK) {
            auto* nm = reinterpret_cast<NMHL_HYPERLINK*>(lParam);
            links.push_back({nm->action, nm->szHREF});
        }
        return 0;
    }
    void Invalidate(const RECT& rect) override { invalidated.push_back(rect); }
    void SetCursor(const std::string& shape) override { cursor = shape; }
    void PlaceChild(HWND child, const RECT& rect, bool visible) override {
        placements.push_back({child, rect, visible});
        // Repeats in a row are folded here, though not in placements: show, show, hide leaves one
        // "show" and one "hide". A command in between starts a new entry.
        if (order.empty() || order.back() != (visible ? "show" : "hide")) order.push_back(visible ? "show" : "hide");
    }
    void TakeFocus() override { focusRequests++; }

    std::vector<std::string> CommandIds() const {
        std::vector<std::string> out;
        for (const auto& c : commands) out.push_back(htmlayout::Utf16ToUtf8(c.id));
        return out;
    }
};

// A window handle for a view without a window: only ever compared.
inline HWND FakeWindow() {
    // Steps by 0x10 before returning, so the handles run 0x10010, 0x10020 and so on, and two pages
    // in one test program don't share one.
    static std::uintptr_t next = 0x10000;
    return reinterpret_cast<HWND>(next += 0x10);
}

// The notifications a page raised, and the default answer to behaviour requests.
struct Notifications {
    std::vector<UINT> codes;
    std::vector<std::string> loadRequests;
    // Asked before the default handling. A non-zero answer is final, while 0 lets behaviours
    // attach as usual, so a handler can fill in a field of the notification and return 0.
    std::function<LRESULT(NMHDR*)> handler;

    static LRESULT Callback(UINT, WPARAM, LPARAM lParam, LPVOID param) {
        auto* self = static_cast<Notifications*>(param);
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        self->codes.push_back(hdr->code);
        if (hdr->code == HLN_LOAD_DATA)
            self->loadRequests.push_back(htmlayout::Utf16ToUtf8(reinterpret_cast<NMHL_LOAD_DATA*>(hdr)->uri));
        if (self->handler)
            if (LRESULT r = self->handler(hdr)) return r;
        if (hdr->code == HLN_ATTACH_BEHAVIOR)
            htmlayout::behavior::attach_to(reinterpret_cast<NMHL_ATTACH_BEHAVIOR*>(hdr));
        return 0;
    }
};

// A page in a view of the given size, with behaviours attached as a page
// window attaches them.
class Page {
public:
    Page(int width = 400, int height = 300) : hwnd_(FakeWindow()), view_(hwnd_, host_) {
        HTMLayoutSetCallback(hwnd_, Notifications::Callback, &notifications_);
        view_.SetSize(width, height);
    }
    bool Load(const std::string& html, const std::string& base = "") {
        std::u16string wide = htmlayout::Utf8ToUtf16(base);
        return HTMLayoutLoadHtmlEx(hwnd_, reinterpret_cast<LPCBYTE>(html.data()), static_cast<UINT>(html.size()),
                                   wide.c_str()) != FALSE;
    }
    HWND hwnd() const { return hwnd_; }
    htmlayout::View& view() { return view_; }
    RecordingHost& host() { return host_; }
    Notifications& notifications() { return notifications_; }

    HELEMENT Root() {
        HELEMENT root = nullptr;
        HTMLayoutGetRootElement(hwnd_, &root);
        return root;
    }
    // The first element matching the selector, or null.
    HELEMENT Find(const std::string& selector) {
        HELEMENT found = nullptr;
        HTMLayoutSelectElements(
            Root(), selector.c_str(), [](HELEMENT he, LPVOID p) { return *static_cast<HELEMENT*>(p) = he, TRUE; },
            &found);
        return found;
    }
    std::vector<HELEMENT> All(const std::string& selector) {
        std::vector<HELEMENT> found;
        HTMLayoutSelectElements(
            Root(), selector.c_str(),
            [](HELEMENT he, LPVOID p) { return static_cast<std::vector<HELEMENT>*>(p)->push_back(he), FALSE; },
            &found);
        return found;
    }
    // Tells a missing attribute from one that is present but empty: the first gives the word none
    // in angle brackets, the second an empty string.
    std::string Attr(HELEMENT he, const char* name) {
        LPCWSTR value = nullptr;
        HTMLayoutGetAttributeByName(he, name, &value);
        return value ? htmlayout::Utf16ToUtf8(value) : "<none>";
    }
    RECT Box(HELEMENT he) {
        RECT r{};
        HTMLayoutGetElementLocation(he, &r);
        return r;
    }
    // Centre of an element, for clicks.
    POINT Centre(HELEMENT he) {
        const RECT r = Box(he);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The view gets a point, not the element, so whatever lies at the centre of the box takes the
    // click. The move comes first so that hover and enter handling run as with a real mouse.
    void Click(HELEMENT he) {
        const POINT p = Centre(he);
        view_.MouseMove(p.x, p.y, 0, 0);
        view_.MouseDown(p.x, p.y, MAIN_MOUSE_BUTTON, 0);
        view_.MouseUp(p.x, p.y, MAIN_MOUSE_BUTTON, 0);
    }
    // Key down and key up carry the code 0, so the character event alone says what was typed. A
    // character outside the 16-bit range goes in whole, as one code point.
    void Type(const std::string& text) {
        for (char32_t c : htmlayout::Utf8ToUtf32(text)) {
            view_.Key(KEY_DOWN, 0, 0);
            view_.Key(KEY_CHAR, c, 0);
            view_.Key(KEY_UP, 0, 0);
        }
    }
    // Sends no KEY_CHAR, so Press('A') types nothing. alt takes the modifier flags, such as
    // SHIFT_KEY_PRESSED.
    void Press(UINT key, UINT alt = 0) {
        view_.Key(KEY_DOWN, key, alt);
        view_.Key(KEY_UP, key, alt);
    }

private:
    // The order matters: members are destroyed from the last up, so the view goes while its host
    // and the callback's Notifications still exist.
    RecordingHost host_;
    Notifications notifications_;
    HWND hwnd_;
    htmlayout::View view_;
};

// A white RGB surface of the view's size with the page drawn into it.
class Picture {
public:
    explicit Picture(htmlayout::View& view) : Picture(view, RECT{0, 0, view.Width(), view.Height()}) {}
    // Asks the page for the update rectangle on a surface already filled with white. The surface
    // is held to at least 1 x 1, even for a view without a size.
    Picture(htmlayout::View& view, const RECT& update) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, view.Width()), std::max(1, view.Height()));
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        hdc_ = platform::win32::gdi::CreateSurfaceDC(surface_);
        view.Paint(hdc_, update);
    }
    ~Picture() {
        DeleteDC(hdc_);
        cairo_surface_destroy(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HDC dc() const { return hdc_; }
    // The caller must keep x and y inside the surface. cairo stores a pixel as 0x00RRGGBB and a
    // COLORREF is 0x00BBGGRR, so red and blue change places: 0xFF8000 comes back as 0x0080FF. The
    // mask drops the unused top byte.
    COLORREF At(int x, int y) const {
        cairo_surface_flush(surface_);
        const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    }
    // Writes the picture under the build tree, for people to look at.
    std::string Save(const std::string& name) const {
        std::filesystem::create_directories(LINTARO_HTMLAYOUT_PNG_DIR);
        const std::string path = std::string(LINTARO_HTMLAYOUT_PNG_DIR) + "/" + name + ".png";
        cairo_surface_write_to_png(surface_, path.c_str());
        return path;
    }

private:
    cairo_surface_t* surface_;
    HDC hdc_;
};

}  // namespace enginetest

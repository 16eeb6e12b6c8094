/*
 * Gives tests a live grid in a frame window, with simulated input, an event log and access to the
 * painted pixels. SetUp builds the frame and then the control. The input helpers queue their
 * events and call Pump, so the effects, including the lines logged by hooks, are there when a
 * helper returns. The recording control also lets a test refuse a selection, answer a button or
 * supply a list box. Picture must succeed before a pixel is read, since the readers use the
 * surface it keeps.
 */
#pragma once
// A grid in a window of its own on the headless back end: hooks recorded as
// lines, injected input pumped through the class library's pre-translation,
// and pictures written and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CWnd.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/WindowImage.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

namespace gridtest {

// A position without an item gets a fixed name, so the hooks can log it without following a null
// pointer.
inline std::string NameOf(const GWCDeepIterator& row) {
    return row.GetItem() ? row.GetItem()->GetName().str() : std::string("(end)");
}

class RecordingCtrl : public GWCPropertiesCtrl {
public:
    // Lines add up over the whole test; clear it to see only what later steps cause.
    std::vector<std::string> log;

    void OnItemExpanded(GWCDeepIterator row, bool expanded) override {
        log.push_back("expanded " + NameOf(row) + (expanded ? " 1" : " 0"));
    }
    void OnItemEnabledChanged(GWCDeepIterator row, bool enabled, bool updateBound) override {
        log.push_back("enabled " + NameOf(row) + (enabled ? " 1" : " 0") + (updateBound ? " bound" : ""));
    }
    // The text is read during the call, so a line such as "changed Width=12" holds the value at
    // that moment.
    void OnPropertyChanged(GWCDeepIterator row) override {
        log.push_back("changed " + NameOf(row) + "=" + row.GetItem()->GetValue()->GetText().str());
    }
    void OnBeginEdit(GWCDeepIterator row) override { log.push_back("begin " + NameOf(row)); }
    void OnViewModeChanged() override { log.push_back("view"); }
    void OnSelectionChanged(GWCDeepIterator row) override { log.push_back("selected " + NameOf(row)); }
    // Refuses by name, so rows with the same name are refused alike; an empty veto allows every
    // row. Nothing is logged.
    bool OnSelectionChanging(GWCVisibleDeepIterator current, GWCVisibleDeepIterator candidate) override {
        return veto.empty() || NameOf(candidate) != veto;
    }
    bool OnPropertyButtonClicked(GWCDeepIterator row) override {
        log.push_back("button " + NameOf(row));
        return buttonHook ? buttonHook(row) : false;
    }
    void OnPropertyButtonBkgClicked(GWCDeepIterator row) override { log.push_back("background " + NameOf(row)); }
    GWCListBox* RequestListBox(GWCDeepIterator row) override { return listBox; }
    // The only hook here that also runs the base version. It logs first, so its line stands before
    // any that the base call brings about.
    void OnPropertyUpDown(GWCDeepIterator row, int delta) override {
        log.push_back("updown " + NameOf(row) + " " + std::to_string(delta));
        GWCPropertiesCtrl::OnPropertyUpDown(row, delta);
    }
    std::string veto;
    std::function<bool(GWCDeepIterator)> buttonHook;
    // Handed out for every row alike, and not deleted by this class.
    GWCListBox* listBox = nullptr;
};

// Takes and dispatches every waiting message as the library's loop does.
inline void Pump() {
    MSG msg;
    // The guard stops after 10000 messages, so a window that keeps posting to itself cannot hang
    // the test.
    for (int guard = 0; guard < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        // A message already handled by pre-translation must not be dispatched as well, or it would
        // act twice.
        if (AfxPreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class GridFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 300;

    // The frame comes first because the control needs it as parent, and it is brought to the
    // foreground so that key input arrives here.
    void SetUp() override {
        frame = std::make_unique<CWnd>();
        ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "Grid", WS_POPUP | WS_VISIBLE,
                                    0, 0, kWidth, kHeight, nullptr, nullptr));
        ctrl = std::make_unique<RecordingCtrl>();
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, kWidth, kHeight), frame.get(), 100));
        ::SetForegroundWindow(frame->GetSafeHwnd());
        list = ctrl->GetListWnd();
    }
    // The control goes before its parent. The last Pump takes messages still queued, so that they
    // do not reach the next test.
    void TearDown() override {
        ctrl.reset();
        frame.reset();
        Pump();
    }

    int RowHeight() const { return ctrl->GetRowHeight(); }
    // The list window's point as a screen point (the frame sits at 0, 0).
    CPoint Screen(CPoint listPoint) const {
        list->ClientToScreen(&listPoint);
        return listPoint;
    }
    // Modifiers go down before the key and come up after it in reverse order, so the key is struck
    // while they are held.
    void Key(BYTE key, bool shift = false, bool control = false) {
        if (shift)
            ::keybd_event(VK_SHIFT, 0, 0, 0);
        if (control)
            ::keybd_event(VK_CONTROL, 0, 0, 0);
        ::keybd_event(key, 0, 0, 0);
        ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
        if (control)
            ::keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        if (shift)
            ::keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
        Pump();
    }
    // Meant for letters, digits, spaces and full stops. Key codes of letters equal the capitals,
    // so "a" is sent as the code of "A" without shift, and "A" as the same code with shift. Digits
    // and the space have key codes equal to their characters.
    void Type(const std::string& text) {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            const BYTE vk = c >= 'a' && c <= 'z' ? static_cast<BYTE>(c - 'a' + 'A')
                            : c == '.'           ? static_cast<BYTE>(VK_OEM_PERIOD)
                                                 : static_cast<BYTE>(c);
            Key(vk, upper);
        }
    }
    // The pointer is moved first, because the button events carry no position of their own and act
    // where it stands.
    void Click(CPoint listPoint, bool doubleClick = false, UINT modifiers = 0) {
        const CPoint at = Screen(listPoint);
        ::SetCursorPos(at.x, at.y);
        ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        if (modifiers & MK_SHIFT)
            ::keybd_event(VK_SHIFT, 0, 0, 0);
        if (modifiers & MK_CONTROL)
            ::keybd_event(VK_CONTROL, 0, 0, 0);
        // Both presses of a double click are queued before Pump runs, with no delay between them.
        for (int i = 0; i < (doubleClick ? 2 : 1); ++i) {
            ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
            ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        }
        if (modifiers & MK_CONTROL)
            ::keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        if (modifiers & MK_SHIFT)
            ::keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
        Pump();
    }
    // A click at a point of the screen, on whatever window lies there.
    void ClickScreen(CPoint at, bool press = true, bool release = true) {
        ::SetCursorPos(at.x, at.y);
        ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        // Press and release can come from separate calls, so a test can drag by pressing at one
        // point and releasing at another.
        if (press)
            ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        if (release)
            ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        Pump();
    }
    std::string Log() const {
        std::string out;
        for (const std::string& line : ctrl->log)
            out += (out.empty() ? "" : "; ") + line;
        return out;
    }
    // The middle of row `index` (0 = the top line of the list) at x.
    CPoint RowPoint(int index, int x) const { return CPoint(x, index * RowHeight() + RowHeight() / 2); }

    std::string Selected() const { return NameOf(ctrl->GetSelection()); }

    // Writes the control's picture and keeps it for Pixel.
    void Picture(const std::string& name) {
        const std::filesystem::path folder = LINTARO_GRID_PNG_DIR;
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        // A failed assertion returns from this method only: the test goes on, and the earlier
        // picture stays in place.
        ASSERT_TRUE(platform::win32::WriteWindowPng(ctrl->GetSafeHwnd(), path));
        if (picture)
            cairo_surface_destroy(picture);
        picture = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    }
    // A pixel of the last picture, in control coordinates.
    COLORREF Pixel(int x, int y) const {
        // The stride may include padding, so rows are found by it and not by the width. Cairo
        // stores a pixel as a native 32-bit integer with red in bits 16 to 23, so 0x00FF8000 gives
        // RGB(255, 128, 0). There is no bounds check; the point must lie inside the picture.
        const unsigned char* data = cairo_image_surface_get_data(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        const auto argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
    // The darkest red channel in a rectangle of the last picture.
    int Darkest(const CRect& r) const {
        // The right and bottom edges are excluded, and an empty rectangle gives 255. Dark text on
        // a light ground pulls the result down, which shows that something was drawn.
        int darkest = 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                darkest = std::min<int>(darkest, GetRValue(Pixel(x, y)));
        return darkest;
    }
    // Runs after TearDown, so the last picture stays readable until the fixture itself goes.
    ~GridFixture() override {
        if (picture)
            cairo_surface_destroy(picture);
    }

    // Members are destroyed in reverse order, so the control goes before the frame even if
    // TearDown did not reset them.
    std::unique_ptr<CWnd> frame;
    std::unique_ptr<RecordingCtrl> ctrl;
    GWCPropertyListWnd* list = nullptr;
    cairo_surface_t* picture = nullptr;
};

}  // namespace gridtest

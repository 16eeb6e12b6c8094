#pragma once
// The display back end on GTK 3: each top-level window of the display's
// thread is a GTK window that shows the window's surface; the display's
// events become the window system's input; the display thread sleeps in
// GTK's main context. Threads other than the display's, and windows made
// wholly off the screen, stay headless.
#include <gtk/gtk.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/win32/Backend.h"
#include "platform/win32/gtk/GtkAnswerer.h"

namespace platform {
namespace win32 {
namespace gtk {

class GtkBackend : public Backend {
public:
    explicit GtkBackend(DisplayHost& host);
    ~GtkBackend() override;

    // Opens the display from the calling thread, which becomes the display's.
    bool Open(std::string& error);

    const char* Name() const override { return "gtk"; }
    std::unique_ptr<Waiter> MakeWaiter() override;
    Answerer& DefaultAnswerer() override { return answerer_; }

    void TopLevelCreated(HWND hwnd, const RECT& screenRect) override;
    void TopLevelChanged(HWND hwnd, const RECT& screenRect, bool visible) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, cairo_surface_t* surface, const RECT& dirty) override;

    void SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    void EmptyClipboardText() override;

    void TopLevelShaped(HWND hwnd, const std::vector<RECT>* shape) override;
    bool BeginMoveDrag(HWND hwnd) override;
    void CursorShown(WORD shape) override;
    bool ScreenArea(RECT& screen, RECT& workArea) override;

    bool OnDisplayThread() const { return std::this_thread::get_id() == thread_; }
    DisplayHost& Host() { return host_; }
    // The GTK window that shows a window or its top-level ancestor's owner
    // chain, for dialogs to stand above; null when none is shown.
    GtkWindow* WindowFor(HWND hwnd);

private:
    struct Shown;
    Shown* Find(HWND hwnd);
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data);
    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data);
    static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data);
    static gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data);
    void Mouse(Shown& shown, DWORD flags, double x, double y, GdkModifierType state, DWORD data = 0);
    void Describe(Shown& shown);

    DisplayHost& host_;
    GtkAnswerer answerer_;
    std::thread::id thread_;
    std::map<HWND, std::unique_ptr<Shown>> shown_;  // display thread only
    // The last press, which a window-manager drag starts from.
    guint lastButton_ = 0;
    gint lastRootX_ = 0;
    gint lastRootY_ = 0;
    guint32 lastTime_ = 0;
    bool leftDown_ = false;
    Shown* pointerIn_ = nullptr;
    WORD cursorShape_ = 0;
    std::set<guint16> packetKeys_;  // keys whose press went out as a character
};

}  // namespace gtk
}  // namespace win32
}  // namespace platform

/*
 * Shows top-level windows as undecorated GTK windows and reports what the user does with them to
 * the display host. A window created on the display thread and within the screen gets a Shown,
 * held in shown_, whose address is the data of its signal handlers. Pixels go from Present, which
 * keeps the surface and marks the dirty part, to OnDraw, which paints it; input goes from the
 * signal handlers to the host. Creating, changing, presenting or destroying a window that has no
 * Shown is left to the host's fallback. Open has to succeed first, as it initialises GTK and
 * records the display thread.
 */
#include "platform/win32/gtk/GtkBackend.h"

#include <poll.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/win32/Input.h"
#include "platform/win32/Window.h"
#include "platform/win32/gtk/GtkKeys.h"

namespace platform {
namespace win32 {
namespace gtk {
namespace {

// The display thread sleeps in GTK's main context, so that the display's
// events are handled while the queue is empty; posts and timers of other
// threads wake it through the context.
class GtkWaiter : public Waiter {
public:
    // The default context is the one GTK delivers the display's events in, so running it also runs
    // the signal handlers below.
    GtkWaiter() : context_(g_main_context_default()) {}

    // The flag is set before the context is woken, so the waiting thread finds it when its
    // iteration returns. If nobody is waiting the flag stays set and the next Wait returns at
    // once; several wakes before that count as one.
    void Wake() override {
        woken_.store(true);
        g_main_context_wakeup(context_);
    }

    // Returns kWoken, the index of a ready descriptor or kTimedOut, tested in that order on every
    // pass. A negative timeout waits without limit; a timeout of 0 makes the tests once and
    // returns without running the context.
    int Wait(const int* fds, std::size_t count, int timeoutMs) override {
        // The context keeps the addresses of these records, so the vector gets its full size here
        // and must not grow while they are registered.
        std::vector<GPollFD> polled(count);
        for (std::size_t i = 0; i < count; ++i) {
            polled[i] = GPollFD{fds[i], static_cast<gushort>(G_IO_IN | G_IO_HUP | G_IO_ERR), 0};
            g_main_context_add_poll(context_, &polled[i], G_PRIORITY_DEFAULT);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        int result = kTimedOut;
        for (;;) {
            // The exchange reads and clears in one step, so a Wake coming right after it is not
            // lost: it sets the flag again for the next pass.
            if (woken_.exchange(false)) {
                result = kWoken;
                break;
            }
            const int ready = Readable(fds, count);
            if (ready >= 0) {
                result = ready;
                break;
            }
            GSource* timer = nullptr;
            if (timeoutMs >= 0) {
                // Worked out anew on each pass, because display events can end an iteration long
                // before the deadline. The cast drops fractions, so less than a whole millisecond
                // left counts as timed out.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now()).count();
                if (left <= 0)
                    break;
                // Without a timer of its own the blocking iteration could sleep past the deadline.
                // The callback has nothing to do; firing is enough to end the iteration.
                timer = g_timeout_source_new(static_cast<guint>(left));
                g_source_set_callback(timer, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
                g_source_attach(timer, context_);
            }
            // Returns after any dispatched event, not just those waited for, hence the loop around
            // it.
            g_main_context_iteration(context_, TRUE);
            if (timer != nullptr) {
                // An early event leaves the timer attached, so it is destroyed on each pass; the
                // unref then gives up the reference from its creation.
                g_source_destroy(timer);
                g_source_unref(timer);
            }
        }
        // Every way out of the loop comes through here, since the context must not keep pointers
        // into a vector about to go.
        for (GPollFD& fd : polled)
            g_main_context_remove_poll(context_, &fd);
        return result;
    }

private:
    // Asks without blocking, one descriptor at a time, so the lowest index wins when several are
    // ready.
    static int Readable(const int* fds, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            pollfd p{fds[i], POLLIN, 0};
            // poll reports hang-ups and errors without being asked, so a closed descriptor counts
            // as ready as well.
            if (::poll(&p, 1, 0) > 0 && p.revents != 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    GMainContext* context_;
    std::atomic<bool> woken_{false};
};

bool OffScreen(const RECT& r, const RECT& screen) {
    // A window made without a size yet (a drop-down list placed when it
    // opens) counts by where it starts.
    if (r.right <= r.left || r.bottom <= r.top)
        return r.left < screen.left || r.top < screen.top || r.left >= screen.right || r.top >= screen.bottom;
    // Right and bottom are exclusive: on a screen starting at 0, a window from -300 to 0 is off
    // it, and one from -300 to 1 still shows a column.
    return r.right <= screen.left || r.bottom <= screen.top || r.left >= screen.right || r.top >= screen.bottom;
}

// GTK wants sizes above 0, so a window without a size yet becomes 1 by 1.
void Resize(GtkWindow* window, const RECT& r) {
    gtk_window_resize(window, std::max(1, static_cast<int>(r.right - r.left)), std::max(1, static_cast<int>(r.bottom - r.top)));
}

// The results are the CSS cursor names that gdk_cursor_new_from_name takes; a shape not listed
// gets the plain "default".
const char* CursorName(WORD shape) {
    switch (shape) {
    case 32513: return "text";
    case 32514: return "wait";
    case 32515: return "crosshair";
    case 32516: return "n-resize";
    case 32642: return "nwse-resize";
    case 32643: return "nesw-resize";
    case 32644: return "ew-resize";
    case 32645: return "ns-resize";
    case 32646: return "move";
    case 32648: return "not-allowed";
    case 32649: return "pointer";
    case 32650: return "progress";
    case 32651: return "help";
    default: return "default";
    }
}

}  // namespace

// What the display holds for one window. rect is its last known place in screen coordinates,
// against which moves from either side are compared. window and surface each carry a reference of
// their own, given up in TopLevelDestroyed.
struct GtkBackend::Shown {
    GtkBackend* backend = nullptr;
    HWND hwnd = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    cairo_surface_t* surface = nullptr;
    RECT rect{};
    bool visible = false;
};

GtkBackend::GtkBackend(DisplayHost& host) : host_(host), answerer_(*this) {}

// Gives back the surface references taken in Present for windows still in the map.
GtkBackend::~GtkBackend() {
    for (auto& entry : shown_) {
        if (entry.second->surface != nullptr)
            cairo_surface_destroy(entry.second->surface);
    }
}

// gtk_init_check reports a missing display by its result, where gtk_init would end the program.
bool GtkBackend::Open(std::string& error) {
    if (!gtk_init_check(nullptr, nullptr)) {
        error = "cannot open the display";
        return false;
    }
    // The calling thread becomes the display thread, so Open belongs on the thread that will wait
    // and handle the events.
    thread_ = std::this_thread::get_id();
    return true;
}

// The default context is for the display thread to run; a waiter for another thread comes from the
// fallback.
std::unique_ptr<Waiter> GtkBackend::MakeWaiter() {
    if (!OnDisplayThread())
        return host_.Fallback().MakeWaiter();
    return std::make_unique<GtkWaiter>();
}

// Null means either that the window is not on the display or that the caller is on another thread.
// The map is therefore read only on the display thread, without a lock.
GtkBackend::Shown* GtkBackend::Find(HWND hwnd) {
    if (!OnDisplayThread())
        return nullptr;
    auto it = shown_.find(hwnd);
    return it == shown_.end() ? nullptr : it->second.get();
}

// Finds the GTK parent for a dialog. A control inside an undisplayed dialog whose owner is
// displayed goes from the control to its root, from the root to the owner, and finds the window
// there. Null leaves the dialog without a parent.
GtkWindow* GtkBackend::WindowFor(HWND hwnd) {
    HWND at = hwnd;
    // The limit of 64 steps ends the walk even if the owners form a circle.
    for (int step = 0; at != nullptr && step < 64; ++step) {
        DisplayHost::TopLevel info;
        if (!host_.Describe(at, info))
            break;
        if (Shown* shown = Find(info.root))
            return GTK_WINDOW(shown->window);
        at = info.root != at ? info.root : info.owner;
    }
    return nullptr;
}

// On failure both rectangles are left as they were.
bool GtkBackend::ScreenArea(RECT& screen, RECT& workArea) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return false;
    // Not every display names a primary monitor; the first one stands in.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return false;
    GdkRectangle geometry;
    GdkRectangle work;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work);
    // GDK gives a size where RECT wants an exclusive edge: 1920 wide at x 0 ends at 1920.
    screen = {geometry.x, geometry.y, geometry.x + geometry.width, geometry.y + geometry.height};
    workArea = {work.x, work.y, work.x + work.width, work.y + work.height};
    return true;
}

// Builds the GTK window, still hidden; TopLevelChanged shows it later. Where a window lives is
// settled here: one given to the fallback gets no Shown, so later calls about it go there too. The
// order of the tests matters, as ScreenArea is for the display thread and fills the rectangle
// OffScreen reads.
void GtkBackend::TopLevelCreated(HWND hwnd, const RECT& screenRect) {
    RECT screen{};
    RECT work{};
    // Off-screen hosts (content drawn for snapshots) never reach the display.
    if (!OnDisplayThread() || !ScreenArea(screen, work) || OffScreen(screenRect, screen)) {
        host_.Fallback().TopLevelCreated(hwnd, screenRect);
        return;
    }
    DisplayHost::TopLevel info;
    if (!host_.Describe(hwnd, info))
        return;
    auto shown = std::make_unique<Shown>();
    shown->backend = this;
    shown->hwnd = hwnd;
    shown->rect = screenRect;
    shown->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // A reference of our own keeps the pointer valid whatever GTK does with the window, until
    // TopLevelDestroyed.
    g_object_ref_sink(shown->window);
    GtkWindow* window = GTK_WINDOW(shown->window);
    // The window system draws every frame itself, the classic caption included.
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, TRUE);
    if (info.exStyle & WS_EX_TOOLWINDOW) {
        gtk_window_set_skip_taskbar_hint(window, TRUE);
        gtk_window_set_skip_pager_hint(window, TRUE);
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    }
    // "#32768" is the class of Win32 menus. Coming after the tool window test, its hint replaces
    // the utility one, and the menu does not take the focus from the window it belongs to.
    if (info.className == "#32768") {
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
        gtk_window_set_accept_focus(window, FALSE);
    }
    if (info.exStyle & WS_EX_NOACTIVATE) {
        gtk_window_set_accept_focus(window, FALSE);
        gtk_window_set_focus_on_map(window, FALSE);
    }
    shown->area = gtk_drawing_area_new();
    // A drawing area gets no pointer events unless they are asked for.
    gtk_widget_add_events(shown->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                           GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    // Keys and focus are taken at the window, because the drawing area does not accept the focus.
    gtk_widget_add_events(shown->window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                             GDK_STRUCTURE_MASK);
    gtk_container_add(GTK_CONTAINER(shown->window), shown->area);
    // The object stays where it is when its unique_ptr moves into the map, so the handlers can
    // hold this address.
    Shown* raw = shown.get();
    g_signal_connect(shown->area, "draw", G_CALLBACK(OnDraw), raw);
    g_signal_connect(shown->area, "button-press-event", G_CALLBACK(OnButton), raw);
    g_signal_connect(shown->area, "button-release-event", G_CALLBACK(OnButton), raw);
    g_signal_connect(shown->area, "motion-notify-event", G_CALLBACK(OnMotion), raw);
    g_signal_connect(shown->area, "scroll-event", G_CALLBACK(OnScroll), raw);
    g_signal_connect(shown->area, "enter-notify-event", G_CALLBACK(OnCrossing), raw);
    g_signal_connect(shown->area, "leave-notify-event", G_CALLBACK(OnCrossing), raw);
    g_signal_connect(shown->window, "key-press-event", G_CALLBACK(OnKey), raw);
    g_signal_connect(shown->window, "key-release-event", G_CALLBACK(OnKey), raw);
    g_signal_connect(shown->window, "focus-in-event", G_CALLBACK(OnFocusIn), raw);
    g_signal_connect(shown->window, "focus-out-event", G_CALLBACK(OnFocusOut), raw);
    g_signal_connect(shown->window, "delete-event", G_CALLBACK(OnDelete), raw);
    g_signal_connect(shown->window, "configure-event", G_CALLBACK(OnConfigure), raw);
    gtk_window_move(window, screenRect.left, screenRect.top);
    Resize(window, screenRect);
    shown_[hwnd] = std::move(shown);
    Describe(*raw);
}

// Copies title, topmost state and owner from the host to GTK. It runs at creation and at every
// change, so each setting is also written when it is off, which clears an earlier one.
void GtkBackend::Describe(Shown& shown) {
    DisplayHost::TopLevel info;
    if (!host_.Describe(shown.hwnd, info))
        return;
    GtkWindow* window = GTK_WINDOW(shown.window);
    gtk_window_set_title(window, info.title.c_str());
    gtk_window_set_keep_above(window, (info.exStyle & WS_EX_TOPMOST) ? TRUE : FALSE);
    // Owned windows stay above their owner.
    Shown* owner = info.owner != nullptr ? Find(info.owner) : nullptr;
    // An owner that is not on the display counts as none.
    gtk_window_set_transient_for(window, owner != nullptr ? GTK_WINDOW(owner->window) : nullptr);
}

// Moves and sizes the window before showing it, so it appears in its place.
void GtkBackend::TopLevelChanged(HWND hwnd, const RECT& screenRect, bool visible) {
    Shown* shown = Find(hwnd);
    if (shown == nullptr) {
        host_.Fallback().TopLevelChanged(hwnd, screenRect, visible);
        return;
    }
    Describe(*shown);
    GtkWindow* window = GTK_WINDOW(shown->window);
    // A reference to the stored rectangle, not a copy: both comparisons have to be done before the
    // rectangle is replaced.
    const RECT& was = shown->rect;
    if (screenRect.left != was.left || screenRect.top != was.top)
        gtk_window_move(window, screenRect.left, screenRect.top);
    if (screenRect.right - screenRect.left != was.right - was.left ||
        screenRect.bottom - screenRect.top != was.bottom - was.top)
        Resize(window, screenRect);
    shown->rect = screenRect;
    // show_all is needed because the drawing area was never shown by itself. Comparing with the
    // stored state avoids repeated show and hide calls.
    if (visible && !shown->visible)
        gtk_widget_show_all(shown->window);
    else if (!visible && shown->visible)
        gtk_widget_hide(shown->window);
    shown->visible = visible;
}

void GtkBackend::TopLevelDestroyed(HWND hwnd) {
    Shown* shown = Find(hwnd);
    if (shown == nullptr) {
        host_.Fallback().TopLevelDestroyed(hwnd);
        return;
    }
    // CursorShown follows this pointer, so it must not outlast the window.
    if (pointerIn_ == shown)
        pointerIn_ = nullptr;
    auto entry = shown_.find(hwnd);
    // Taken out of the map but kept alive to the end of the function, because destroying the
    // window can still run handlers that hold its address.
    std::unique_ptr<Shown> gone = std::move(entry->second);
    shown_.erase(entry);
    gtk_widget_destroy(gone->window);
    g_object_unref(gone->window);
    if (gone->surface != nullptr)
        cairo_surface_destroy(gone->surface);
}

// Keeps the surface by reference and copies no pixels, so a later draw shows what the surface
// holds by then.
void GtkBackend::Present(HWND hwnd, cairo_surface_t* surface, const RECT& dirty) {
    Shown* shown = Find(hwnd);
    if (shown == nullptr) {
        host_.Fallback().Present(hwnd, surface, dirty);
        return;
    }
    if (shown->surface != surface) {
        // The new surface is referenced before the old one is let go. The same surface presented
        // again needs neither.
        cairo_surface_reference(surface);
        if (shown->surface != nullptr)
            cairo_surface_destroy(shown->surface);
        shown->surface = surface;
    }
    // GTK draws later, from the main loop, and may join several dirty parts into one draw.
    gtk_widget_queue_draw_area(shown->area, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
}

void GtkBackend::TopLevelShaped(HWND hwnd, const std::vector<RECT>* shape) {
    Shown* shown = Find(hwnd);
    if (shown == nullptr)
        return;
    // A null shape takes the shape away and makes the window a full rectangle again. An empty list
    // is different: it gives an empty region.
    if (shape == nullptr) {
        gtk_widget_shape_combine_region(shown->window, nullptr);
        return;
    }
    cairo_region_t* region = cairo_region_create();
    for (const RECT& rect : *shape) {
        const cairo_rectangle_int_t part{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        cairo_region_union_rectangle(region, &part);
    }
    // GTK keeps a copy of its own.
    gtk_widget_shape_combine_region(shown->window, region);
    cairo_region_destroy(region);
}

// Hands the move to the window manager, which needs the button, root position and time of the
// press that began it. They come from the last press in OnButton; before the first press there is
// nothing to hand over and the answer is false.
bool GtkBackend::BeginMoveDrag(HWND hwnd) {
    Shown* shown = Find(hwnd);
    if (shown == nullptr || lastButton_ == 0)
        return false;
    gtk_window_begin_move_drag(GTK_WINDOW(shown->window), static_cast<gint>(lastButton_), lastRootX_, lastRootY_,
                               lastTime_);
    return true;
}

void GtkBackend::CursorShown(WORD shape) {
    if (!OnDisplayThread() || shape == cursorShape_)
        return;
    // Remembered even with the pointer outside our windows; OnCrossing applies it on the next
    // entry.
    cursorShape_ = shape;
    if (pointerIn_ == nullptr)
        return;
    // There is no GdkWindow until the area is realized.
    GdkWindow* gdk = gtk_widget_get_window(pointerIn_->area);
    if (gdk == nullptr)
        return;
    // A theme may lack the name and give null, which makes the window use its parent's cursor.
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk), CursorName(shape));
    gdk_window_set_cursor(gdk, cursor);
    if (cursor != nullptr)
        g_object_unref(cursor);
}

// GTK has already clipped cr to the part to be redrawn, so painting everything costs no more than
// that part.
gboolean GtkBackend::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    if (shown->surface == nullptr) {
        cairo_set_source_rgb(cr, 0.83, 0.82, 0.78);  // the classic face until the first paint
    } else {
        cairo_set_source_surface(cr, shown->surface, 0, 0);
    }
    cairo_paint(cr);
    return TRUE;
}

// Turns a position in the drawing area into screen coordinates and passes the event on, sending a
// missed release of the left button first.
void GtkBackend::Mouse(Shown& shown, DWORD flags, double x, double y, GdkModifierType state, DWORD data) {
    // A button let go while the window manager held the mouse (a move drag)
    // is let go here too.
    if (leftDown_ && !(state & GDK_BUTTON1_MASK) && !(flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP))) {
        // Press events are exempt above because their state describes the moment before the press,
        // so button 1 is not in it yet. The flag is cleared before the call so that the release is
        // sent once.
        leftDown_ = false;
        host_.Mouse(MOUSEEVENTF_LEFTUP, POINT{shown.rect.left + static_cast<LONG>(std::floor(x)),
                                              shown.rect.top + static_cast<LONG>(std::floor(y))}, 0);
    }
    // With the window at 100, an x of 12.7 gives 112. While a button is held x can go below 0, and
    // floor takes -0.5 to 99, where a plain cast would give 100.
    const POINT point{shown.rect.left + static_cast<LONG>(std::floor(x)), shown.rect.top + static_cast<LONG>(std::floor(y))};
    host_.Mouse(flags, point, data);
}

gboolean GtkBackend::OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    GtkBackend& self = *shown->backend;
    // Double clicks are the window system's to find, from the single presses.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    const bool down = event->type == GDK_BUTTON_PRESS;
    DWORD flags = 0;
    switch (event->button) {
    case 1: flags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
    case 2: flags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
    case 3: flags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
    // Further buttons, such as back and forward, are swallowed.
    default: return TRUE;
    }
    // Stored before the host hears of the press, since BeginMoveDrag may be called while the press
    // is being handled.
    if (down) {
        self.lastButton_ = event->button;
        self.lastRootX_ = static_cast<gint>(event->x_root);
        self.lastRootY_ = static_cast<gint>(event->y_root);
        self.lastTime_ = event->time;
    }
    // Set before Mouse runs, so on a release the check there finds the button already up and sends
    // no second release.
    if (event->button == 1)
        self.leftDown_ = down;
    self.Mouse(*shown, flags, event->x, event->y, static_cast<GdkModifierType>(event->state));
    return TRUE;
}

gboolean GtkBackend::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    shown->backend->Mouse(*shown, MOUSEEVENTF_MOVE, event->x, event->y, static_cast<GdkModifierType>(event->state));
    return TRUE;
}

// Keeps track of the window under the pointer. The leave counts only if that window is still the
// current one, as the next window's enter may already have come.
gboolean GtkBackend::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    GtkBackend& self = *shown->backend;
    if (event->type == GDK_ENTER_NOTIFY) {
        self.pointerIn_ = shown;
        const WORD shape = self.cursorShape_;
        // CursorShown skips a shape equal to the stored one, so the stored one is made different
        // first. Otherwise the window just entered would keep its old cursor.
        self.cursorShape_ = 0xFFFF;
        self.CursorShown(shape);
    } else if (self.pointerIn_ == shown) {
        self.pointerIn_ = nullptr;
    }
    return FALSE;
}

gboolean GtkBackend::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    int delta = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP: delta = WHEEL_DELTA; break;
    case GDK_SCROLL_DOWN: delta = -WHEEL_DELTA; break;
    // GDK counts downwards as positive and Win32 upwards, hence the minus: a delta_y of 0.5 gives
    // -60, half a notch. Steps that round to 0 are not sent.
    case GDK_SCROLL_SMOOTH: delta = static_cast<int>(std::lround(-event->delta_y * WHEEL_DELTA)); break;
    default: return TRUE;
    }
    // A negative delta goes through DWORD as two's complement: -120 travels as 0xFFFFFF88.
    if (delta != 0)
        shown->backend->Mouse(*shown, MOUSEEVENTF_WHEEL, event->x, event->y,
                              static_cast<GdkModifierType>(event->state), static_cast<DWORD>(delta));
    return TRUE;
}

// Sends a key either as a virtual key with its scan code or, as a packet, as the character it
// types.
gboolean GtkBackend::OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    GtkBackend& self = *shown->backend;
    const bool up = event->type == GDK_KEY_RELEASE;
    const WORD vk = VirtualKeyOf(event->keyval);
    const gunichar typed = gdk_keyval_to_unicode(event->keyval);
    // With Ctrl or Alt held, a key that has a virtual key goes as that key, so shortcuts reach the
    // program as keys and not as text.
    const bool command = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
    bool packet;
    if (up) {
        // A release follows its press by hardware code. Testing the character again could decide
        // otherwise, as Shift or Ctrl may have been let go in between.
        packet = self.packetKeys_.erase(event->hardware_keycode) != 0;
    } else {
        // Text the US key would not type the same way comes as the character.
        packet = typed >= 0x20 && typed != 0x7F &&
                 (vk == 0 || (!command && static_cast<gunichar>(self.host_.CharacterOfKey(vk)) != typed));
        if (packet)
            self.packetKeys_.insert(event->hardware_keycode);
    }
    if (packet) {
        // UTF-16 units, a pair beyond the basic plane.
        std::vector<WORD> units;
        // U+1F600 less 0x10000 is 0xF600: the upper ten bits give 0xD83D and the lower ten 0xDE00.
        if (typed >= 0x10000) {
            units.push_back(static_cast<WORD>(0xD800 + ((typed - 0x10000) >> 10)));
            units.push_back(static_cast<WORD>(0xDC00 + ((typed - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<WORD>(typed));
        }
        // As with SendInput, a character goes with virtual key 0 and its UTF-16 unit in the place
        // of the scan code.
        for (WORD unit : units)
            self.host_.Key(0, unit, KEYEVENTF_UNICODE | (up ? DWORD{KEYEVENTF_KEYUP} : DWORD{0}));
        return TRUE;
    }
    if (vk == 0)
        return TRUE;
    // The scan code comes from the physical key and not from its symbol, so it does not change
    // with the keyboard layout.
    const ScanCode scan = ScanCodeOf(event->hardware_keycode);
    const DWORD flags = (scan.extended ? DWORD{KEYEVENTF_EXTENDEDKEY} : DWORD{0}) |
                        (up ? DWORD{KEYEVENTF_KEYUP} : DWORD{0});
    self.host_.Key(vk, scan.code, flags);
    return TRUE;
}

// Returning FALSE lets GTK's own handler run too, which keeps up the active state that OnFocusOut
// asks for.
gboolean GtkBackend::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    shown->backend->host_.Activated(shown->hwnd);
    return FALSE;
}

gboolean GtkBackend::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
    // Focus moving between our own windows comes back at once: only when
    // none of them has it after the display settles has the program lost it.
    Shown* shown = static_cast<Shown*>(data);
    // The idle callback gets the backend and not the Shown, since the window that lost the focus
    // may be destroyed before it runs.
    g_idle_add(
        [](gpointer self) -> gboolean {
            auto* backend = static_cast<GtkBackend*>(self);
            for (const auto& entry : backend->shown_) {
                if (gtk_window_is_active(GTK_WINDOW(entry.second->window)))
                    return G_SOURCE_REMOVE;
            }
            backend->host_.Activated(nullptr);
            return G_SOURCE_REMOVE;
        },
        shown->backend);
    return FALSE;
}

// TRUE stops GTK from destroying the window by itself, which would leave a dead widget in shown_.
gboolean GtkBackend::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    shown->backend->host_.CloseRequested(shown->hwnd);
    return TRUE;  // the window system decides whether it goes
}

gboolean GtkBackend::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    Shown* shown = static_cast<Shown*>(data);
    const RECT now{event->x, event->y, event->x + event->width, event->y + event->height};
    const RECT& was = shown->rect;
    // Moves made by TopLevelChanged come back here with the rectangle already stored, and end at
    // this test.
    if (now.left == was.left && now.top == was.top && now.right == was.right && now.bottom == was.bottom)
        return FALSE;
    // The window manager placed it elsewhere: the window follows.
    shown->rect = now;
    // The new rectangle is stored before the host is told, so if the host answers with
    // TopLevelChanged for the same place, nothing is moved again.
    shown->backend->host_.Moved(shown->hwnd, now);
    return FALSE;
}

// Host text is converted first, and the length passed to GTK is that of the UTF-8 form, which can
// be longer.
void GtkBackend::SetClipboardText(const std::string& text) {
    if (!OnDisplayThread())
        return host_.Fallback().SetClipboardText(text);
    const std::string utf8 = host_.ToUtf8(text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(), static_cast<gint>(utf8.size()));
    // Asks a clipboard manager, if there is one, to keep the text after the program ends.
    gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

// Returns false and leaves text alone when the clipboard offers no text.
bool GtkBackend::GetClipboardText(std::string& text) {
    if (!OnDisplayThread())
        return host_.Fallback().GetClipboardText(text);
    // Runs the main loop while the owner of the clipboard replies, so other handlers of this
    // backend can run before it returns.
    gchar* utf8 = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (utf8 == nullptr)
        return false;
    text = host_.FromUtf8(utf8);
    g_free(utf8);
    return true;
}

void GtkBackend::EmptyClipboardText() {
    if (!OnDisplayThread())
        return host_.Fallback().EmptyClipboardText();
    gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

}  // namespace gtk
}  // namespace win32
}  // namespace platform

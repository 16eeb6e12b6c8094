/* Records message orders: creation and destruction, focus, capture, ShowWindow, SetWindowPos, WM_CLOSE,
   timers, PeekMessage filters and registered message numbers. */
#include "probe_common.h"

#include <string.h>

/* Both classes must be registered before the first make_window call, which main takes care of. The
   scenarios built on them share one rhythm: log_action names a step, the Win32 call runs, pump
   lets the resulting messages reach the windows, and a log_note row records the state. Skipping
   the pump between two steps would let messages from the first appear under the second. */
#define TOP "ProbeTop"
#define CHILD "ProbeChild"
/* WS_CLIPCHILDREN keeps the parent's painting out of the area covered by its children. */
#define OVERLAPPED (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN)

/* Writes one state row after an action. The argument is the window the call handed back; callers
   pass NULL when the call gives no window, as with SetForegroundWindow, so that column means
   something only after SetFocus, SetCapture or SetActiveWindow. Call it after pump, or the row may
   describe a state that is still changing. */
static void note_focus(HWND returned) {
    log_note("returned=%s focus=%s active=%s foreground=%s capture=%s", window_name(returned),
             window_name(GetFocus()), window_name(GetActiveWindow()), window_name(GetForegroundWindow()),
             window_name(GetCapture()));
}

/* GetWindowRect answers in screen coordinates as left, top, right, bottom, so a 400x300 window at
   (100,100) reads (100,100,500,400). GetClientRect always starts at (0,0), which is why the client
   origin has to be converted to the screen separately to show how thick the frame is. */
static void note_rects(HWND hwnd) {
    RECT w, c;
    GetWindowRect(hwnd, &w);
    GetClientRect(hwnd, &c);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    log_note("%s window=(%ld,%ld,%ld,%ld) client=(%ld,%ld,%ld,%ld) client-origin=(%ld,%ld) visible=%d",
             window_name(hwnd), w.left, w.top, w.right, w.bottom, c.left, c.top, c.right, c.bottom, origin.x,
             origin.y, IsWindowVisible(hwnd) != 0);
}

/* The action row is written before SetFocus because focus messages are sent while that call is
   still running; logging afterwards would place them under the preceding step. SetFocus returns
   the window that had the focus before, or NULL if there was none or the call failed. */
static void set_focus_step(const char* text, HWND target) {
    log_action("%s", text);
    HWND previous = SetFocus(target);
    pump();
    note_focus(previous);
}

/* Same order as set_focus_step, with SetCapture returning the window that held the mouse before.
   Passing the same target twice therefore shows that window as its own predecessor. */
static void set_capture_step(const char* text, HWND target) {
    log_action("%s", text);
    HWND previous = SetCapture(target);
    pump();
    note_focus(previous);
}

/* Runs three independent cases that reuse the same handle variables. Each case destroys only its
   top-level window at the end and relies on the system to take the children or the owned pop-up
   with it. */
static void create_destroy(void) {
    log_open("msg_create_destroy.tsv",
             "Creation and destruction of a top-level window with two child windows.\n"
             "parent: WS_OVERLAPPEDWINDOW|WS_CLIPCHILDREN at (100,100) 300x200; child1/child2: WS_CHILD|WS_VISIBLE,\n"
             "ids 101/102; popup: WS_POPUP|WS_VISIBLE owned by owner.");
    log_begin("hidden-parent");
    log_action("CreateWindowEx(parent hidden)");
    HWND parent = make_window("parent", TOP, 0, OVERLAPPED, 100, 100, 300, 200, NULL, 0);
    pump();
    log_action("CreateWindowEx(child1)");
    HWND child1 = make_window("child1", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, parent, 101);
    pump();
    log_action("CreateWindowEx(child2)");
    HWND child2 = make_window("child2", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, parent, 102);
    pump();
    log_action("ShowWindow(parent,SW_SHOW)");
    ShowWindow(parent, SW_SHOW);
    pump();
    note_focus(NULL);
    log_action("DestroyWindow(child2)");
    DestroyWindow(child2);
    pump();
    log_action("CreateWindowEx(child2)");
    /* The same child is created a second time, now under a visible parent. Comparing this block
       with the first creation shows what the parent's visibility adds to the message order. */
    child2 = make_window("child2", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, parent, 102);
    pump();
    log_action("DestroyWindow(parent)");
    DestroyWindow(parent);
    pump();
    /* Only the parent was destroyed explicitly, so this row confirms that both children went with
       it. The handles are stale from here on and are merely tested, then overwritten by the next
       case. */
    log_note("IsWindow parent=%d child1=%d child2=%d", IsWindow(parent), IsWindow(child1), IsWindow(child2));
    log_end();

    log_begin("visible-parent");
    log_action("CreateWindowEx(parent WS_VISIBLE)");
    parent = make_window("parent", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, NULL, 0);
    pump();
    note_focus(NULL);
    log_action("CreateWindowEx(child1)");
    child1 = make_window("child1", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, parent, 101);
    pump();
    log_action("CreateWindowEx(child2 WS_EX_NOPARENTNOTIFY)");
    /* WS_EX_NOPARENTNOTIFY stops the child from sending WM_PARENTNOTIFY to its parent on creation
       and destruction. child1 lacks the style, so the two children form a contrasting pair within
       one case. */
    child2 = make_window("child2", CHILD, WS_EX_NOPARENTNOTIFY, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, parent, 102);
    pump();
    log_action("DestroyWindow(parent)");
    DestroyWindow(parent);
    pump();
    log_end();

    log_begin("owner-with-popup");
    log_action("CreateWindowEx(owner WS_VISIBLE)");
    HWND owner = make_window("owner", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, NULL, 0);
    pump();
    log_action("CreateWindowEx(popup WS_POPUP|WS_VISIBLE owned)");
    /* For a WS_POPUP window the parent argument sets an owner, not a parent. The pop-up is placed
       in screen coordinates and is still destroyed together with its owner, which the IsWindow row
       below checks. */
    HWND popup = make_window("popup", TOP, 0, WS_POPUP | WS_BORDER | WS_VISIBLE, 150, 150, 100, 80, owner, 0);
    pump();
    note_focus(NULL);
    log_action("DestroyWindow(owner)");
    DestroyWindow(owner);
    pump();
    log_note("IsWindow owner=%d popup=%d", IsWindow(owner), IsWindow(popup));
    log_end();
    table_close();
}

/* Shared by focus and capture, and assigned afresh by make_two_tops at the start of each. After
   either scenario destroys A and B these handles are stale until the next call. */
static HWND A, a1, a2, B, b1;

/* Builds the common starting state: two visible top-level windows with children, A active and
   nothing focused. */
static void make_two_tops(void) {
    A = make_window("A", TOP, 0, OVERLAPPED | WS_VISIBLE, 50, 50, 300, 200, NULL, 0);
    a1 = make_window("a1", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, A, 1);
    a2 = make_window("a2", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, A, 2);
    B = make_window("B", TOP, 0, OVERLAPPED | WS_VISIBLE, 400, 50, 300, 200, NULL, 0);
    b1 = make_window("b1", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, B, 1);
    pump();
    /* B was created last and so normally ends up active; this brings A back. The focus is cleared
       only afterwards, because default handling of activation gives the focus to the activated
       window and would undo an earlier SetFocus(NULL). */
    SetForegroundWindow(A);
    SetFocus(NULL);
    pump();
}

/* The steps form one chain, each starting from the state the last one left, so inserting or
   reordering a step changes the rows after it. The chain covers siblings, another top-level
   window, no focus, the parent, and then hidden, disabled and destroyed targets. */
static void focus(void) {
    log_open("msg_focus.tsv",
             "Focus and activation. A and B: visible WS_OVERLAPPEDWINDOW top-level windows; a1, a2: children of A;\n"
             "b1: child of B. Start: A active and foreground, no focus. Each action ends with a '=' state row\n"
             "(returned = the call's return value as a window).");
    make_two_tops();
    log_begin("focus");
    note_focus(NULL);
    set_focus_step("SetFocus(a1)", a1);
    set_focus_step("SetFocus(a2)", a2);
    set_focus_step("SetFocus(a2) again", a2);
    set_focus_step("SetFocus(b1)", b1);
    set_focus_step("SetFocus(NULL)", NULL);
    set_focus_step("SetFocus(a1) from none", a1);
    set_focus_step("SetFocus(A) parent of focus", A);
    log_action("SetActiveWindow(B)");
    /* SetActiveWindow returns the previously active window, so the returned column holds an
       activation result here instead of a focus result. */
    HWND r = SetActiveWindow(B);
    pump();
    note_focus(r);
    log_action("SetForegroundWindow(A)");
    SetForegroundWindow(A);
    pump();
    note_focus(NULL);
    set_focus_step("SetFocus(a1)", a1);
    log_action("ShowWindow(a1,SW_HIDE) focused");
    ShowWindow(a1, SW_HIDE);
    pump();
    note_focus(NULL);
    /* a1 is still hidden from the preceding step; the row shows how SetFocus treats a target that
       is not visible. It is shown again right after so that the remaining steps start with both
       children visible. */
    set_focus_step("SetFocus(a1) hidden", a1);
    log_action("ShowWindow(a1,SW_SHOW)");
    ShowWindow(a1, SW_SHOW);
    pump();
    log_action("EnableWindow(a2,FALSE)");
    EnableWindow(a2, FALSE);
    pump();
    /* The target is disabled only for this attempt. It is enabled again below, since the last step
       needs a2 to hold the focus at the moment it is destroyed. */
    set_focus_step("SetFocus(a2) disabled", a2);
    log_action("EnableWindow(a2,TRUE)");
    EnableWindow(a2, TRUE);
    pump();
    set_focus_step("SetFocus(a2)", a2);
    log_action("DestroyWindow(a2) focused");
    DestroyWindow(a2);
    pump();
    note_focus(NULL);
    log_end();
    DestroyWindow(A);
    DestroyWindow(B);
    pump();
    table_close();
}

/* Takes a point in the target's client area and converts it to the screen for the injected input.
   For a1, placed at (10,10) in A, client point (20,20) is (30,30) in A's client area plus the
   screen position of that area. The pump after each event keeps move, press and release apart in
   the log. */
static void click_at(HWND target, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(target, &p);
    mouse_input(p.x, p.y, 0);
    pump();
    mouse_input(p.x, p.y, MOUSEEVENTF_LEFTDOWN);
    pump();
    /* Read between press and release, because a capture or focus change made by the press could
       already be gone once the button is up. */
    log_note("after button down: capture=%s focus=%s", window_name(GetCapture()), window_name(GetFocus()));
    mouse_input(p.x, p.y, MOUSEEVENTF_LEFTUP);
    pump();
}

/* The first case moves the capture around by calls alone; the second adds injected clicks to show
   which window receives the mouse messages. Both run on one set of windows, so whatever the first
   leaves behind is the second's starting point. */
static void capture(void) {
    log_open("msg_capture.tsv",
             "Mouse capture. Same windows as msg_focus.tsv: A (a1, a2) and B (b1), A active, no focus.\n"
             "Clicks are injected with SendInput: a move to the point, then left button down and up there.");
    make_two_tops();
    log_begin("capture");
    set_capture_step("SetCapture(a1)", a1);
    set_capture_step("SetCapture(a1) again", a1);
    set_capture_step("SetCapture(a2) sibling takes it", a2);
    set_capture_step("SetCapture(b1) other top-level takes it", b1);
    log_action("ReleaseCapture()");
    BOOL ok = ReleaseCapture();
    pump();
    log_note("ReleaseCapture returned %d", ok);
    note_focus(NULL);
    log_action("ReleaseCapture() none held");
    /* Repeated with nothing captured, to record the return value and any messages for an empty
       release beside those of the real one above. */
    ok = ReleaseCapture();
    pump();
    log_note("ReleaseCapture returned %d", ok);
    log_end();

    log_begin("click");
    log_action("click a1 at (20,20) no capture");
    click_at(a1, 20, 20);
    note_focus(NULL);
    log_action("SetCapture(a1)");
    SetCapture(a1);
    pump();
    log_action("click a2 at (20,20) while a1 holds capture");
    /* The pointer is over a2 while a1 holds the capture, so the log shows whether the button
       messages follow the pointer or the capture. The b1 click repeats the question across
       top-level windows. */
    click_at(a2, 20, 20);
    note_focus(NULL);
    log_action("click b1 at (20,20) while a1 holds capture");
    click_at(b1, 20, 20);
    note_focus(NULL);
    log_action("ReleaseCapture()");
    ReleaseCapture();
    pump();
    /* This step uses up a1, which is why the hide step after it works on a2. The two steps compare
       losing the capturing window by destruction with losing it by hiding. */
    log_action("SetCapture(a1) then DestroyWindow(a1)");
    SetCapture(a1);
    pump();
    DestroyWindow(a1);
    pump();
    note_focus(NULL);
    log_action("SetCapture(a2) then ShowWindow(a2,SW_HIDE)");
    SetCapture(a2);
    pump();
    ShowWindow(a2, SW_HIDE);
    pump();
    note_focus(NULL);
    log_end();
    /* Gives up a capture that may have survived hiding a2, so none is held while the windows are
       torn down. */
    ReleaseCapture();
    DestroyWindow(A);
    DestroyWindow(B);
    pump();
    table_close();
}

/* Runs a fixed list of ShowWindow commands on the child and the owned pop-up, then hides and shows
   their common parent and owner while both are shown. */
static void show(void) {
    log_open("msg_show.tsv",
             "ShowWindow on a child and on an owned pop-up. P: visible WS_OVERLAPPEDWINDOW at (100,100) 400x300,\n"
             "active, focus on P; c: WS_CHILD at (10,10) 100x50, hidden; u: WS_POPUP|WS_BORDER owned by P at\n"
             "(500,300) 120x80, hidden. '=' rows give ShowWindow's return value as returned=0/1.");
    HWND P = make_window("P", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 400, 300, NULL, 0);
    HWND c = make_window("c", CHILD, 0, WS_CHILD, 10, 10, 100, 50, P, 1);
    HWND u = make_window("u", TOP, 0, WS_POPUP | WS_BORDER, 500, 300, 120, 80, P, 0);
    pump();
    SetForegroundWindow(P);
    SetFocus(P);
    pump();
    log_begin("show");
    /* The order matters because ShowWindow returns the previous visibility. Starting hidden, the
       seven child steps should return 0, 1, 1, 0, 0, 1, 0 and the five pop-up steps 0, 1, 0, 1, 0.
       Each sequence ends with its window shown, which the step after the loop depends on. */
    static const struct { int popup; int cmd; const char* text; } steps[] = {
        {0, SW_SHOW, "ShowWindow(c,SW_SHOW)"},           {0, SW_SHOW, "ShowWindow(c,SW_SHOW) again"},
        {0, SW_HIDE, "ShowWindow(c,SW_HIDE)"},           {0, SW_HIDE, "ShowWindow(c,SW_HIDE) again"},
        {0, SW_SHOWNA, "ShowWindow(c,SW_SHOWNA)"},       {0, SW_HIDE, "ShowWindow(c,SW_HIDE)"},
        {0, SW_SHOWNOACTIVATE, "ShowWindow(c,SW_SHOWNOACTIVATE)"},
        {1, SW_SHOW, "ShowWindow(u,SW_SHOW)"},           {1, SW_HIDE, "ShowWindow(u,SW_HIDE)"},
        {1, SW_SHOWNA, "ShowWindow(u,SW_SHOWNA)"},       {1, SW_HIDE, "ShowWindow(u,SW_HIDE)"},
        {1, SW_SHOWNOACTIVATE, "ShowWindow(u,SW_SHOWNOACTIVATE)"},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        log_action("%s", steps[i].text);
        BOOL was = ShowWindow(steps[i].popup ? u : c, steps[i].cmd);
        pump();
        log_note("returned=%d c.visible=%d u.visible=%d focus=%s active=%s", was != 0, IsWindowVisible(c) != 0,
                 IsWindowVisible(u) != 0, window_name(GetFocus()), window_name(GetActiveWindow()));
    }
    log_action("ShowWindow(P,SW_HIDE) with c and u shown");
    /* IsWindowVisible also looks at the ancestors, so c reads 0 while P is hidden even though its
       own WS_VISIBLE style is kept. u is owned and not a child, so its value does not follow from
       P in that way. */
    BOOL was = ShowWindow(P, SW_HIDE);
    pump();
    log_note("returned=%d c.visible=%d u.visible=%d focus=%s active=%s", was != 0, IsWindowVisible(c) != 0,
             IsWindowVisible(u) != 0, window_name(GetFocus()), window_name(GetActiveWindow()));
    log_action("ShowWindow(P,SW_SHOW)");
    was = ShowWindow(P, SW_SHOW);
    pump();
    log_note("returned=%d c.visible=%d u.visible=%d focus=%s active=%s", was != 0, IsWindowVisible(c) != 0,
             IsWindowVisible(u) != 0, window_name(GetFocus()), window_name(GetActiveWindow()));
    log_end();
    /* Also destroys c as a child and u as an owned window, so neither needs a call of its own. */
    DestroyWindow(P);
    pump();
    table_close();
}

/* Three cases on one set of windows: the bordered child, then the owned pop-up, then the top-level
   window itself. Positions and styles carry over from step to step, so each row of rectangles
   depends on the steps before it. */
static void setwindowpos(void) {
    log_open("msg_setwindowpos.tsv",
             "SetWindowPos and MoveWindow. P: visible WS_OVERLAPPEDWINDOW at (100,100) 400x300, active;\n"
             "c: WS_CHILD|WS_VISIBLE|WS_BORDER at (10,10) 100x50 (id 1); d: WS_CHILD|WS_VISIBLE at (200,10) 100x50;\n"
             "u: WS_POPUP|WS_BORDER owned by P at (500,300) 120x80, shown with SW_SHOWNA.\n"
             "'=' rows give the rectangles afterwards (screen coordinates for window, client-origin).");
    HWND P = make_window("P", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 400, 300, NULL, 0);
    HWND c = make_window("c", CHILD, 0, WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 50, P, 1);
    /* Not touched again after creation. It gives c a sibling, without which HWND_BOTTOM and
       HWND_TOP would have no order to change. */
    HWND d = make_window("d", CHILD, 0, WS_CHILD | WS_VISIBLE, 200, 10, 100, 50, P, 2);
    HWND u = make_window("u", TOP, 0, WS_POPUP | WS_BORDER, 500, 300, 120, 80, P, 0);
    pump();
    SetForegroundWindow(P);
    SetFocus(P);
    ShowWindow(u, SW_SHOWNA);
    pump();
    (void)d;
    log_begin("child");
    /* Zero coordinates or sizes are placeholders wherever SWP_NOMOVE or SWP_NOSIZE makes the call
       ignore them. For example, the first row moves c to (20,15) and keeps 100x50, and the second
       makes it 120x60 and keeps (20,15). The fourth repeats the third to show what is sent when
       nothing changes. */
    static const struct { int x, y, cx, cy; UINT flags; HWND* after; const char* text; } steps[] = {
        {20, 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER, NULL, "SetWindowPos(c,20,15,NOSIZE|NOZORDER) move"},
        {0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER, NULL, "SetWindowPos(c,120x60,NOMOVE|NOZORDER) size"},
        {30, 20, 80, 40, SWP_NOZORDER, NULL, "SetWindowPos(c,30,20,80x40,NOZORDER) move and size"},
        {30, 20, 80, 40, SWP_NOZORDER, NULL, "SetWindowPos(c,30,20,80x40,NOZORDER) unchanged"},
        {40, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW, NULL, "SetWindowPos(c,40,25,NOSIZE|NOZORDER|NOREDRAW)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, NULL,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|NOACTIVATE)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, NULL, "SetWindowPos(c,HWND_BOTTOM,NOMOVE|NOSIZE)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, NULL, "SetWindowPos(c,HWND_TOP,NOMOVE|NOSIZE)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW, NULL,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|HIDEWINDOW)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW, NULL,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|SHOWWINDOW)"},
        {50, 30, 90, 45, SWP_NOZORDER | SWP_SHOWWINDOW, NULL, "SetWindowPos(c,50,30,90x45,NOZORDER|SHOWWINDOW) visible"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED, NULL,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|FRAMECHANGED)"},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        log_action("%s", steps[i].text);
        /* The z-order target is taken from the step's text, so editing the text can change the
           call. It takes effect only in the two rows without SWP_NOZORDER; in the others the flag
           makes SetWindowPos ignore this argument. */
        HWND after = strstr(steps[i].text, "HWND_BOTTOM") ? HWND_BOTTOM : HWND_TOP;
        BOOL ok = SetWindowPos(c, after, steps[i].x, steps[i].y, steps[i].cx, steps[i].cy, steps[i].flags);
        pump();
        log_note("returned=%d", ok != 0);
        note_rects(c);
    }
    log_action("SetWindowLong(c,GWL_EXSTYLE,WS_EX_CLIENTEDGE)");
    /* Changing the style alone does not recompute the frame. The rectangles are logged here and
       again after the SWP_FRAMECHANGED call below, so the pair shows at which point the client
       area shrinks for the new edge. */
    SetWindowLongA(c, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    pump();
    note_rects(c);
    log_action("SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|FRAMECHANGED) after WS_EX_CLIENTEDGE");
    SetWindowPos(c, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    pump();
    note_rects(c);
    log_action("MoveWindow(c,10,10,100,50,TRUE)");
    MoveWindow(c, 10, 10, 100, 50, TRUE);
    pump();
    note_rects(c);
    log_action("MoveWindow(c,12,12,100,50,FALSE)");
    /* Passes FALSE for repainting, against TRUE in the call before, so the two moves differ in
       their paint messages as well as in position. */
    MoveWindow(c, 12, 12, 100, 50, FALSE);
    pump();
    note_rects(c);
    log_end();

    log_begin("popup");
    note_focus(NULL);
    log_action("SetWindowPos(u,510,310,130x90,NOZORDER|NOACTIVATE)");
    /* This call carries SWP_NOACTIVATE and the next one does not. Both keep the size at 130x90 and
       the z-order, so a difference in the focus rows comes from activation. */
    SetWindowPos(u, NULL, 510, 310, 130, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    note_rects(u);
    note_focus(NULL);
    log_action("SetWindowPos(u,520,320,130x90,NOZORDER)");
    SetWindowPos(u, NULL, 520, 320, 130, 90, SWP_NOZORDER);
    pump();
    note_rects(u);
    note_focus(NULL);
    log_action("SetWindowPos(u,NOMOVE|NOSIZE|NOZORDER|HIDEWINDOW)");
    SetWindowPos(u, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    pump();
    note_focus(NULL);
    log_action("SetForegroundWindow(P)");
    /* The preceding steps may have moved the activation away from P. Making P active again gives
       the topmost step a known start, so its SWP_NOACTIVATE can be judged. */
    SetForegroundWindow(P);
    pump();
    note_focus(NULL);
    log_action("SetWindowPos(u,HWND_TOPMOST,500,300,120x80,SHOWWINDOW|NOACTIVATE)");
    SetWindowPos(u, HWND_TOPMOST, 500, 300, 120, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    pump();
    note_rects(u);
    note_focus(NULL);
    log_action("SetWindowPos(u,NOMOVE|NOSIZE|NOZORDER|HIDEWINDOW|NOACTIVATE)");
    SetWindowPos(u, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOACTIVATE);
    pump();
    note_focus(NULL);
    log_end();

    log_begin("top-level");
    log_action("SetWindowPos(P,120,110,NOSIZE|NOZORDER)");
    SetWindowPos(P, NULL, 120, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pump();
    note_rects(P);
    log_action("SetWindowPos(P,420x320,NOMOVE|NOZORDER)");
    SetWindowPos(P, NULL, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    note_rects(P);
    log_end();
    /* c, d and u go with P, as its children and its owned window. */
    DestroyWindow(P);
    pump();
    table_close();
}

/* Looks for WM_QUIT without taking it out, so the check does not alter the queue for later steps.
   It shows whether closing a window also asked the thread to quit. */
static void quit_pending(void) {
    MSG msg;
    BOOL quit = PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE);
    log_note("WM_QUIT queued=%d", quit != 0);
}

/* DefWindowProc answers WM_CLOSE by destroying the window that received it. The top-level cases
   therefore use up their windows, and a new T and c are created before each following case. */
static void close_message(void) {
    log_open("msg_close.tsv",
             "WM_CLOSE handed to DefWindowProc. T: visible WS_OVERLAPPEDWINDOW with child c (WS_CHILD|WS_VISIBLE).");
    HWND T = make_window("T", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, NULL, 0);
    HWND c = make_window("c", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, T, 1);
    pump();
    log_begin("send-to-top");
    log_action("SendMessage(T,WM_CLOSE)");
    LRESULT r = SendMessageA(T, WM_CLOSE, 0, 0);
    pump();
    log_note("returned=%lld IsWindow T=%d c=%d", (long long)r, IsWindow(T), IsWindow(c));
    quit_pending();
    log_end();

    T = make_window("T", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, NULL, 0);
    c = make_window("c", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, T, 1);
    pump();
    log_begin("post-to-top");
    log_action("PostMessage(T,WM_CLOSE)");
    /* Posting returns before the message is handled, so there is no result to log as in the sent
       case; the window is dealt with during the pump that follows. */
    PostMessageA(T, WM_CLOSE, 0, 0);
    pump();
    log_note("IsWindow T=%d c=%d", IsWindow(T), IsWindow(c));
    quit_pending();
    log_end();

    T = make_window("T", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, NULL, 0);
    c = make_window("c", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, T, 1);
    pump();
    log_begin("send-to-child");
    log_action("SendMessage(c,WM_CLOSE)");
    /* Here the child is the one closed. The row shows whether T outlives it, and T is then
       destroyed explicitly because this case does not close it. */
    r = SendMessageA(c, WM_CLOSE, 0, 0);
    pump();
    log_note("returned=%lld IsWindow T=%d c=%d", (long long)r, IsWindow(T), IsWindow(c));
    log_end();
    DestroyWindow(T);
    pump();
    table_close();
}

/* Empties the thread's queue without dispatching, so the dropped messages reach no window
   procedure. WM_PAINT keeps coming back until the update region is validated, so windows must have
   no painting outstanding when this runs. */
static void drain(void) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

/* Retrieves messages one at a time (no settling sleep) so that their priority order shows. */
static void retrieve(int count) {
    MSG msg;
    /* The count is an upper limit: the loop also stops at the first empty answer. Callers ask for
       more than they expect so that a surplus message would show. */
    for (int i = 0; i < count && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        log_note("retrieved %s hwnd=%s wparam=%lld", message_name(msg.message), window_name(msg.hwnd),
                 (long long)msg.wParam);
        /* PM_REMOVE does not take WM_PAINT away while the window has an invalid region. Without
           this the same paint would be returned again, hiding the lower-priority timer message
           behind it and keeping drain from finishing. */
        if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, NULL);
    }
}

/* Each case lets timers fall due during a Sleep, when nothing is read, and then lists what is
   waiting. Every case ends by killing its timer before draining, since a live timer could produce
   another message after the queue was emptied. */
static void timers(void) {
    log_open("msg_timers.tsv",
             "Timers. W: visible top-level window. '=' rows 'retrieved' list what PeekMessage(PM_REMOVE) returned,\n"
             "one call each, after the timers were due (Sleep). Timing under Wine follows the wall clock.");
    HWND W = make_window("W", TOP, 0, OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, NULL, 0);
    pump();
    /* Removes what is left from creating W, so that the first retrieve reports timer messages and
       not leftovers. */
    drain();

    log_begin("same-interval");
    log_action("SetTimer(W,1,100) SetTimer(W,2,100) Sleep(150)");
    UINT_PTR r1 = SetTimer(W, 1, 100, NULL);
    UINT_PTR r2 = SetTimer(W, 2, 100, NULL);
    log_note("SetTimer returned %llu and %llu", (unsigned long long)r1, (unsigned long long)r2);
    Sleep(150);
    retrieve(3);
    KillTimer(W, 1);
    KillTimer(W, 2);
    drain();
    log_end();

    log_begin("later-created-shorter");
    /* After 150 ms only timer 2, with its 100 ms interval, is due. The further 200 ms bring the
       total to about 350 ms, past timer 1's 300, so the second retrieve shows the order when both
       wait. */
    log_action("SetTimer(W,1,300) SetTimer(W,2,100) Sleep(150)");
    SetTimer(W, 1, 300, NULL);
    SetTimer(W, 2, 100, NULL);
    Sleep(150);
    retrieve(3);
    log_action("Sleep(200) both due");
    Sleep(200);
    retrieve(3);
    KillTimer(W, 1);
    KillTimer(W, 2);
    drain();
    log_end();

    log_begin("no-accumulation");
    log_action("SetTimer(W,3,20) Sleep(200)");
    SetTimer(W, 3, 20, NULL);
    /* About ten 20 ms periods pass unread. If each left its own message, all four retrievals would
       succeed; a shorter list shows that the periods are merged. */
    Sleep(200);
    retrieve(4);
    KillTimer(W, 3);
    drain();
    log_end();

    log_begin("priority");
    log_action("SetTimer(W,4,10) Sleep(50) InvalidateRect(W) PostMessage(W,WM_USER+1)");
    SetTimer(W, 4, 10, NULL);
    Sleep(50);
    InvalidateRect(W, NULL, TRUE);
    /* The timer fell due first, then the window was invalidated, and the post comes last. All
       three are outstanding before the first retrieval, so the list reflects message priority and
       not the order in which they arose. */
    PostMessageA(W, WM_USER + 1, 0, 0);
    retrieve(3);
    KillTimer(W, 4);
    drain();
    log_end();

    log_begin("replace");
    log_action("SetTimer(W,5,5000) then SetTimer(W,5,50) Sleep(100)");
    r1 = SetTimer(W, 5, 5000, NULL);
    /* The same window and id replace the existing timer. If the 5000 ms interval were still in
       force, nothing would be due after the 100 ms sleep. */
    r2 = SetTimer(W, 5, 50, NULL);
    log_note("SetTimer returned %llu and %llu", (unsigned long long)r1, (unsigned long long)r2);
    Sleep(100);
    retrieve(1);
    KillTimer(W, 5);
    drain();
    log_end();

    log_begin("kill-when-due");
    log_action("SetTimer(W,6,10) Sleep(50) KillTimer(W,6)");
    SetTimer(W, 6, 10, NULL);
    Sleep(50);
    /* The timer is due but its message has not been retrieved. The retrieve below shows whether
       anything is still delivered after the kill, and the second KillTimer records the answer for
       a timer that no longer exists. */
    BOOL killed = KillTimer(W, 6);
    log_note("KillTimer returned %d", killed != 0);
    retrieve(1);
    log_note("KillTimer again returned %d", KillTimer(W, 6) != 0);
    drain();
    log_end();

    log_begin("thread-timer");
    log_action("SetTimer(NULL,0,30) Sleep(60)");
    /* With no window the system picks the id and returns it. Its value is not predictable, so the
       log records only that it is nonzero and that the message's wParam matches it; KillTimer
       needs this id too. */
    UINT_PTR id = SetTimer(NULL, 0, 30, NULL);
    log_note("SetTimer returned nonzero=%d", id != 0);
    Sleep(60);
    MSG msg;
    if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        log_note("retrieved %s hwnd=%s wparam-equals-id=%d", message_name(msg.message), window_name(msg.hwnd),
                 msg.wParam == id);
    KillTimer(NULL, id);
    drain();
    log_end();
    DestroyWindow(W);
    pump();
    table_close();
}

/* ---- PeekMessage filters ---- */

static HWND pA, pa1, pB;

/* Restores the same queue for each case. The wParam values 1 to 6 number the posting order, and
   the initial drain keeps leftovers of an earlier case out of the new set. */
static void post_set(void) {
    drain();
    PostMessageA(pA, WM_USER + 1, 1, 0);
    PostMessageA(pa1, WM_USER + 2, 2, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 3, 0);
    PostMessageA(pB, WM_APP + 1, 4, 0);
    PostMessageA(pA, WM_APP + 2, 5, 0);
    PostMessageA(pA, WM_USER + 4, 6, 0);
}

/* Appends one entry to a space-separated list. The buffer must already hold a terminated string.
   If it fills up, snprintf truncates and terminates, and later calls find one byte of room and add
   nothing. Messages without a window, such as WM_QUIT or those from PostThreadMessage, are listed
   as "thread". */
static void describe(char* out, size_t size, const MSG* msg) {
    size_t len = strlen(out);
    snprintf(out + len, size - len, "%s%s:%s", len ? " " : "", msg->hwnd ? window_name(msg->hwnd) : "thread",
             message_name(msg->message));
}

static void peek(void) {
    table_open("msg_peek.tsv",
               "PeekMessage filters over a fixed posted set, posted in this order:\n"
               "A:WM_USER+1  a1:WM_USER+2 (a1 is a child of A)  thread:WM_USER+3  B:WM_APP+1  A:WM_APP+2  A:WM_USER+4\n"
               "(plus WM_QUIT from PostQuitMessage(7) where the case says so). For each case the set is posted anew,\n"
               "then PeekMessage is called with the filter until it answers FALSE (PM_REMOVE) or twice (PM_NOREMOVE).\n"
               "got: what the calls returned, in order; left: what an unfiltered PM_REMOVE loop finds afterwards.\n"
               "window -1 is (HWND)-1.",
               "case\twindow\tmin\tmax\tflags\tquit\tgot\tleft");
    /* A and B stay hidden, and a1 is hidden with its parent, so no paint messages mix with the
       posted set. */
    pA = make_window("A", TOP, 0, OVERLAPPED, 50, 50, 300, 200, NULL, 0);
    pa1 = make_window("a1", CHILD, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, pA, 1);
    pB = make_window("B", TOP, 0, OVERLAPPED, 400, 50, 300, 200, NULL, 0);
    drain();
    /* The window member points to the handle variable because the handles do not exist when this
       static table is initialised. A minimum and maximum of 0 together mean no range filter. */
    static const struct { const char* name; const char* wname; HWND* window; UINT min, max; UINT flags; int quit; } cases[] = {
        {"all", "null", NULL, 0, 0, PM_REMOVE, 0},
        {"all-noremove", "null", NULL, 0, 0, PM_NOREMOVE, 0},
        {"window-A", "A", &pA, 0, 0, PM_REMOVE, 0},
        {"window-a1", "a1", &pa1, 0, 0, PM_REMOVE, 0},
        {"window-B", "B", &pB, 0, 0, PM_REMOVE, 0},
        {"thread-only", "-1", NULL, 0, 0, PM_REMOVE, 0},
        {"range-user2-user4", "null", NULL, WM_USER + 2, WM_USER + 4, PM_REMOVE, 0},
        {"range-app", "null", NULL, WM_APP, 0xBFFF, PM_REMOVE, 0},
        {"range-single", "null", NULL, WM_USER + 4, WM_USER + 4, PM_REMOVE, 0},
        {"range-single-noremove", "null", NULL, WM_USER + 4, WM_USER + 4, PM_NOREMOVE, 0},
        {"range-min-above-max", "null", NULL, WM_USER + 4, WM_USER + 2, PM_REMOVE, 0},
        {"range-max-only", "null", NULL, 0, WM_USER + 1, PM_REMOVE, 0},
        {"window-A-range-app", "A", &pA, WM_APP, 0xBFFF, PM_REMOVE, 0},
        {"range-none-match", "null", NULL, WM_USER + 10, WM_USER + 20, PM_REMOVE, 0},
        {"quit-all", "null", NULL, 0, 0, PM_REMOVE, 1},
        {"quit-range-user", "null", NULL, WM_USER, WM_USER + 0xFF, PM_REMOVE, 1},
        {"quit-window-A", "A", &pA, 0, 0, PM_REMOVE, 1},
        {"quit-range-quit", "null", NULL, WM_QUIT, WM_QUIT, PM_REMOVE, 1},
        {"quit-noremove", "null", NULL, 0, 0, PM_NOREMOVE, 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        post_set();
        /* Must follow post_set, whose drain would otherwise remove the quit request before the
           case begins. */
        if (cases[i].quit) PostQuitMessage(7);
        /* NULL accepts messages for any window of the thread as well as thread messages, while
           (HWND)-1 accepts only those without a window. Both have a NULL pointer in the table, so
           the printed name decides between them. */
        HWND filter = cases[i].window ? *cases[i].window : (!strcmp(cases[i].wname, "-1") ? (HWND)-1 : NULL);
        char got[512] = "", left[512] = "";
        MSG msg;
        int calls = 0;
        /* The limit of 12 is well above the six posted messages plus one WM_QUIT, so a removing
           case ends on an empty answer, not on the limit. */
        while (calls < 12 && PeekMessageA(&msg, filter, cases[i].min, cases[i].max, cases[i].flags)) {
            describe(got, sizeof got, &msg);
            /* Adds the exit code carried in wParam, so a retrieved quit ends in "(7)". */
            if (msg.message == WM_QUIT) {
                size_t len = strlen(got);
                snprintf(got + len, sizeof got - len, "(%lld)", (long long)msg.wParam);
            }
            /* Without removal the same message would be found on every call. Two calls are enough
               to show the repetition. */
            if (++calls == 2 && cases[i].flags == PM_NOREMOVE) break;
        }
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) describe(left, sizeof left, &msg);
        /* By now the unfiltered loop above has collected what the filter passed over and emptied
           the queue. An empty list is printed as "-" so that the column is never blank. */
        table_row("%s\t%s\t%s\t%s\t%s\t%d\t%s\t%s", cases[i].name, cases[i].wname,
                  cases[i].min ? message_name(cases[i].min) : "0", cases[i].max ? message_name(cases[i].max) : "0",
                  cases[i].flags == PM_REMOVE ? "PM_REMOVE" : "PM_NOREMOVE", cases[i].quit, got[0] ? got : "-",
                  left[0] ? left : "-");
    }
    DestroyWindow(pA);
    DestroyWindow(pB);
    drain();
    table_close();
}

/* Registers the name on another thread and writes the number through param. The caller's variable
   must stay valid, and must not be read, until this thread has ended. */
static DWORD WINAPI register_on_thread(void* param) {
    *(UINT*)param = RegisterWindowMessageA("ProbeMessageOne");
    return 0;
}

/* Registers eight names in turn and compares each number with those before it, covering repeats,
   changes of case, a trailing space and a second thread. */
static void registered(void) {
    table_open("msg_registered.tsv",
               "RegisterWindowMessageA. value: the number (varies between sessions); same_as: the first earlier row\n"
               "with the same number (- if none); in_range: value >= 0xC000 and <= 0xFFFF; error: GetLastError when 0.",
               "name\tvalue\tin_range\tsame_as\terror");
    static const char* names[] = {"ProbeMessageOne", "ProbeMessageOne", "probemessageone", "PROBEMESSAGEONE",
                                  "ProbeMessageTwo", "ProbeMessageOne ", "", "(other thread) ProbeMessageOne"};
    UINT values[8];
    for (int i = 0; i < 8; ++i) {
        SetLastError(0);
        /* The last entry is only a label for the table. The name actually registered is the one in
           register_on_thread, and the wait guarantees that values[7] is written before it is
           compared. */
        if (i == 7) {
            HANDLE t = CreateThread(NULL, 0, register_on_thread, &values[i], 0, NULL);
            WaitForSingleObject(t, INFINITE);
            CloseHandle(t);
        } else {
            values[i] = RegisterWindowMessageA(names[i]);
        }
        DWORD error = values[i] ? 0 : GetLastError();
        const char* same = "-";
        static char buf[8][8];
        for (int j = 0; j < i; ++j)
            if (values[j] && values[j] == values[i]) {
                /* Row numbers start at 1, so a match with index 0 is printed as "1". The search
                   stops at the first match, and zero values are skipped so that two failures do
                   not count as the same message. */
                snprintf(buf[i], sizeof buf[i], "%d", j + 1);
                same = buf[i];
                break;
            }
        /* The quotes make a trailing space in a name visible in the table. */
        table_row("\"%s\"\t0x%04X\t%d\t%s\t%lu", names[i], values[i], values[i] >= 0xC000 && values[i] <= 0xFFFF,
                  same, (unsigned long)error);
    }
    table_close();
}

/* ---- threads ---- */

static HWND tW;
/* Written by window_owner before it signals worker_ready, so the main thread may read it only
   after waiting for that event. The value stays in place after the window is gone, which the
   ended-thread case uses. */
static HWND worker_window;
static DWORD main_thread;

/* Installed in log_hook while the thread cases run. Setting handled marks the message as answered
   here, with 42 or 7 as its result; for other messages or windows it is left alone and the 0
   carries no answer. */
static LRESULT thread_hook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int* handled) {
    (void)lp;
    if (hwnd == tW && (msg == WM_USER + 10 || msg == WM_USER + 21)) {
        log_note("in %s: InSendMessage=%d wparam=%lld", message_name(msg), InSendMessage() != 0, (long long)wp);
        *handled = 1;
        return msg == WM_USER + 10 ? 42 : 7;
    }
    return 0;
}

/* Runs on the worker thread. For WM_USER+20 it sends WM_USER+21 to tW, gets 7 from thread_hook and
   returns 8, so the added 1 proves that the reply travelled through both procedures. */
static LRESULT CALLBACK worker_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    /* Sends back to the main thread while the main thread waits in its own send to us. */
    if (msg == WM_USER + 20) return SendMessageA(tW, WM_USER + 21, 0, 0) + 1;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

/* Posts three window messages and one thread message in a known order and returns without waiting
   for any to be handled. main_thread must be set before this starts. */
static DWORD WINAPI poster(void* param) {
    (void)param;
    PostMessageA(tW, WM_USER + 1, 1, 0);
    PostMessageA(tW, WM_USER + 2, 2, 0);
    PostThreadMessageA(main_thread, WM_USER + 3, 3, 0);
    PostMessageA(tW, WM_USER + 4, 4, 0);
    return 0;
}

/* Holds the reply for the main thread to log. It is written when the send returns, just before the
   thread ends. */
static volatile LRESULT sender_result;
static DWORD WINAPI sender(void* param) {
    (void)param;
    sender_result = SendMessageA(tW, WM_USER + 10, 10, 0);
    return 0;
}

static HANDLE worker_ready, worker_quit;
/* A non-null param keeps the thread serving its window until worker_quit is set. With NULL it
   returns straight after signalling, and its window is destroyed along with the thread. */
static DWORD WINAPI window_owner(void* param) {
    int stay = param != NULL;
    worker_window = CreateWindowExA(0, "ProbeWorker", "worker", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                    GetModuleHandleA(NULL), NULL);
    SetEvent(worker_ready);
    while (stay) {
        MSG msg;
        /* With one handle, WAIT_OBJECT_0 means the quit event and the next value means input has
           arrived. The PeekMessage loop then lets messages sent from other threads reach
           worker_proc and dispatches posted ones. */
        if (MsgWaitForMultipleObjects(1, &worker_quit, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) break;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return 0;
}

/* Waits for a thread while dispatching what is sent or posted to this one. */
static void wait_pumping(HANDLE thread) {
    /* WAIT_OBJECT_0 + 1 reports input for this thread and continues the loop. The end of the
       thread stops it, and so do 2000 ms without either. */
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 2000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        pump();
    }
}

/* Takes the worker through posting, sending, a nested send back, and messages to a thread that has
   ended. ProbeWorker is registered here because its windows use worker_proc instead of the logging
   procedure. */
static void threads(void) {
    log_open("msg_threads.tsv",
             "Messages between threads. W: a top-level window of the main thread (logged); a worker thread posts, sends,\n"
             "or owns a window whose procedure sends back to W. W answers WM_USER+10 with 42 and WM_USER+21 with 7.");
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = worker_proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ProbeWorker";
    RegisterClassA(&wc);
    main_thread = GetCurrentThreadId();
    tW = make_window("W", TOP, 0, OVERLAPPED, 100, 100, 300, 200, NULL, 0);
    pump();
    /* Set once tW exists, because the hook recognises its messages by that handle. It is cleared
       again before tW is destroyed. */
    log_hook = thread_hook;

    log_begin("post-from-worker");
    log_action("worker posts W:USER+1 W:USER+2 thread:USER+3 W:USER+4, ends; queue read");
    HANDLE t = CreateThread(NULL, 0, poster, NULL, 0, NULL);
    /* A plain wait is enough because the worker only posts. The messages stay queued until the
       pump below, so they are read after the worker has ended. */
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    pump();
    log_end();

    log_begin("send-from-worker");
    log_action("worker SendMessage(W,WM_USER+10) while the main thread waits for it, dispatching");
    t = CreateThread(NULL, 0, sender, NULL, 0, NULL);
    /* The worker's SendMessage completes only when this thread handles the message. A plain wait
       for the thread would leave both waiting for each other. */
    wait_pumping(t);
    CloseHandle(t);
    log_note("worker's SendMessage returned %lld", (long long)sender_result);
    log_end();

    log_begin("send-back-during-send");
    /* Both events reset themselves after releasing one wait. That lets worker_ready serve again in
       the ended-thread case without being reset by hand. */
    worker_ready = CreateEventA(NULL, FALSE, FALSE, NULL);
    worker_quit = CreateEventA(NULL, FALSE, FALSE, NULL);
    t = CreateThread(NULL, 0, window_owner, (void*)1, 0, NULL);
    WaitForSingleObject(worker_ready, INFINITE);
    name_window(worker_window, "worker");
    log_action("SendMessage(worker,WM_USER+20); its procedure sends W:WM_USER+21 back");
    /* While blocked here, the main thread still runs its window procedure for messages sent from
       other threads. That lets the nested WM_USER+21 be answered with 7, after which this call
       returns 8. */
    LRESULT r = SendMessageA(worker_window, WM_USER + 20, 0, 0);
    log_note("SendMessage returned %lld", (long long)r);
    SetEvent(worker_quit);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    log_end();

    log_begin("ended-thread");
    t = CreateThread(NULL, 0, window_owner, NULL, 0, NULL);
    WaitForSingleObject(worker_ready, INFINITE);
    /* The id is needed for PostThreadMessage later and has to be read while the thread handle is
       still open. */
    DWORD worker_id = GetThreadId(t);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    log_action("SendMessage to the window of a thread that has ended");
    /* Clears the error code so that the value logged afterwards comes from the call under test and
       not from an earlier failure. The two posts below do the same. */
    SetLastError(0);
    r = SendMessageA(worker_window, WM_USER + 20, 0, 0);
    log_note("returned=%lld error=%lu IsWindow=%d", (long long)r, (unsigned long)GetLastError(), IsWindow(worker_window));
    log_action("PostMessage to that window");
    SetLastError(0);
    BOOL ok = PostMessageA(worker_window, WM_USER + 20, 0, 0);
    log_note("returned=%d error=%lu", ok, (unsigned long)GetLastError());
    log_action("PostThreadMessage to the ended thread");
    SetLastError(0);
    ok = PostThreadMessageA(worker_id, WM_USER + 20, 0, 0);
    log_note("returned=%d error=%lu", ok, (unsigned long)GetLastError());
    log_end();
    CloseHandle(worker_ready);
    CloseHandle(worker_quit);
    log_hook = NULL;
    DestroyWindow(tW);
    pump();
    table_close();
}

/* The output directory is set and both logging classes are registered before the first scenario.
   The scenarios run one after another on this thread and tear down their windows before returning,
   since a leftover window could take part in the activation and focus changes the next one
   records. */
int main(int argc, char** argv) {
    table_dir_from_arguments(argc, argv, "messages");
    register_logging_class(TOP, 0);
    register_logging_class(CHILD, 0);
    create_destroy();
    focus();
    capture();
    show();
    setwindowpos();
    close_message();
    timers();
    peek();
    registered();
    threads();
    return 0;
}

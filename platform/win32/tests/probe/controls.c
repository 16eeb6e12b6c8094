/* Records standard-control behaviour: list box searches and hit tests, edit margins, up-down, track bar,
   hot-key and date-time picker notifications, key names and virtual-key mappings, message numbers. */
#include "probe_common.h"

#include <commctrl.h>
#include <string.h>

#define TOP "ProbeTop"

/* Set once in main before any control exists. Every control made here is its child, so their
   notifications arrive at this window and can be logged. */
static HWND parent;

/* Leaves out what every control sends while painting or under the pointer. */
static int quiet(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    (void)hwnd, (void)wp;
    /* Only the custom-draw notification is dropped; other WM_NOTIFY messages carry the results
       being recorded. The message is tested first because lp points to an NMHDR only for
       WM_NOTIFY. */
    if (msg == WM_NOTIFY && ((const NMHDR*)lp)->code == (UINT)NM_CUSTOMDRAW) return 0;
    switch (msg) {
    case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN: case WM_CTLCOLORSTATIC:
    case WM_SETCURSOR: case WM_NCHITTEST: case WM_MOUSEACTIVATE: case WM_IME_SETCONTEXT: case WM_IME_NOTIFY:
    case 0x0285: case WM_GETICON: case WM_QUERYNEWPALETTE: case WM_NOTIFYFORMAT: case WM_GETTEXT:
    case WM_PAINT: case WM_ERASEBKGND: case WM_NCPAINT: case WM_MOUSEMOVE: case WM_QUERYUISTATE:
    case WM_CHANGEUISTATE: case WM_UPDATEUISTATE:
        return 0;
    }
    return 1;
}

/* Makes a visible child of the shared parent and registers its name for the log. For a child
   window the menu argument carries the control id, widened through INT_PTR to pointer size. The
   caller destroys the window. */
static HWND control(const char* name, const char* cls, DWORD style, int x, int y, int cx, int cy, int id) {
    HWND hwnd = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent, (HMENU)(INT_PTR)id,
                                GetModuleHandleA(NULL), NULL);
    name_window(hwnd, name);
    return hwnd;
}

/* Mouse input for the controls is posted straight to the control: the sequence is then the control's own,
   free of pointer echoes and of auto-repeat timers firing while a button is held. */
static void post_mouse(HWND target, UINT msg, int x, int y, WPARAM keys) {
    /* The coordinates are relative to the target's client area, as these messages expect, and are
       packed into 16 bits each. */
    PostMessageA(target, msg, keys, MAKELPARAM(x, y));
}

/* Both messages are queued before the pump runs, so the control finds the release waiting right
   behind the press. The release carries no MK_LBUTTON, since the button is up by then. */
static void click_client(HWND target, int x, int y) {
    post_mouse(target, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    post_mouse(target, WM_LBUTTONUP, x, y, 0);
    pump();
}

/* ---- list box ---- */

static void listbox(void) {
    table_open("ctl_listbox_find.tsv",
               "LB_FINDSTRINGEXACT and LB_FINDSTRING on a list box (LBS_HASSTRINGS, unsorted) holding, at indexes 0-6:\n"
               "\"apple\" \"Banana\" \"apple pie\" \"APPLE\" \"cherry\" \"banana\" \"app\". result: the answer (-1 = LB_ERR).\n"
               "The empty-list rows use a list box with no items.",
               "message\tstart\tstring\tresult");
    /* Without LBS_SORT the items keep the order they were added in, which is what makes the
       indexes 0-6 in the table's heading hold. */
    HWND list = control("list", "LISTBOX", LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER, 10, 10, 150, 120, 10);
    HWND empty = control("empty", "LISTBOX", LBS_HASSTRINGS, 170, 10, 50, 50, 11);
    static const char* items[] = {"apple", "Banana", "apple pie", "APPLE", "cherry", "banana", "app"};
    for (int i = 0; i < 7; ++i) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)items[i]);
    static const char* strings[] = {"apple", "APPLE", "banana", "app", "apple pie", "cherry", "zzz", "", "ap"};
    /* The search begins at the item after start and wraps round at the end, so -1 covers the list
       from the top. An exact search for "apple" ignores case: from -1 it meets index 0, from 0
       index 3 ("APPLE"), and from 3 it wraps back to 0. The values 7 and 100 lie past the last
       item. */
    static const int starts[] = {-1, 0, 2, 3, 5, 6, 7, 100};
    /* Two messages, nine strings and eight starts give 144 rows, and the loop order fixes the
       order of the rows in the table. */
    for (int m = 0; m < 2; ++m)
        for (size_t s = 0; s < sizeof strings / sizeof strings[0]; ++s)
            for (size_t k = 0; k < sizeof starts / sizeof starts[0]; ++k) {
                /* A start of -1 is widened with its sign, so it reaches the control as the
                   all-ones value that the message takes for "from the top". */
                LRESULT r = SendMessageA(list, m ? LB_FINDSTRING : LB_FINDSTRINGEXACT, (WPARAM)starts[k], (LPARAM)strings[s]);
                table_row("%s\t%d\t\"%s\"\t%d", m ? "LB_FINDSTRING" : "LB_FINDSTRINGEXACT", starts[k], strings[s], (int)r);
            }
    for (int m = 0; m < 2; ++m) {
        LRESULT r = SendMessageA(empty, m ? LB_FINDSTRING : LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"apple");
        table_row("%s\t-1\t\"apple\" (empty list)\t%d", m ? "LB_FINDSTRING" : "LB_FINDSTRINGEXACT", (int)r);
    }
    table_close();

    table_open("ctl_listbox_point.tsv",
               "LB_ITEMFROMPOINT on a list box of 150x120 (WS_BORDER|WS_VSCROLL, client size in the '=' facts) with 10 items.\n"
               "setup: the item height (font: the named font via WM_SETFONT, or LB_SETITEMHEIGHT) and top index.\n"
               "result: LOWORD = item index, HIWORD = 1 when the point is outside the client area or below the last item.",
               "setup\tx\ty\tindex\toutside\traw");
    /* The same list box serves the second table, so the seven search items have to go first. */
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 10; ++i) {
        char text[16];
        snprintf(text, sizeof text, "item %d", i);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)text);
    }
    /* A negative height asks for the character height in pixels instead of the cell height. The
       list box does not take over the font, so it is deleted only after the window is destroyed. */
    HFONT tahoma = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    /* The variants build on each other: the font first, then a fixed item height of 16, then that
       same height with item 3 at the top. The last two rows of settings share the label
       LB_SETITEMHEIGHT(16) and differ in the top index that is printed. */
    for (int variant = 0; variant < 3; ++variant) {
        char setup[128];
        if (variant == 0) {
            SendMessageA(list, WM_SETFONT, (WPARAM)tahoma, TRUE);
        } else if (variant == 1) {
            SendMessageA(list, LB_SETITEMHEIGHT, 0, 16);
        } else {
            SendMessageA(list, LB_SETTOPINDEX, 3, 0);
        }
        /* Read back after the change, because the points below are placed on the edges of the rows
           as they are now. */
        int h = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
        RECT client;
        GetClientRect(list, &client);
        snprintf(setup, sizeof setup, "%s; item height %d; top %d; client (%ld,%ld)",
                 variant == 0 ? "WM_SETFONT(Tahoma -11)" : "LB_SETITEMHEIGHT(16)", h,
                 (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0), client.right, client.bottom);
        /* Each pair sits on both sides of an edge. With h at 16, y 15 is the last line of the
           first row and 16 the first of the second; client.bottom - 1 and client.bottom do the
           same for the client area. */
        int ys[] = {-1, 0, h - 1, h, h + 1, 2 * h - 1, 2 * h, client.bottom - 1, client.bottom, 10 * h - 1, 10 * h};
        int xs[] = {0, 50, client.right - 1, client.right, -1};
        for (size_t yi = 0; yi < sizeof ys / sizeof ys[0]; ++yi)
            for (size_t xi = 0; xi < sizeof xs / sizeof xs[0]; ++xi) {
                /* Keeps a cross instead of the full grid: eleven y values at x 50 and five x
                   values at y h - 1, with one point in common. That is 15 rows for each variant. */
                if (xi != 1 && yi != 2) continue; /* x varied on one row, y varied at one x */
                LRESULT r = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(xs[xi], ys[yi]));
                table_row("%s\t%d\t%d\t%d\t%d\t0x%08lX", setup, xs[xi], ys[yi], LOWORD(r), HIWORD(r), (unsigned long)r);
            }
    }
    table_close();
    /* The windows go before the font that the list box still uses. */
    DestroyWindow(list);
    DestroyWindow(empty);
    DeleteObject(tahoma);
}

/* ---- edit margins ---- */

static void edit_margins(void) {
    table_open("ctl_edit_margins.tsv",
               "EM_GETMARGINS of single-line edit controls (180x24, with and without WS_BORDER) after WM_SETFONT, and\n"
               "after EM_SETMARGINS(EC_LEFTMARGIN|EC_RIGHTMARGIN, EC_USEFONTINFO) or explicit values. Fonts are Wine's\n"
               "own faces at the given heights: the EC_USEFONTINFO values depend on the font's glyph metrics.\n"
               "pos0: EM_POSFROMCHAR(0) x of the text \"Wg\"; rect: EM_GETRECT; font: tmHeight tmAveCharWidth tmMaxCharWidth\n"
               "and the A and C widths of 'W' (GetCharABCWidths).",
               "face\theight\tborder\tstep\tleft\tright\tpos0\trect\tfont");
    /* A height of 0 marks the stock font. It is fetched instead of created, its face name here is
       only a label for the table, and it must not be deleted below. */
    static const struct { const char* face; int height; } fonts[] = {
        {"Tahoma", -11}, {"Tahoma", -13}, {"Tahoma", -16}, {"Tahoma", -24}, {"System", 0}};
    for (size_t f = 0; f < sizeof fonts / sizeof fonts[0]; ++f)
        for (int border = 0; border < 2; ++border) {
            /* A new control for each font and border, so margins set in one run cannot carry over
               into the next. Five fonts, two borders and five steps give 50 rows. */
            HWND edit = control("edit", "EDIT", ES_AUTOHSCROLL | (border ? WS_BORDER : 0), 10, 150, 180, 24, 20);
            SetWindowTextA(edit, "Wg");
            HFONT font = fonts[f].height ? CreateFontA(fonts[f].height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                                       0, 0, fonts[f].face)
                                         : GetStockObject(SYSTEM_FONT);
            /* Measures the font by itself, before the control is given it. The old font is
               selected back before the context is released, so that the new one is free to be
               deleted later. */
            HDC screen = GetDC(edit);
            HGDIOBJ old = SelectObject(screen, font);
            TEXTMETRICA tm;
            GetTextMetricsA(screen, &tm);
            ABC abc;
            /* GetCharABCWidths fails for fonts that are not TrueType. The zeros then give defined
               numbers to print, and the "none:" prefix tells them from measured widths. */
            memset(&abc, 0, sizeof abc);
            BOOL have_abc = GetCharABCWidthsA(screen, 'W', 'W', &abc);
            SelectObject(screen, old);
            ReleaseDC(edit, screen);
            char facts[128];
            snprintf(facts, sizeof facts, "height=%ld ave=%ld max=%ld A=%s%d C=%s%d", tm.tmHeight, tm.tmAveCharWidth,
                     tm.tmMaxCharWidth, have_abc ? "" : "none:", abc.abcA, have_abc ? "" : "none:", abc.abcC);
            /* The steps add up on one control, so their order is part of the record. Step 0 shows
               the state at creation, and step 4 sets the font again after explicit margins, which
               shows whether they survive it. */
            for (int step = 0; step < 5; ++step) {
                const char* what = "created";
                if (step == 1) SendMessageA(edit, WM_SETFONT, (WPARAM)font, TRUE), what = "WM_SETFONT";
                if (step == 2)
                    SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(EC_USEFONTINFO, EC_USEFONTINFO)),
                        what = "EM_SETMARGINS(EC_USEFONTINFO)";
                if (step == 3) SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 5)),
                        what = "EM_SETMARGINS(3,5)";
                if (step == 4) SendMessageA(edit, WM_SETFONT, (WPARAM)font, TRUE), what = "WM_SETFONT again";
                /* The left margin is in the low word and the right one in the high word: margins 3
                   and 5 come back as 0x00050003. */
                LRESULT m = SendMessageA(edit, EM_GETMARGINS, 0, 0);
                /* The low word is x. It goes through short when printed because a position
                   scrolled out to the left is negative. */
                LRESULT pos = SendMessageA(edit, EM_POSFROMCHAR, 0, 0);
                RECT r;
                SendMessageA(edit, EM_GETRECT, 0, (LPARAM)&r);
                table_row("%s\t%d\t%d\t%s\t%d\t%d\t%d\t(%ld,%ld,%ld,%ld)\t%s", fonts[f].face, fonts[f].height, border,
                          what, LOWORD(m), HIWORD(m), (short)LOWORD(pos), r.left, r.top, r.right, r.bottom, facts);
            }
            /* The edit control still refers to the font, so it is destroyed first. */
            DestroyWindow(edit);
            if (fonts[f].height) DeleteObject(font);
        }
    table_close();
}

/* ---- up-down ---- */

static void note_updown(HWND ud) {
    int lo = 0, hi = 0;
    /* Both limits come back through pointers, the lower one in wParam and the upper one in lParam.
       Zeroed variables keep the output defined if nothing is written. */
    SendMessageA(ud, UDM_GETRANGE32, (WPARAM)&lo, (LPARAM)&hi);
    BOOL error = FALSE;
    /* The position is the return value, so failure needs the separate flag in lParam. */
    int pos = (int)SendMessageA(ud, UDM_GETPOS32, 0, (LPARAM)&error);
    log_note("range=%d..%d pos=%d error=%d focus=%s capture=%s", lo, hi, pos, error, window_name(GetFocus()),
             window_name(GetCapture()));
}

/* The action is logged before the click so that the messages it causes stand below it, and the
   state is read only after click_client has pumped them through. x 8 is the middle of the 16-pixel
   control; y 7 falls in the upper half of its 30 pixels and 22 in the lower. */
static void updown_click(HWND ud, const char* text, int y) {
    log_action("%s", text);
    click_client(ud, 8, y);
    note_updown(ud);
}

/* Typed keys go to the window with the focus, not to ud, so the caller has to call SetFocus on the
   control first. */
static void updown_key(HWND ud, const char* text, WORD vk) {
    log_action("%s", text);
    press_key(vk);
    note_updown(ud);
}

static void updown(void) {
    log_open("ctl_updown.tsv",
             "Up-down control (msctls_updown32, UDS_ARROWKEYS, no buddy) 16x30 at (10,10) of a top-level window 'parent'.\n"
             "Clicks at the middle of the upper and lower halves: WM_LBUTTONDOWN and WM_LBUTTONUP posted to the control\n"
             "(so no WM_PARENTNOTIFY); keys with SendInput while the control has the focus.\n"
             "Logged: every message of 'parent' except painting, colour, cursor, mouse-move, UI-state and custom-draw ones;\n"
             "'=' rows: UDM_GETRANGE32 and UDM_GETPOS32 afterwards (error = UDM_GETPOS32's error flag).");
    HWND ud = control("updown", UPDOWN_CLASSA, UDS_ARROWKEYS, 10, 10, 16, 30, 30);
    pump();
    /* This section has to come first: it records the range and position the control starts with,
       before any message changes them. */
    log_begin("default-range");
    note_updown(ud);
    updown_click(ud, "click up arrow", 7);
    updown_click(ud, "click down arrow", 22);
    log_end();

    log_begin("range-0-10");
    log_action("UDM_SETRANGE32(0,10) UDM_SETPOS32(5)");
    /* The lower limit is in wParam and the upper in lParam. */
    SendMessageA(ud, UDM_SETRANGE32, 0, 10);
    SendMessageA(ud, UDM_SETPOS32, 0, 5);
    note_updown(ud);
    updown_click(ud, "click up arrow", 7);
    updown_click(ud, "click down arrow", 22);
    log_action("SetFocus(updown)");
    SetFocus(ud);
    pump();
    updown_key(ud, "key VK_UP", VK_UP);
    updown_key(ud, "key VK_DOWN", VK_DOWN);
    log_action("UDM_SETPOS32(10) then click up arrow at the top");
    /* Puts the position on the upper limit so that the next click up has no room left. UDS_WRAP is
       not set on this control. */
    SendMessageA(ud, UDM_SETPOS32, 0, 10);
    click_client(ud, 8, 7);
    note_updown(ud);
    log_action("UDM_SETPOS32(50) out of range");
    /* The message returns the position held before the call, so what became of the 50 has to be
       read separately by note_updown. */
    LRESULT old = SendMessageA(ud, UDM_SETPOS32, 0, 50);
    log_note("UDM_SETPOS32 returned %d", (int)old);
    note_updown(ud);
    log_end();

    log_begin("full-range");
    log_action("UDM_SETRANGE32(INT_MIN,INT_MAX) UDM_SETPOS32(0)");
    /* The lowest int is written as a subtraction because 2147483648 does not fit an int, so
       putting a minus before it would not give an int constant. */
    SendMessageA(ud, UDM_SETRANGE32, (WPARAM)(-2147483647 - 1), 2147483647);
    SendMessageA(ud, UDM_SETPOS32, 0, 0);
    note_updown(ud);
    updown_click(ud, "click up arrow", 7);
    log_end();
    /* Destroyed after log_end, outside the recorded section. table_close also ends a record begun
       with log_open. */
    DestroyWindow(ud);
    table_close();
}

/* ---- track bar ---- */

static void note_trackbar(HWND tb) {
    /* Asked for afresh at each note, since the thumb's rectangle moves with the position. */
    RECT channel, thumb;
    SendMessageA(tb, TBM_GETCHANNELRECT, 0, (LPARAM)&channel);
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    log_note("pos=%d channel=(%ld,%ld,%ld,%ld) thumb=(%ld,%ld,%ld,%ld) focus=%s", (int)SendMessageA(tb, TBM_GETPOS, 0, 0),
             channel.left, channel.top, channel.right, channel.bottom, thumb.left, thumb.top, thumb.right, thumb.bottom,
             window_name(GetFocus()));
}

static void trackbar(void) {
    log_open("ctl_trackbar.tsv",
             "Track bar (msctls_trackbar32, TBS_HORZ|TBS_BOTH|TBS_NOTICKS) 200x30 at (10,60) of 'parent', range 0..100.\n"
             "Logged as in ctl_updown.tsv; '=' rows: TBM_GETPOS, TBM_GETCHANNELRECT and TBM_GETTHUMBRECT afterwards.\n"
             "The WM_HSCROLL facts: code = the TB_ code (same numbers as SB_: 0 LINEUP, 1 LINEDOWN, 2 PAGEUP,\n"
             "3 PAGEDOWN, 4 THUMBPOSITION, 5 THUMBTRACK, 6 TOP, 7 BOTTOM, 8 ENDTRACK), pos = HIWORD(wParam).");
    HWND tb = control("trackbar", TRACKBAR_CLASSA, TBS_HORZ | TBS_BOTH | TBS_NOTICKS, 10, 60, 200, 30, 40);
    /* The range is packed with the minimum in the low word and the maximum in the high word. Range
       and position are set and pumped before log_begin, so the section starts from a settled bar
       at 20. */
    SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageA(tb, TBM_SETPOS, TRUE, 20);
    pump();
    log_begin("trackbar");
    log_note("TBM_GETPAGESIZE=%d TBM_GETLINESIZE=%d", (int)SendMessageA(tb, TBM_GETPAGESIZE, 0, 0),
             (int)SendMessageA(tb, TBM_GETLINESIZE, 0, 0));
    note_trackbar(tb);
    RECT thumb, channel;
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    SendMessageA(tb, TBM_GETCHANNELRECT, 0, (LPARAM)&channel);
    /* Worked out once for all the clicks: on a horizontal bar the thumb moves only sideways, so
       its middle height stays the same. */
    int mid_y = (thumb.top + thumb.bottom) / 2;
    log_action("click channel right of the thumb");
    /* At position 20 of 100 the thumb is in the left part of the 200-pixel bar, so x 170 is well
       to the right of it. */
    click_client(tb, 170, mid_y);
    note_trackbar(tb);
    log_action("click channel left of the thumb");
    click_client(tb, channel.left + 2, mid_y);
    note_trackbar(tb);
    /* The two clicks may have moved the thumb, and the drag must begin on it, so its rectangle is
       read again. */
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    int tx = (thumb.left + thumb.right) / 2;
    log_action("drag thumb from x=%d by +40 in 4 moves", tx);
    post_mouse(tb, WM_LBUTTONDOWN, tx, mid_y, MK_LBUTTON);
    pump();
    /* Pumping after each move makes the control handle 10, 20, 30 and 40 pixels as separate steps.
       The release below is at the same +40, so it adds no travel of its own. */
    for (int i = 1; i <= 4; ++i) {
        post_mouse(tb, WM_MOUSEMOVE, tx + 10 * i, mid_y, MK_LBUTTON);
        pump();
    }
    post_mouse(tb, WM_LBUTTONUP, tx + 40, mid_y, 0);
    pump();
    note_trackbar(tb);
    log_action("SetFocus(trackbar)");
    SetFocus(tb);
    pump();
    /* Each key starts from the position the one before it left, so reordering the entries changes
       the recorded numbers. End and Home come last because they jump to the limits. */
    static const struct { WORD vk; const char* name; } keys[] = {
        {VK_RIGHT, "VK_RIGHT"}, {VK_LEFT, "VK_LEFT"}, {VK_UP, "VK_UP"}, {VK_DOWN, "VK_DOWN"},
        {VK_NEXT, "VK_NEXT"},   {VK_PRIOR, "VK_PRIOR"}, {VK_END, "VK_END"}, {VK_HOME, "VK_HOME"},
    };
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        log_action("key %s", keys[i].name);
        press_key(keys[i].vk);
        note_trackbar(tb);
    }
    log_action("TBM_SETPOS(TRUE,150) out of range");
    /* 150 lies above the range 0..100, and the note afterwards records the position the bar
       settled on. The -5 below tries the other end. */
    SendMessageA(tb, TBM_SETPOS, TRUE, 150);
    pump();
    note_trackbar(tb);
    log_action("TBM_SETPOS(TRUE,-5) out of range");
    SendMessageA(tb, TBM_SETPOS, TRUE, -5);
    pump();
    note_trackbar(tb);
    log_end();
    DestroyWindow(tb);
    table_close();
}

/* ---- hot key ---- */

static void hotkey(void) {
    table_open("ctl_hotkey.tsv",
               "Hot-key control (msctls_hotkey32): HKM_SETHOTKEY(MAKEWORD(vk, modifiers)) then HKM_GETHOTKEY; text: the\n"
               "control's window text (WM_GETTEXT); names: GetKeyNameTextA of each part's scan code as the control's\n"
               "text is made (modifier names, then the key, with the extended bit when HOTKEYF_EXT is set).",
               "vk\tmodifiers\tset\tget\ttext\tnames");
    HWND hk = control("hotkey", HOTKEY_CLASSA, WS_BORDER, 10, 100, 200, 22, 50);
    /* Delete and Home appear with and without HOTKEYF_EXT because the navigation key and its
       numeric keypad twin share a virtual key here and differ only in that bit. The entry with 0
       and 0 is the empty hot key. */
    static const struct { WORD vk; const char* vk_name; BYTE mods; const char* mod_names; } cases[] = {
        {VK_F5, "VK_F5", HOTKEYF_CONTROL | HOTKEYF_SHIFT, "HOTKEYF_CONTROL|HOTKEYF_SHIFT"},
        {VK_DELETE, "VK_DELETE", HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT, "HOTKEYF_CONTROL|HOTKEYF_ALT|HOTKEYF_EXT"},
        {VK_DELETE, "VK_DELETE", HOTKEYF_CONTROL | HOTKEYF_ALT, "HOTKEYF_CONTROL|HOTKEYF_ALT"},
        {VK_HOME, "VK_HOME", HOTKEYF_SHIFT | HOTKEYF_EXT, "HOTKEYF_SHIFT|HOTKEYF_EXT"},
        {VK_HOME, "VK_HOME", HOTKEYF_SHIFT, "HOTKEYF_SHIFT"},
        {'A', "'A'", HOTKEYF_ALT, "HOTKEYF_ALT"},
        {'A', "'A'", 0, "0"},
        {0, "0", 0, "0"},
        {VK_INSERT, "VK_INSERT", HOTKEYF_CONTROL | HOTKEYF_EXT, "HOTKEYF_CONTROL|HOTKEYF_EXT"},
        {VK_RETURN, "VK_RETURN", HOTKEYF_CONTROL, "HOTKEYF_CONTROL"},
        {VK_SPACE, "VK_SPACE", HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_ALT, "HOTKEYF_CONTROL|HOTKEYF_SHIFT|HOTKEYF_ALT"},
        {VK_F12, "VK_F12", HOTKEYF_ALT, "HOTKEYF_ALT"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        /* The key is in the low byte and the modifiers in the high byte: VK_F5 is 0x74 and Control
           with Shift is 2 + 1, which gives 0x0374. */
        WORD set = MAKEWORD(cases[i].vk, cases[i].mods);
        SendMessageA(hk, HKM_SETHOTKEY, set, 0);
        pump();
        WORD get = (WORD)SendMessageA(hk, HKM_GETHOTKEY, 0, 0);
        char text[128] = "";
        GetWindowTextA(hk, text, sizeof text);
        char names[160] = "";
        /* This order, Control, Shift, Alt, decides the order of the names in the text, however the
           flags were written in the case. */
        static const struct { BYTE flag; WORD vk; } mods[] = {
            {HOTKEYF_CONTROL, VK_CONTROL}, {HOTKEYF_SHIFT, VK_SHIFT}, {HOTKEYF_ALT, VK_MENU}};
        for (int m = 0; m < 3; ++m)
            if (cases[i].mods & mods[m].flag) {
                char name[64] = "";
                /* GetKeyNameText takes the scan code in bits 16 to 23, as in the lParam of a key
                   message, so Control's scan code 0x1D becomes 0x001D0000. */
                GetKeyNameTextA((LONG)MapVirtualKeyA(mods[m].vk, MAPVK_VK_TO_VSC) << 16, name, sizeof name);
                /* Appends at the present end of names. The separator is left out for the first
                   part, and the remaining size passed on keeps a long name from running past the
                   buffer. */
                size_t len = strlen(names);
                snprintf(names + len, sizeof names - len, "%s%s", len ? " + " : "", name);
            }
        /* A key of 0 has no name to look up, so the empty hot key keeps an empty names column. */
        if (cases[i].vk) {
            char name[64] = "";
            LONG lp = (LONG)MapVirtualKeyA(cases[i].vk, MAPVK_VK_TO_VSC) << 16;
            /* Bit 24 marks an extended key. Delete has scan code 0x53, which makes 0x00530000 for
               the keypad key and 0x01530000 for the separate one. */
            if (cases[i].mods & HOTKEYF_EXT) lp |= 1 << 24;
            GetKeyNameTextA(lp, name, sizeof name);
            size_t len = strlen(names);
            snprintf(names + len, sizeof names - len, "%s%s", len ? " + " : "", name);
        }
        table_row("%s\t%s\t0x%04X\t0x%04X\t\"%s\"\t\"%s\"", cases[i].vk_name, cases[i].mod_names, set, get, text, names);
    }
    DestroyWindow(hk);
    table_close();
}

/* ---- key names and virtual-key mapping ---- */

static void key_names(void) {
    table_open("ctl_keynames.tsv",
               "GetKeyNameTextA(scan << 16 | ext << 24) for scan codes 0x01-0x58 and the extended variants, with the US\n"
               "keyboard layout. Wine's names come from its keyboard driver's own table.",
               "scan\text\tname\tlength");
    for (int ext = 0; ext < 2; ++ext)
        for (int scan = 1; scan <= 0x5D; ++scan) {
            /* Codes 0x59 to 0x5D are asked for only in their extended form. */
            if (scan > 0x58 && !ext) continue;
            char name[64] = "";
            int n = GetKeyNameTextA((scan << 16) | (ext << 24), name, sizeof name);
            /* Extended codes without a name are left out, while plain codes without one still get
               a row with length 0, so the plain part of the table has no gaps. */
            if (ext && n == 0) continue;
            table_row("0x%02X\t%d\t\"%s\"\t%d", scan, ext, name, n);
        }
    table_close();

    table_open("ctl_mapvirtualkey.tsv",
               "MapVirtualKeyA with the US keyboard layout: to_scan = MAPVK_VK_TO_VSC, back = MAPVK_VSC_TO_VK of that scan\n"
               "code, char = MAPVK_VK_TO_CHAR (bit 31 set for a dead key).",
               "vk\tname\tto_scan\tback\tchar");
/* Pairs a value with its own spelling. The # operator takes the argument before it is expanded, so
   the text is "VK_BACK" and not the number behind it. */
#define K(x) {x, #x}
    static const struct { UINT vk; const char* name; } vks[] = {
        K(VK_BACK), K(VK_TAB), K(VK_RETURN), K(VK_SHIFT), K(VK_CONTROL), K(VK_MENU), K(VK_PAUSE), K(VK_CAPITAL),
        K(VK_ESCAPE), K(VK_SPACE), K(VK_PRIOR), K(VK_NEXT), K(VK_END), K(VK_HOME), K(VK_LEFT), K(VK_UP),
        K(VK_RIGHT), K(VK_DOWN), K(VK_SNAPSHOT), K(VK_INSERT), K(VK_DELETE), K(VK_LWIN), K(VK_APPS),
        K(VK_NUMPAD0), K(VK_NUMPAD7), K(VK_MULTIPLY), K(VK_ADD), K(VK_SUBTRACT), K(VK_DECIMAL), K(VK_DIVIDE),
        K(VK_F1), K(VK_F5), K(VK_F10), K(VK_F11), K(VK_F12), K(VK_NUMLOCK), K(VK_SCROLL), K(VK_LSHIFT),
        K(VK_RSHIFT), K(VK_LCONTROL), K(VK_RCONTROL), K(VK_LMENU), K(VK_RMENU), K(VK_OEM_1), K(VK_OEM_PLUS),
        K(VK_OEM_COMMA), K(VK_OEM_MINUS), K(VK_OEM_PERIOD), K(VK_OEM_2), K(VK_OEM_3), K(VK_OEM_4), K(VK_OEM_5),
        K(VK_OEM_6), K(VK_OEM_7), {'0', "'0'"}, {'9', "'9'"}, {'A', "'A'"}, {'Z', "'Z'"},
    };
#undef K
    for (size_t i = 0; i < sizeof vks / sizeof vks[0]; ++i) {
        UINT scan = MapVirtualKeyA(vks[i].vk, MAPVK_VK_TO_VSC);
        /* This need not lead back to the same key: MAPVK_VSC_TO_VK does not tell left from right,
           so VK_LSHIFT comes back as VK_SHIFT. */
        UINT back = MapVirtualKeyA(scan, MAPVK_VSC_TO_VK);
        UINT ch = MapVirtualKeyA(vks[i].vk, MAPVK_VK_TO_CHAR);
        table_row("0x%02X\t%s\t0x%02X\t0x%02X\t0x%08X", vks[i].vk, vks[i].name, scan, back, ch);
    }
    table_close();
}

/* ---- date-time picker ---- */

static void note_picker(HWND dtp) {
    SYSTEMTIME st;
    /* Cleared because the message fills in the structure only when the picker holds a valid time. */
    memset(&st, 0, sizeof st);
    LRESULT r = SendMessageA(dtp, DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
    char text[128] = "";
    GetWindowTextA(dtp, text, sizeof text);
    /* There is no calendar window while the list is not dropped down on some implementations, so
       the handle is tested before its visibility is asked for. */
    HWND cal = (HWND)SendMessageA(dtp, DTM_GETMONTHCAL, 0, 0);
    const char* calendar = !cal ? "none" : IsWindowVisible(cal) ? "shown" : "hidden";
    /* The control's text is left out unless a date is set, because it could contain the day of the
       recording and would then differ from run to run. */
    if (r != GDT_VALID)
        log_note("get=%s text=(today) calendar=%s focus=%s", r == GDT_NONE ? "GDT_NONE" : "GDT_ERROR", calendar,
                 window_name(GetFocus()));
    else
        log_note("get=GDT_VALID date=%04d-%02d-%02dT%02d:%02d:%02d text=\"%s\" calendar=%s focus=%s", st.wYear,
                 st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, text, calendar, window_name(GetFocus()));
}

static void picker(void) {
    log_open("ctl_datetime.tsv",
             "Date-time picker (SysDateTimePick32) 160x24 at (10,140) of 'parent', locale en-US. Logged as in ctl_updown.tsv;\n"
             "'=' rows: DTM_GETSYSTEMTIME, the window text, the month calendar of DTM_GETMONTHCAL (none, hidden or\n"
             "shown), the focus. A new picker shows the day of the recording, left out as text=(today).");
    /* The third member is the day of the week: 2024, February, Thursday (4), the 29th, 13:45:30. A
       fixed date keeps the record repeatable. */
    SYSTEMTIME st = {2024, 2, 4, 29, 13, 45, 30, 0};
    log_begin("date");
    HWND dtp = control("picker", DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT | DTS_SHOWNONE, 10, 140, 160, 24, 60);
    HWND calendar = (HWND)SendMessageA(dtp, DTM_GETMONTHCAL, 0, 0);
    /* Named so that the log can refer to it by name where the focus or a message involves it. */
    if (calendar) name_window(calendar, "calendar");
    pump();
    note_picker(dtp);
    log_action("DTM_SETSYSTEMTIME(GDT_VALID, 2024-02-29 13:45:30)");
    LRESULT r = SendMessageA(dtp, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    pump();
    log_note("returned=%d", (int)r);
    note_picker(dtp);
    log_action("DTM_SETFORMAT(\"dd/MM/yyy\")");
    SendMessageA(dtp, DTM_SETFORMATA, 0, (LPARAM)"dd/MM/yyy");
    pump();
    note_picker(dtp);
    log_action("DTM_SETFORMAT(\"d MMM yy 'at' HH:mm tt\")");
    /* The single quotes keep "at" as literal text; otherwise its letters would be read as part of
       the format. */
    SendMessageA(dtp, DTM_SETFORMATA, 0, (LPARAM)"d MMM yy 'at' HH:mm tt");
    pump();
    note_picker(dtp);
    log_action("DTM_SETFORMAT(\"dd/MM/yyy\")");
    /* Back to a purely numeric format, which the key presses below rely on: the first field is the
       day and the second the month. */
    SendMessageA(dtp, DTM_SETFORMATA, 0, (LPARAM)"dd/MM/yyy");
    pump();
    log_action("SetFocus(picker)");
    SetFocus(dtp);
    pump();
    note_picker(dtp);
    log_action("key VK_UP (first field)");
    /* The day stands at 29, the last one in February 2024, so this step up starts at the end of
       the field's range. */
    press_key(VK_UP);
    note_picker(dtp);
    log_action("key VK_RIGHT then VK_DOWN (second field)");
    press_key(VK_RIGHT);
    press_key(VK_DOWN);
    note_picker(dtp);
    log_action("keys '1' '5' typed into the field");
    /* The selection is on the month field after VK_RIGHT, so the digits make 15, which is more
       than the twelve months. */
    press_key('1');
    press_key('5');
    note_picker(dtp);
    log_action("key VK_F4 (open the calendar)");
    press_key(VK_F4);
    note_picker(dtp);
    log_action("key VK_ESCAPE (close the calendar)");
    press_key(VK_ESCAPE);
    note_picker(dtp);
    log_action("DTM_SETSYSTEMTIME(GDT_NONE)");
    /* The empty state is available because the picker was made with DTS_SHOWNONE. */
    r = SendMessageA(dtp, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    pump();
    log_note("returned=%d", (int)r);
    note_picker(dtp);
    log_action("DTM_SETSYSTEMTIME(GDT_VALID, 2024-13-40) invalid");
    /* Both the month 13 and the day 40 are out of range. The return value and the note after it
       show whether the picker took the date and what it holds now. */
    SYSTEMTIME bad = {2024, 13, 0, 40, 0, 0, 0, 0};
    r = SendMessageA(dtp, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&bad);
    pump();
    log_note("returned=%d", (int)r);
    note_picker(dtp);
    /* Sets February 2024 again, since the search for day 10 below accepts only a date in month 2. */
    SendMessageA(dtp, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    log_action("click the drop-down button");
    /* x 150 is ten pixels from the right edge of the 160-pixel picker, where the drop-down button
       is, and y 12 is half its height. */
    click_client(dtp, 150, 12);
    note_picker(dtp);
    log_action("key VK_ESCAPE in the open calendar");
    press_key(VK_ESCAPE);
    note_picker(dtp);
    log_action("click the drop-down button again");
    click_client(dtp, 150, 12);
    note_picker(dtp);
    HWND shown = (HWND)SendMessageA(dtp, DTM_GETMONTHCAL, 0, 0);
    /* The second click on the button can leave the calendar open or closed, depending on how the
       Escape before it was taken. One more click is sent only when it is not showing, because on
       an open calendar it would close it. */
    if (!shown || !IsWindowVisible(shown)) {
        log_action("click the drop-down button (closed: open it)");
        click_client(dtp, 150, 12);
        note_picker(dtp);
    }
    /* The handle is fetched and named again because the calendar window need not be the one seen
       when the picker was created. */
    HWND cal = (HWND)SendMessageA(dtp, DTM_GETMONTHCAL, 0, 0);
    if (cal) {
        name_window(cal, "calendar");
        RECT day;
        MCHITTESTINFO hit;
        memset(&hit, 0, sizeof hit);
        /* The calendar goes by this size to know which version of the structure it was given, so
           it must be set before the first hit test. */
        hit.cbSize = sizeof hit;
        /* The first of the month: find it by hit testing the calendar's grid. */
        RECT client;
        GetClientRect(cal, &client);
        int found = 0;
        /* Tries every second pixel, row by row. Both loops test found, so the search ends at the
           first point that hits. */
        for (int y = client.top; y < client.bottom && !found; y += 2)
            for (int x = client.left; x < client.right && !found; x += 2) {
                hit.pt.x = x, hit.pt.y = y;
                SendMessageA(cal, MCM_HITTEST, 0, (LPARAM)&hit);
                /* The grid can also show days of the neighbouring months, so the month is compared
                   as well as the day. */
                if (hit.uHit == MCHT_CALENDARDATE && hit.st.wMonth == 2 && hit.st.wDay == 10) {
                    /* The first hit is at the edge of the day's cell, and three pixels further in
                       both directions moves the click inside it. Only left and top are used, as a
                       point. */
                    day.left = x + 3, day.top = y + 3;
                    found = 1;
                }
            }
        log_action("click day 10 in the calendar");
        /* day is filled in only when the search succeeded, so it is read only then. */
        if (found) click_client(cal, day.left, day.top);
        else log_note("day 10 not found by MCM_HITTEST");
        note_picker(dtp);
    }
    log_end();
    DestroyWindow(dtp);

    log_begin("time");
    /* A new window in the same place, under its own id, because the time format is chosen by a
       style at creation. */
    dtp = control("picker", DATETIMEPICK_CLASSA, DTS_TIMEFORMAT, 10, 140, 160, 24, 61);
    SendMessageA(dtp, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    pump();
    note_picker(dtp);
    log_action("SetFocus(picker) key VK_UP");
    SetFocus(dtp);
    pump();
    press_key(VK_UP);
    note_picker(dtp);
    RECT rc;
    GetClientRect(dtp, &rc);
    log_action("click the up arrow of the up-down part");
    /* The time format puts an up-down part at the right edge. Eight pixels in from there and y 5
       fall on its upper arrow, as the control is 24 pixels high. */
    click_client(dtp, rc.right - 8, 5);
    note_picker(dtp);
    log_end();
    DestroyWindow(dtp);
    table_close();
}

/* ---- message numbers ---- */

static void numbers(void) {
    /* The values are constants fixed when the probe is built, so this table needs no control and
       gives its own source text in place of a recording. */
    table_open_source("ctl_numbers.tsv",
                      "Message, notification and style numbers of the controls, as the published SDK headers define them\n"
                      "(mingw-w64's headers, compiled into the probe).",
                      "name\tvalue\tdecimal", "published documentation (the SDK header values)");
/* The name is taken from the unexpanded argument, and the widening to long long keeps constants of
   signed and unsigned type apart until they are adjusted below. */
#define N(x) {#x, (long long)(x)}
    static const struct { const char* name; long long value; } n[] = {
        N(LB_ADDSTRING), N(LB_RESETCONTENT), N(LB_SETCURSEL), N(LB_GETCURSEL), N(LB_GETTEXT), N(LB_GETTEXTLEN),
        N(LB_GETCOUNT), N(LB_FINDSTRING), N(LB_FINDSTRINGEXACT), N(LB_GETITEMHEIGHT), N(LB_SETITEMHEIGHT),
        N(LB_ITEMFROMPOINT), N(LB_GETTOPINDEX), N(LB_SETTOPINDEX), N(LB_ERR), N(LBN_SELCHANGE), N(LBN_DBLCLK),
        N(EM_GETSEL), N(EM_SETSEL), N(EM_GETRECT), N(EM_SCROLLCARET), N(EM_SETPASSWORDCHAR), N(EM_EMPTYUNDOBUFFER),
        N(EM_SETMARGINS), N(EM_GETMARGINS), N(EM_POSFROMCHAR), N(EC_LEFTMARGIN), N(EC_RIGHTMARGIN), N(EC_USEFONTINFO),
        N(EN_CHANGE), N(UDM_SETRANGE), N(UDM_GETRANGE), N(UDM_SETPOS), N(UDM_GETPOS), N(UDM_SETRANGE32),
        N(UDM_GETRANGE32), N(UDM_SETPOS32), N(UDM_GETPOS32), N(UDN_DELTAPOS), N(UDS_ARROWKEYS), N(UDS_HORZ),
        N(TBM_GETPOS), N(TBM_GETRANGEMIN), N(TBM_GETRANGEMAX), N(TBM_SETPOS), N(TBM_SETRANGE), N(TBM_SETRANGEMIN),
        N(TBM_SETRANGEMAX), N(TBM_SETPAGESIZE), N(TBM_GETPAGESIZE), N(TBM_SETLINESIZE), N(TBM_GETLINESIZE),
        N(TBM_GETTHUMBRECT), N(TBM_GETCHANNELRECT), N(TBM_SETTHUMBLENGTH), N(TBM_GETTHUMBLENGTH), N(TBM_SETTIC),
        N(TBM_CLEARTICS), N(TBM_SETTICFREQ), N(TBS_HORZ), N(TBS_VERT), N(TBS_BOTH), N(TBS_NOTICKS), N(TB_LINEUP),
        N(TB_LINEDOWN), N(TB_PAGEUP), N(TB_PAGEDOWN), N(TB_THUMBPOSITION), N(TB_THUMBTRACK), N(TB_TOP),
        N(TB_BOTTOM), N(TB_ENDTRACK), N(HKM_SETHOTKEY), N(HKM_GETHOTKEY), N(HKM_SETRULES), N(HOTKEYF_SHIFT),
        N(HOTKEYF_CONTROL), N(HOTKEYF_ALT), N(HOTKEYF_EXT), N(DTM_GETSYSTEMTIME), N(DTM_SETSYSTEMTIME),
        N(DTM_GETMONTHCAL), N(DTM_SETFORMATA), N(DTM_SETFORMATW), N(DTN_DATETIMECHANGE), N(DTN_DROPDOWN),
        N(DTN_CLOSEUP), N(DTS_SHORTDATEFORMAT), N(DTS_LONGDATEFORMAT), N(DTS_TIMEFORMAT), N(DTS_SHOWNONE),
        N(DTS_UPDOWN), N(GDT_VALID), N(GDT_NONE), N(GDT_ERROR), N(MCM_GETCURSEL), N(MCM_SETCURSEL), N(MCN_SELCHANGE),
        N(MCN_SELECT), N(NM_CUSTOMDRAW), N(NM_SETFOCUS), N(NM_KILLFOCUS), N(WM_NOTIFY), N(WM_USER),
    };
#undef N
    for (size_t i = 0; i < sizeof n / sizeof n[0]; ++i) {
        long long v = n[i].value;
        /* NM_CUSTOMDRAW, for one, is an unsigned expression worth 4294967284. Taken back to int it
           is -12, and the row shows 0xFFFFFFF4 and -12. LB_ERR is a negative int from the start
           and passes through unchanged. */
        if (v > 0x7FFFFFFF) v = (int)(unsigned)v; /* notification codes are negative ints */
        table_row("%s\t0x%08llX\t%lld", n[i].name, (unsigned long long)(unsigned)v, v);
    }
    table_close();
}

int main(int argc, char** argv) {
    table_dir_from_arguments(argc, argv, "controls");
    /* These classes have to be registered before the first CreateWindowEx that uses them. LISTBOX
       and EDIT are built into the system and need no entry here. */
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_HOTKEY_CLASS | ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
    /* The parent is made from this class on the next line, so the registration has to come first. */
    register_logging_class(TOP, 0);
    parent = make_window("parent", TOP, 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300, NULL, 0);
    pump();
    /* SendInput delivers keys to the foreground window's thread, so without this the key tests
       could type into some other program. */
    SetForegroundWindow(parent);
    pump();
    /* Installed once the parent is set up and before the recordings start, so that all of them
       leave out the same messages. */
    log_filter = quiet;
    /* Each function makes its own controls and destroys them before it returns, so they share only
       the parent window and the filter. */
    numbers();
    listbox();
    edit_margins();
    key_names();
    hotkey();
    updown();
    trackbar();
    picker();
    return 0;
}

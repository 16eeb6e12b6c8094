/*
 * Records the window messages a Win32 program receives and writes them as tab-separated rows under
 * "#" comment lines. A window of a class registered here runs logging_proc, which stores a row in
 * memory, lets a hook or DefWindowProcA handle the message, then fills in the result. pump drains
 * the queue and marks what it dispatches, so queued messages can be told from sent ones. The order
 * of calls is output folder, log_open, log_begin, then windows, input and pump, then log_end and
 * table_close. All state is in plain static and global variables without locking, so the code
 * expects one thread.
 */
#include "probe_common.h"

#include <stdarg.h>
#include <string.h>
#include <commctrl.h>

/* Empty until table_dir runs, which must come before a table is opened, because the file path is
   built from it. lstrcpynA cuts a longer folder name to MAX_PATH - 1 characters and still
   terminates it. */
static char out_dir[MAX_PATH];
static FILE* table;

void table_dir(const char* dir) { lstrcpynA(out_dir, dir, sizeof out_dir); }

/* Ends the process with status 2 when no folder was given, so a caller can carry on without
   checking. */
void table_dir_from_arguments(int argc, char** argv, const char* program) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", program);
        ExitProcess(2);
    }
    table_dir(argv[1]);
}

/* Looks the function up at run time because Wine's ntdll.dll exports it and the one in Windows
   does not; a direct import would keep the program from starting on Windows. */
const char* wine_version(void) {
    typedef const char* (*get_version)(void);
    get_version get = (get_version)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version");
    return get ? get() : "not Wine";
}

void table_open(const char* file, const char* about, const char* header) {
    table_open_source(file, about, header, NULL);
}

/* Ends the process if the file can't be created, so after it returns table is valid for table_row.
   A NULL source makes the header name the Wine version instead. */
void table_open_source(const char* file, const char* about, const char* header, const char* source) {
    char path[MAX_PATH * 2];
    snprintf(path, sizeof path, "%s\\%s", out_dir, file);
    /* Binary mode keeps each "\n" a single byte; text mode would write "\r\n" on Windows and the
       tables would differ between systems. */
    table = fopen(path, "wb");
    if (!table) {
        fprintf(stderr, "cannot write %s\n", path);
        ExitProcess(2);
    }
    /* One comment line per line of the description. */
    const char* line = about;
    /* "a\nb" gives "# a" and "# b". A newline at the very end adds no empty comment line, since
       the loop stops at the terminator, and a NULL or empty description writes nothing. */
    while (line && *line) {
        const char* end = strchr(line, '\n');
        int len = end ? (int)(end - line) : (int)strlen(line);
        fprintf(table, "# %.*s\n", len, line);
        line = end ? end + 1 : NULL;
    }
    if (source) fprintf(table, "# source: %s\n", source);
    else fprintf(table, "# source: recorded under Wine %s, virtual desktop 1280x1024x24 on Xvfb\n", wine_version());
    fprintf(table, "%s\n", header);
}

/* Takes the row without its line end, which is added here. The table must be open. */
void table_row(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vfprintf(table, fmt, args);
    va_end(args);
    fputc('\n', table);
}

/* Clearing the pointer makes a second call harmless. */
void table_close(void) {
    if (table) fclose(table);
    table = NULL;
}

/* ---- names ---- */

static struct { HWND hwnd; char name[24]; } names[64];
/* Entries 0 to name_count - 1 are in use. They are not removed when a window is destroyed. */
static int name_count;

/* Renames a handle already in the table in place, so each handle has one entry. Once 64 are taken,
   a new handle is not stored and window_name reports it as "other". */
void name_window(HWND hwnd, const char* name) {
    for (int i = 0; i < name_count; ++i)
        if (names[i].hwnd == hwnd) {
            lstrcpynA(names[i].name, name, sizeof names[i].name);
            return;
        }
    if (name_count < 64) {
        names[name_count].hwnd = hwnd;
        lstrcpynA(names[name_count].name, name, sizeof names[name_count].name);
        ++name_count;
    }
}

/* Returns a pointer into the table for a named window, so a later rename changes the text behind
   it; the log copies it for that reason. logging_proc compares with "other" to detect a window
   that has no name yet. */
const char* window_name(HWND hwnd) {
    if (!hwnd) return "null";
    for (int i = name_count - 1; i >= 0; --i)
        if (names[i].hwnd == hwnd) return names[i].name;
    if (hwnd == GetDesktopWindow()) return "desktop";
    return "other";
}

static const struct { UINT msg; const char* name; } message_names[] = {
    {0x0000, "WM_NULL"}, {0x0001, "WM_CREATE"}, {0x0002, "WM_DESTROY"}, {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"}, {0x0006, "WM_ACTIVATE"}, {0x0007, "WM_SETFOCUS"}, {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"}, {0x000B, "WM_SETREDRAW"}, {0x000C, "WM_SETTEXT"}, {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"}, {0x000F, "WM_PAINT"}, {0x0010, "WM_CLOSE"}, {0x0012, "WM_QUIT"},
    {0x0014, "WM_ERASEBKGND"}, {0x0015, "WM_SYSCOLORCHANGE"}, {0x0018, "WM_SHOWWINDOW"},
    {0x001A, "WM_SETTINGCHANGE"}, {0x001C, "WM_ACTIVATEAPP"}, {0x001F, "WM_CANCELMODE"},
    {0x0020, "WM_SETCURSOR"}, {0x0021, "WM_MOUSEACTIVATE"}, {0x0022, "WM_CHILDACTIVATE"},
    {0x0024, "WM_GETMINMAXINFO"}, {0x002B, "WM_DRAWITEM"}, {0x002C, "WM_MEASUREITEM"},
    {0x0030, "WM_SETFONT"}, {0x0031, "WM_GETFONT"}, {0x003D, "WM_GETOBJECT"},
    {0x0046, "WM_WINDOWPOSCHANGING"}, {0x0047, "WM_WINDOWPOSCHANGED"}, {0x004E, "WM_NOTIFY"},
    {0x0055, "WM_NOTIFYFORMAT"}, {0x007B, "WM_CONTEXTMENU"}, {0x007C, "WM_STYLECHANGING"},
    {0x007D, "WM_STYLECHANGED"}, {0x007F, "WM_GETICON"}, {0x0080, "WM_SETICON"}, {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"}, {0x0083, "WM_NCCALCSIZE"}, {0x0084, "WM_NCHITTEST"}, {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"}, {0x0087, "WM_GETDLGCODE"}, {0x0088, "WM_SYNCPAINT"},
    {0x00A0, "WM_NCMOUSEMOVE"}, {0x00A1, "WM_NCLBUTTONDOWN"}, {0x00A2, "WM_NCLBUTTONUP"},
    {0x0100, "WM_KEYDOWN"}, {0x0101, "WM_KEYUP"}, {0x0102, "WM_CHAR"}, {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"}, {0x0106, "WM_SYSCHAR"}, {0x0110, "WM_INITDIALOG"}, {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"}, {0x0113, "WM_TIMER"}, {0x0114, "WM_HSCROLL"}, {0x0115, "WM_VSCROLL"},
    {0x0116, "WM_INITMENU"}, {0x011F, "WM_MENUSELECT"}, {0x0120, "WM_MENUCHAR"}, {0x0121, "WM_ENTERIDLE"},
    {0x0127, "WM_CHANGEUISTATE"}, {0x0128, "WM_UPDATEUISTATE"}, {0x0129, "WM_QUERYUISTATE"},
    {0x0133, "WM_CTLCOLOREDIT"}, {0x0134, "WM_CTLCOLORLISTBOX"}, {0x0135, "WM_CTLCOLORBTN"},
    {0x0138, "WM_CTLCOLORSTATIC"}, {0x0200, "WM_MOUSEMOVE"}, {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"}, {0x0203, "WM_LBUTTONDBLCLK"}, {0x0204, "WM_RBUTTONDOWN"},
    {0x0205, "WM_RBUTTONUP"}, {0x020A, "WM_MOUSEWHEEL"}, {0x0210, "WM_PARENTNOTIFY"},
    {0x0211, "WM_ENTERMENULOOP"}, {0x0212, "WM_EXITMENULOOP"}, {0x0215, "WM_CAPTURECHANGED"},
    {0x0216, "WM_MOVING"}, {0x0231, "WM_ENTERSIZEMOVE"}, {0x0232, "WM_EXITSIZEMOVE"},
    {0x0281, "WM_IME_SETCONTEXT"}, {0x0282, "WM_IME_NOTIFY"}, {0x0285, "WM_IME_SELECT"}, {0x02A1, "WM_MOUSEHOVER"},
    {0x02A2, "WM_NCMOUSELEAVE"}, {0x02A3, "WM_MOUSELEAVE"}, {0x0300, "WM_CUT"}, {0x0301, "WM_COPY"},
    {0x0302, "WM_PASTE"}, {0x030F, "WM_QUERYNEWPALETTE"}, {0x0318, "WM_PRINTCLIENT"}, {0x031F, "WM_DWMNCRENDERINGCHANGED"},
};

/* Messages not in the table are shown relative to their range: 0x0401 becomes "WM_USER+1", 0x8002
   becomes "WM_APP+2", and values from 0xC000 up, where registered messages lie, stay hexadecimal. */
const char* message_name(UINT msg) {
    static char other[8][16];
    static int next;
    for (size_t i = 0; i < sizeof message_names / sizeof message_names[0]; ++i)
        if (message_names[i].msg == msg) return message_names[i].name;
    /* Eight buffers are used in turn, so one printf can hold several of these results. A result is
       overwritten by the eighth unlisted message after it, so copy it to keep it. */
    char* buf = other[next++ % 8];
    if (msg >= WM_USER && msg < WM_APP) snprintf(buf, 16, "WM_USER+%u", msg - WM_USER);
    else if (msg >= WM_APP && msg < 0xC000) snprintf(buf, 16, "WM_APP+%u", msg - WM_APP);
    else snprintf(buf, 16, "0x%04X", msg);
    return buf;
}

/* Joins flag names with "|": 0x0013 gives "NOSIZE|NOMOVE|NOACTIVATE". Text that does not fit in
   size is cut, and size must be at least 1. */
void swp_flags(char* out, size_t size, UINT flags) {
    static const struct { UINT bit; const char* name; } bits[] = {
        {SWP_NOSIZE, "NOSIZE"}, {SWP_NOMOVE, "NOMOVE"}, {SWP_NOZORDER, "NOZORDER"},
        {SWP_NOREDRAW, "NOREDRAW"}, {SWP_NOACTIVATE, "NOACTIVATE"}, {SWP_FRAMECHANGED, "FRAMECHANGED"},
        {SWP_SHOWWINDOW, "SHOWWINDOW"}, {SWP_HIDEWINDOW, "HIDEWINDOW"}, {SWP_NOCOPYBITS, "NOCOPYBITS"},
        {SWP_NOOWNERZORDER, "NOOWNERZORDER"}, {SWP_NOSENDCHANGING, "NOSENDCHANGING"},
        {0x0800, "NOCLIENTSIZE"}, {0x1000, "NOCLIENTMOVE"}, {SWP_DEFERERASE, "DEFERERASE"},
        {SWP_ASYNCWINDOWPOS, "ASYNCWINDOWPOS"}, {0x8000, "STATECHANGED"},
    };
    out[0] = 0;
    for (size_t i = 0; i < sizeof bits / sizeof bits[0]; ++i)
        if (flags & bits[i].bit) {
            if (out[0]) strncat(out, "|", size - strlen(out) - 1);
            strncat(out, bits[i].name, size - strlen(out) - 1);
            /* Clearing each named bit leaves the unknown ones in flags, which are then added as
               one number: 0x10001 gives "NOSIZE|0x10000". */
            flags &= ~bits[i].bit;
        }
    if (flags) {
        char rest[16];
        snprintf(rest, sizeof rest, "%s0x%X", out[0] ? "|" : "", flags);
        strncat(out, rest, size - strlen(out) - 1);
    }
    if (!out[0]) lstrcpynA(out, "0", (int)size);
}

/* These constants are special handle values, and HWND_TOP is 0. Testing them first makes a zero
   handle read "top" here, where window_name would say "null". */
static const char* insert_after_name(HWND after) {
    if (after == HWND_TOP) return "top";
    if (after == HWND_BOTTOM) return "bottom";
    if (after == HWND_TOPMOST) return "topmost";
    if (after == HWND_NOTOPMOST) return "notopmost";
    return window_name(after);
}

static void rect_text(char* out, size_t size, const RECT* r) {
    snprintf(out, size, "(%ld,%ld,%ld,%ld)", r->left, r->top, r->right, r->bottom);
}

/* The codes run from 0 to 8 and index the array directly. Horizontal scrolling uses the same
   numbers, so SB_LINELEFT is printed as SB_LINEUP. */
static const char* scroll_code(UINT code) {
    static const char* codes[] = {"SB_LINEUP", "SB_LINEDOWN", "SB_PAGEUP", "SB_PAGEDOWN", "SB_THUMBPOSITION",
                                  "SB_THUMBTRACK", "SB_TOP", "SB_BOTTOM", "SB_ENDSCROLL"};
    return code < 9 ? codes[code] : "?";
}

static const char* hittest_name(int ht) {
    switch (ht) {
    case HTERROR: return "HTERROR";
    case HTTRANSPARENT: return "HTTRANSPARENT";
    case HTNOWHERE: return "HTNOWHERE";
    case HTCLIENT: return "HTCLIENT";
    case HTCAPTION: return "HTCAPTION";
    case HTSYSMENU: return "HTSYSMENU";
    case HTVSCROLL: return "HTVSCROLL";
    case HTHSCROLL: return "HTHSCROLL";
    case HTBORDER: return "HTBORDER";
    default: {
        /* One shared buffer for unlisted codes: a second such call replaces the text, so use at
           most one call per printf. */
        static char buf[16];
        snprintf(buf, sizeof buf, "%d", ht);
        return buf;
    }
    }
}

/* Turns wParam and lParam into readable text. For several messages lParam points to a structure
   owned by the sender, so call this while the message is being handled, not later from a stored
   copy. */
void message_facts(char* out, size_t size, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    char a[64], b[64], c[64];
    /* Messages without a case below leave the facts empty. */
    out[0] = 0;
    (void)hwnd;
    switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE: {
        /* The window name can be a resource number instead of a string. IS_INTRESOURCE detects
           that, and reading such a value as text would crash. */
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lp;
        snprintf(out, size, "name=%s pos=(%d,%d) size=(%d,%d) parent=%s style=0x%08lX exstyle=0x%08lX",
                 cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "", cs->x, cs->y, cs->cx, cs->cy,
                 window_name(cs->hwndParent), (unsigned long)cs->style, (unsigned long)cs->dwExStyle);
        break;
    }
    case WM_PARENTNOTIFY: {
        /* The low word of wParam decides what lParam means: the child's handle for creation and
           destruction, the pointer position for a mouse press. */
        UINT event = LOWORD(wp);
        if (event == WM_CREATE || event == WM_DESTROY)
            snprintf(out, size, "event=%s child=%s id=%u", message_name(event), window_name((HWND)lp), HIWORD(wp));
        else
            snprintf(out, size, "event=%s pos=(%d,%d)", message_name(event), (short)LOWORD(lp), (short)HIWORD(lp));
        break;
    }
    case WM_SHOWWINDOW: {
        static const char* status[] = {"0", "SW_PARENTCLOSING", "SW_OTHERZOOM", "SW_PARENTOPENING", "SW_OTHERUNZOOM"};
        snprintf(out, size, "show=%d status=%s", (int)wp, lp >= 0 && lp <= 4 ? status[lp] : "?");
        break;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pos = (const WINDOWPOS*)lp;
        swp_flags(a, sizeof a, pos->flags);
        snprintf(out, size, "pos=(%d,%d) size=(%d,%d) after=%s flags=%s", pos->x, pos->y, pos->cx, pos->cy,
                 insert_after_name(pos->hwndInsertAfter), a);
        break;
    }
    case WM_MOVE:
        /* Coordinates are packed as 16-bit halves and need the cast to short to keep their sign:
           0xFFF6 is -10, not 65526. Sizes in WM_SIZE can't be negative and are read unsigned. */
        snprintf(out, size, "pos=(%d,%d)", (short)LOWORD(lp), (short)HIWORD(lp));
        break;
    case WM_SIZE:
        snprintf(out, size, "type=%d size=(%d,%d)", (int)wp, LOWORD(lp), HIWORD(lp));
        break;
    case WM_NCCALCSIZE:
        /* With wParam set, lParam holds three rectangles, on entry the new window, the old window
           and the old client area; otherwise it is a single RECT. The handler overwrites the first
           one, so logging_proc adds the outcome afterwards. */
        if (wp) {
            const NCCALCSIZE_PARAMS* p = (const NCCALCSIZE_PARAMS*)lp;
            rect_text(a, sizeof a, &p->rgrc[0]);
            rect_text(b, sizeof b, &p->rgrc[1]);
            rect_text(c, sizeof c, &p->rgrc[2]);
            snprintf(out, size, "valid=1 new=%s old=%s oldclient=%s", a, b, c);
        } else {
            rect_text(a, sizeof a, (const RECT*)lp);
            snprintf(out, size, "valid=0 rect=%s", a);
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        snprintf(out, size, "other=%s", window_name((HWND)wp));
        break;
    case WM_ACTIVATE: {
        static const char* state[] = {"WA_INACTIVE", "WA_ACTIVE", "WA_CLICKACTIVE"};
        snprintf(out, size, "state=%s minimized=%d other=%s", LOWORD(wp) <= 2 ? state[LOWORD(wp)] : "?",
                 HIWORD(wp) != 0, window_name((HWND)lp));
        break;
    }
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_ENABLE:
    case WM_SETREDRAW:
        snprintf(out, size, "flag=%d", (int)wp);
        break;
    case WM_MOUSEACTIVATE:
        /* The low word is the hit-test code, signed because HTERROR and HTTRANSPARENT are
           negative. The high word is the number of the mouse message that caused this one. */
        snprintf(out, size, "top=%s hittest=%s mouse=%s", window_name((HWND)wp), hittest_name((short)LOWORD(lp)),
                 message_name(HIWORD(lp)));
        break;
    case WM_SETCURSOR:
        snprintf(out, size, "window=%s hittest=%s mouse=%s", window_name((HWND)wp), hittest_name((short)LOWORD(lp)),
                 message_name(HIWORD(lp)));
        break;
    case WM_CAPTURECHANGED:
        snprintf(out, size, "new=%s", window_name((HWND)lp));
        break;
    case WM_NCHITTEST:
        snprintf(out, size, "screen=(%d,%d)", (short)LOWORD(lp), (short)HIWORD(lp));
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        snprintf(out, size, "pos=(%d,%d) keys=0x%X", (short)LOWORD(lp), (short)HIWORD(lp), (unsigned)wp);
        break;
    case WM_TIMER:
        snprintf(out, size, "id=%u", (unsigned)wp);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        /* Unpacks the bit fields of lParam. 0xC14B0001 gives repeat=1 scan=0x4B ext=1 prev=1 up=1,
           the release of an extended key. */
        snprintf(out, size, "vk=0x%02X repeat=%u scan=0x%02X ext=%d prev=%d up=%d", (unsigned)wp,
                 (unsigned)(lp & 0xFFFF), (unsigned)((lp >> 16) & 0xFF), (int)((lp >> 24) & 1),
                 (int)((lp >> 30) & 1), (int)((lp >> 31) & 1));
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        snprintf(out, size, "char=0x%02X", (unsigned)wp);
        break;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED: {
        const STYLESTRUCT* s = (const STYLESTRUCT*)lp;
        /* GWL_STYLE is negative, so wParam is cast back to int before the comparison. */
        snprintf(out, size, "which=%s old=0x%08lX new=0x%08lX", (int)wp == GWL_STYLE ? "style" : "exstyle",
                 (unsigned long)s->styleOld, (unsigned long)s->styleNew);
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        snprintf(out, size, "code=%s pos=%d from=%s", scroll_code(LOWORD(wp)), (short)HIWORD(wp), window_name((HWND)lp));
        break;
    case WM_COMMAND:
        snprintf(out, size, "id=%u code=%u from=%s", LOWORD(wp), HIWORD(wp), window_name((HWND)lp));
        break;
    case WM_NOTIFY: {
        /* Every notification structure starts with an NMHDR, so code can be read first and then
           tells which larger structure lParam really points to. */
        const NMHDR* h = (const NMHDR*)lp;
        if (h->code == UDN_DELTAPOS) {
            const NMUPDOWN* n = (const NMUPDOWN*)lp;
            snprintf(out, size, "from=%s code=UDN_DELTAPOS pos=%d delta=%d", window_name(h->hwndFrom), n->iPos, n->iDelta);
        } else if (h->code == DTN_DATETIMECHANGE) {
            const NMDATETIMECHANGE* n = (const NMDATETIMECHANGE*)lp;
            snprintf(out, size, "from=%s code=DTN_DATETIMECHANGE valid=%s date=%04d-%02d-%02dT%02d:%02d:%02d",
                     window_name(h->hwndFrom), n->dwFlags == GDT_VALID ? "GDT_VALID" : "GDT_NONE", n->st.wYear,
                     n->st.wMonth, n->st.wDay, n->st.wHour, n->st.wMinute, n->st.wSecond);
        } else {
            static const struct { UINT code; const char* name; } codes[] = {
                {DTN_CLOSEUP, "DTN_CLOSEUP"}, {DTN_DROPDOWN, "DTN_DROPDOWN"}, {NM_SETFOCUS, "NM_SETFOCUS"},
                {NM_KILLFOCUS, "NM_KILLFOCUS"}, {NM_RELEASEDCAPTURE, "NM_RELEASEDCAPTURE"},
                {NM_CUSTOMDRAW, "NM_CUSTOMDRAW"}, {NM_CLICK, "NM_CLICK"}, {MCN_SELCHANGE, "MCN_SELCHANGE"},
                {MCN_SELECT, "MCN_SELECT"}, {MCN_GETDAYSTATE, "MCN_GETDAYSTATE"},
                {DTN_USERSTRING, "DTN_USERSTRING"},
            };
            const char* name = NULL;
            for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i)
                if (codes[i].code == h->code) name = codes[i].name;
            if (name) snprintf(out, size, "from=%s code=%s", window_name(h->hwndFrom), name);
            else snprintf(out, size, "from=%s code=%d", window_name(h->hwndFrom), (int)h->code);
        }
        break;
    }
    default:
        break;
    }
}

/* ---- the log ---- */

typedef struct {
    /* One log line. Texts are copied because their sources get reused or renamed before log_end
       writes them; kind may stay a pointer since it is set to string literals. has_result
       separates a result of 0 from a row that has none. */
    char scenario[40];
    char action[96];
    int depth;
    const char* kind;
    char window[24];
    char message[32];
    char facts[300];
    LRESULT result;
    int has_result;
} log_row;

#define MAX_ROWS 8192
/* Rows wait here until log_end, so no file is written while messages are being handled. Rows
   beyond MAX_ROWS are dropped. */
static log_row rows[MAX_ROWS];
static int row_count;
static char scenario[40];
static char action[96];
/* Number of logging_proc calls now running, so 0 is a message that arrived outside another one's
   handling. */
static int depth;
/* Set by pump just before it dispatches and consumed by the next logging_proc call, which then
   knows its message came from the queue. */
static int dispatching;
/* Turns recording of messages off and on; log_hook still runs while it is 0. */
int log_enabled;
message_hook log_hook;
/* Returns nonzero for messages to record. With NULL, none are left out. */
log_filter_fn log_filter;

/* The column order must match the row format in log_end. */
void log_open(const char* file, const char* about) {
    table_open(file, about, "scenario\taction\tdepth\tkind\twindow\tmessage\tfacts\tresult");
}

/* Discards rows not yet written by log_end. The hook and the filter stay as they were. */
void log_begin(const char* name) {
    lstrcpynA(scenario, name, sizeof scenario);
    action[0] = 0;
    row_count = 0;
    log_enabled = 1;
}

/* Labels the rows added from now on; earlier rows keep their own copy of the previous label. */
void log_action(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vsnprintf(action, sizeof action, fmt, args);
    va_end(args);
}

/* Returns NULL when the log is full. Otherwise the new row is the last one, at row_count - 1,
   which logging_proc relies on to find it again. */
static log_row* add_row(void) {
    if (row_count >= MAX_ROWS) return NULL;
    log_row* row = &rows[row_count++];
    memset(row, 0, sizeof *row);
    lstrcpynA(row->scenario, scenario, sizeof row->scenario);
    lstrcpynA(row->action, action, sizeof row->action);
    return row;
}

/* Adds a line of the caller's own between the messages. Call it between log_begin and log_end,
   because log_begin resets the row count. */
void log_note(const char* fmt, ...) {
    log_row* row = add_row();
    if (!row) return;
    row->depth = 0;
    row->kind = "state";
    lstrcpynA(row->window, "-", sizeof row->window);
    lstrcpynA(row->message, "=", sizeof row->message);
    va_list args;
    va_start(args, fmt);
    vsnprintf(row->facts, sizeof row->facts, fmt, args);
    va_end(args);
}

/* Needs an open table, and leaves it open so that further scenarios can follow in the same file. */
void log_end(void) {
    for (int i = 0; i < row_count; ++i) {
        const log_row* r = &rows[i];
        char result[32] = "";
        if (r->has_result) snprintf(result, sizeof result, "%lld", (long long)r->result);
        table_row("%s\t%s\t%d\t%s\t%s\t%s\t%s\t%s", r->scenario, r->action, r->depth, r->kind, r->window, r->message,
                  r->facts, result);
    }
    row_count = 0;
    log_enabled = 0;
}

static const char* pending_name;

/* Names a window that is created by other means than make_window. The pointer is kept, not the
   text, and it applies to each unnamed window reaching logging_proc until make_window or a call
   with NULL clears it. */
void expect_window(const char* name) { pending_name = name; }

/* name serves as both window title and log name. For a child window id is its identifier; for
   others Windows reads that argument as a menu handle, so pass 0. */
HWND make_window(const char* name, const char* cls, DWORD exstyle, DWORD style, int x, int y, int cx, int cy,
                 HWND parent, int id) {
    pending_name = name;
    HWND hwnd = CreateWindowExA(exstyle, cls, name, style, x, y, cx, cy, parent, (HMENU)(INT_PTR)id,
                                GetModuleHandleA(NULL), NULL);
    pending_name = NULL;
    /* Needed for classes with a different window procedure, such as system controls, which never
       pick up pending_name in logging_proc. */
    if (hwnd) name_window(hwnd, name);
    return hwnd;
}

LRESULT CALLBACK logging_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    /* The first messages of a new window arrive before CreateWindowEx returns its handle. */
    if (pending_name && !strcmp(window_name(hwnd), "other")) name_window(hwnd, pending_name);
    /* Taken and cleared before anything else runs, so messages sent while this one is handled are
       marked "sent". */
    int queued = dispatching;
    dispatching = 0;
    int index = -1;
    if (log_enabled && row_count < MAX_ROWS && (!log_filter || log_filter(hwnd, msg, wp, lp))) {
        log_row* row = add_row();
        /* Kept because nested messages add rows after this one. It stays -1 when the message was
           not recorded. */
        index = row_count - 1;
        row->depth = depth;
        row->kind = queued ? "queued" : "sent";
        lstrcpynA(row->window, window_name(hwnd), sizeof row->window);
        lstrcpynA(row->message, message_name(msg), sizeof row->message);
        /* Written before handling, since the handler may change the structure behind lParam. */
        message_facts(row->facts, sizeof row->facts, hwnd, msg, wp, lp);
    }
    /* Also counts messages that were filtered out, so the depth of a nested row shows the real
       nesting even if its parent has no row. */
    ++depth;
    int handled = 0;
    /* The hook sets handled to make its result final. Otherwise its return value is discarded and
       DefWindowProcA answers. */
    LRESULT result = log_hook ? log_hook(hwnd, msg, wp, lp, &handled) : 0;
    if (!handled) result = DefWindowProcA(hwnd, msg, wp, lp);
    --depth;
    if (index >= 0) {
        log_row* row = &rows[index];
        row->result = result;
        row->has_result = 1;
        /* The client rectangle the frame leaves, as computed. */
        if (msg == WM_NCCALCSIZE && wp) {
            char a[64];
            rect_text(a, sizeof a, &((const NCCALCSIZE_PARAMS*)lp)->rgrc[0]);
            size_t len = strlen(row->facts);
            snprintf(row->facts + len, sizeof row->facts - len, " client=%s", a);
        } else if (msg == WM_NCCALCSIZE) {
            char a[64];
            rect_text(a, sizeof a, (const RECT*)lp);
            size_t len = strlen(row->facts);
            snprintf(row->facts + len, sizeof row->facts - len, " client=%s", a);
        }
    }
    return result;
}

/* Empties the queue twice with a 40 ms pause between, which gives timers and injected input time
   to arrive. */
void pump(void) {
    for (int round = 0; round < 2; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            /* Messages posted to the thread have no window, so dispatching them would do nothing;
               they are logged here instead. WM_QUIT is among them and does not end the loop. */
            if (!msg.hwnd) {
                log_row* row = log_enabled ? add_row() : NULL;
                if (row) {
                    row->kind = "queued";
                    lstrcpynA(row->window, "thread", sizeof row->window);
                    lstrcpynA(row->message, message_name(msg.message), sizeof row->message);
                    snprintf(row->facts, sizeof row->facts, "wparam=%lld lparam=%lld", (long long)msg.wParam,
                             (long long)msg.lParam);
                }
                continue;
            }
            TranslateMessage(&msg);
            /* Set just for windows that run logging_proc directly. With another procedure the flag
               would be consumed by the first message it sends to a logged window, and that one
               would wrongly be marked "queued". */
            dispatching = (WNDPROC)GetWindowLongPtrA(msg.hwnd, GWLP_WNDPROC) == logging_proc;
            DispatchMessageA(&msg);
            /* The flag may still be set if logging_proc was not reached, as with a timer that has
               its own callback. */
            dispatching = 0;
        }
        if (round == 0) Sleep(40);
    }
}

/* ---- injected input ---- */

/* Every injected event carries the absolute position, so a button press lands where the pointer was sent
   even if the pointer's own move has not been processed yet. */
void mouse_input(int x, int y, DWORD flags) {
    INPUT in;
    memset(&in, 0, sizeof in);
    in.type = INPUT_MOUSE;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    /* Absolute positions span 0 to 65535 across the screen. Rounding up makes the conversion back
       land on the same pixel: at width 1280, x=1 gives 52, and 52 * 1280 / 65536 is 1, while 51
       would give 0. */
    in.mi.dx = (x * 65536 + width - 1) / width;
    in.mi.dy = (y * 65536 + height - 1) / height;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void key_input(WORD vk, int up) {
    INPUT in;
    memset(&in, 0, sizeof in);
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    /* These keys share scan codes with the numeric keypad. The extended flag tells them apart and
       appears as ext=1 in the logged key messages. */
    if (vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END || vk == VK_LEFT || vk == VK_RIGHT ||
        vk == VK_UP || vk == VK_DOWN || vk == VK_DELETE || vk == VK_INSERT)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
}

/* Pumps after each half, so the press and what it causes are handled before the release is
   injected. */
void press_key(WORD vk) {
    key_input(vk, 0);
    pump();
    key_input(vk, 1);
    pump();
}

void register_logging_class(const char* name, UINT style) {
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.style = style;
    wc.lpfnWndProc = logging_proc;
    /* The same module handle that make_window passes, so the class is found by name there. */
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    /* Windows expects a system colour index plus one here, so that index 0 is not mistaken for no
       brush. */
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

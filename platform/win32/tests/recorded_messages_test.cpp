// Message orders compared with the platform's own, as recorded in
// recorded/msg_*.tsv: the same windows, the same calls in the same order,
// each message logged with the same facts, then row by row against the table.
// Left out on both sides: messages only the recording system's input-method
// and window-manager glue send, the caption's WM_GETTEXT, and pointer moves
// (the recording's X server echoed the pointer a varying number of times).
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/tests/RecordedTable.h"
#include "platform/base/LastError.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/gdi/SysColor.h"

using platform::win32::recorded::RecordedTable;

namespace {

// These style bits are printed in the WM_NCCREATE and WM_CREATE facts as style=0x..., so changing
// them changes rows that are compared with the recording.
constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Both classes are registered with the same procedure, cursor and brush; a window's behavior as
// top-level, popup or child comes from the style passed to Make, not from the class.
const char* const kTop = "ProbeTop";
const char* const kChild = "ProbeChild";

// Output longer than 511 characters is cut by vsnprintf rather than overrunning the buffer. The
// arguments go through C varargs, so a std::string has to be passed as c_str().
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// One logged message or one state note. Every column but depth is text, so a row can be joined
// into a line and compared with the table literally. For a message, result stays empty until its
// default handling has returned; for a note it stays empty for good.
struct Row {
    std::string action;
    int depth = 0;
    std::string kind;
    std::string window;
    std::string message;
    std::string facts;
    std::string result;
};

// Logs what the windows receive, as the recording program did.
class Log {
public:
    // A window procedure is a plain callback with no object argument, so the log is one shared
    // instance that Procedure can reach. It lives through all tests of the process, including the
    // window names collected so far.
    static Log& Get() {
        static Log log;
        return log;
    }

    // Names are kept on purpose of the lookup: windows built before Begin, as MakeTwoTops does,
    // still log under their names. The action is reset to the empty string, so a note made before
    // the first Action is grouped under an empty label.
    void Begin() {
        rows_.clear();
        action_.clear();
        enabled_ = true;
    }
    // Logging stops before the rows are handed out, so the clean-up calls a test makes afterwards
    // add nothing. The rows are moved out of the log, which means End gives them once per Begin.
    std::vector<Row> End() {
        enabled_ = false;
        return std::move(rows_);
    }
    // The label sticks to every following row until the next call. It is also the key under which
    // rows are grouped for comparison, so its text has to equal the recording's action column
    // character for character.
    void Action(const std::string& text) { action_ = text; }
    // Adds a row describing state after an action. Its message "=" passes the Compared filter, so
    // notes are checked in sequence with the messages around them.
    void Note(const std::string& facts) {
        if (enabled_)
            rows_.push_back(Row{action_, 0, "state", "-", "=", facts, ""});
    }

    // Overwrites any earlier entry, so when a handle value is used again for a new window, Make
    // leaves it with the newest name.
    void Name(HWND hwnd, const std::string& name) { names_[hwnd] = name; }
    // Entries are not removed when a window is destroyed, so a later message that refers to it
    // still prints its name. Registered names win over the desktop check, and a handle that is
    // neither prints "other".
    std::string NameOf(HWND hwnd) const {
        if (hwnd == nullptr)
            return "null";
        auto it = names_.find(hwnd);
        if (it != names_.end())
            return it->second;
        return hwnd == GetDesktopWindow() ? "desktop" : "other";
    }

    HWND Make(const std::string& name, const char* cls, DWORD exStyle, DWORD style, int x, int y, int cx, int cy,
              HWND parent, int id) {
        // CreateWindowExA sends messages such as WM_NCCREATE before it returns the handle. The
        // pending name lets Procedure label the window at its first message instead of logging
        // those rows as "other".
        pending_ = name;
        HWND hwnd = CreateWindowExA(exStyle, cls, name.c_str(), style, x, y, cx, cy, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Cleared as soon as creation ends, so an unnamed window that receives a message later
        // does not pick up this name. A failed creation returns null and registers nothing here.
        pending_.clear();
        if (hwnd != nullptr)
            Name(hwnd, name);
        return hwnd;
    }

    // Runs until the queue is empty, including messages posted while earlier ones are dispatched.
    // The tests call it after each step so that queued messages are logged under the action that
    // caused them.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Thread messages have no window and therefore no procedure to log them; they are
            // taken off the queue and dropped.
            if (msg.hwnd == nullptr)
                continue;
            TranslateMessage(&msg);
            // The mark is set only if the target window uses Procedure. Otherwise another window's
            // procedure could send a message to a logged window while the mark is up, and that
            // sent message would be recorded as "queued".
            dispatching_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(msg.hwnd, GWLP_WNDPROC)) == Procedure;
            DispatchMessage(&msg);
            // Reset here too, since dispatching does not necessarily reach Procedure, and a
            // leftover mark would mislabel the next sent message.
            dispatching_ = false;
        }
    }

    // Adds the row first, then runs the default handling, then fills in the result. Rows are thus
    // in order of arrival: messages sent from inside DefWindowProcA follow their cause with a
    // depth one higher, although they finish earlier.
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Log& log = Get();
        if (!log.pending_.empty() && log.NameOf(hwnd) == "other")
            log.Name(hwnd, log.pending_);
        // The mark is consumed by the first message after a dispatch. Whatever DefWindowProcA
        // sends while handling that message finds it cleared and is logged as "sent".
        const bool queued = log.dispatching_;
        log.dispatching_ = false;
        int index = -1;
        if (log.enabled_) {
            // The facts are decoded before DefWindowProcA runs because some parameters point to
            // structures that the handling may rewrite, as WM_NCCALCSIZE does with its rectangle.
            log.rows_.push_back(Row{log.action_, log.depth_, queued ? "queued" : "sent", log.NameOf(hwnd),
                                    MessageName(message), log.Facts(message, wParam, lParam), ""});
            // An index is kept rather than a reference, since nested messages append to rows_ and
            // can move its storage. It stays -1 while logging is off, and then no result is
            // written.
            index = static_cast<int>(log.rows_.size()) - 1;
        }
        ++log.depth_;
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        --log.depth_;
        if (index >= 0) {
            Row& row = log.rows_[static_cast<std::size_t>(index)];
            row.result = std::to_string(result);
            // The answer to WM_NCCALCSIZE is written back into the caller's rectangle, so the
            // client area can be read only now. With wParam set it is the first of three
            // rectangles, otherwise lParam points to a single one.
            if (message == WM_NCCALCSIZE) {
                const RECT* r = wParam ? &reinterpret_cast<const NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                       : reinterpret_cast<const RECT*>(lParam);
                row.facts += " client=" + Rect(*r);
            }
        }
        return result;
    }

    static std::string MessageName(UINT message) {
        // These spellings are compared with the recording's message column, and Compared and
        // DropMoveHitTests also search for them. Renaming an entry therefore changes which rows
        // are filtered as well as which rows match.
        static const std::map<UINT, const char*> names = {
            {0x0001, "WM_CREATE"}, {0x0002, "WM_DESTROY"}, {0x0003, "WM_MOVE"}, {0x0005, "WM_SIZE"},
            {0x0006, "WM_ACTIVATE"}, {0x0007, "WM_SETFOCUS"}, {0x0008, "WM_KILLFOCUS"}, {0x000A, "WM_ENABLE"},
            {0x000C, "WM_SETTEXT"}, {0x000D, "WM_GETTEXT"}, {0x000F, "WM_PAINT"}, {0x0010, "WM_CLOSE"},
            {0x0012, "WM_QUIT"}, {0x0014, "WM_ERASEBKGND"}, {0x0018, "WM_SHOWWINDOW"}, {0x001C, "WM_ACTIVATEAPP"},
            {0x001F, "WM_CANCELMODE"}, {0x0020, "WM_SETCURSOR"}, {0x0021, "WM_MOUSEACTIVATE"},
            {0x0022, "WM_CHILDACTIVATE"}, {0x0024, "WM_GETMINMAXINFO"}, {0x0046, "WM_WINDOWPOSCHANGING"},
            {0x0047, "WM_WINDOWPOSCHANGED"}, {0x007C, "WM_STYLECHANGING"}, {0x007D, "WM_STYLECHANGED"},
            {0x007F, "WM_GETICON"}, {0x0081, "WM_NCCREATE"}, {0x0082, "WM_NCDESTROY"}, {0x0083, "WM_NCCALCSIZE"},
            {0x0084, "WM_NCHITTEST"}, {0x0085, "WM_NCPAINT"}, {0x0086, "WM_NCACTIVATE"}, {0x00A0, "WM_NCMOUSEMOVE"},
            {0x00A1, "WM_NCLBUTTONDOWN"}, {0x00A2, "WM_NCLBUTTONUP"}, {0x0113, "WM_TIMER"},
            {0x0200, "WM_MOUSEMOVE"}, {0x0201, "WM_LBUTTONDOWN"}, {0x0202, "WM_LBUTTONUP"},
            {0x0210, "WM_PARENTNOTIFY"}, {0x0215, "WM_CAPTURECHANGED"}, {0x0281, "WM_IME_SETCONTEXT"},
            {0x0282, "WM_IME_NOTIFY"}, {0x0285, "WM_IME_SELECT"}, {0x030F, "WM_QUERYNEWPALETTE"},
        };
        auto it = names.find(message);
        if (it != names.end())
            return it->second;
        // With WM_USER at 0x0400, message 0x0401 prints as "WM_USER+1". An unlisted message
        // outside the range up to WM_APP prints as hex, so 0x0100 gives "0x0100".
        if (message >= WM_USER && message < WM_APP)
            return Format("WM_USER+%u", message - WM_USER);
        return Format("0x%04X", message);
    }

private:
    static std::string Rect(const RECT& r) { return Format("(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom); }

    // Names come out in the order of the table, not of the caller's expression, and each named bit
    // is removed so that only unknown ones remain. NOSIZE (1) with NOZORDER (4) gives
    // "NOSIZE|NOZORDER", 0x10001 gives "NOSIZE|0x10000", and no flags give "0".
    static std::string Flags(UINT flags) {
        static const std::pair<UINT, const char*> bits[] = {
            {SWP_NOSIZE, "NOSIZE"}, {SWP_NOMOVE, "NOMOVE"}, {SWP_NOZORDER, "NOZORDER"}, {SWP_NOREDRAW, "NOREDRAW"},
            {SWP_NOACTIVATE, "NOACTIVATE"}, {SWP_FRAMECHANGED, "FRAMECHANGED"}, {SWP_SHOWWINDOW, "SHOWWINDOW"},
            {SWP_HIDEWINDOW, "HIDEWINDOW"}, {SWP_NOCOPYBITS, "NOCOPYBITS"}, {SWP_NOOWNERZORDER, "NOOWNERZORDER"},
            {SWP_NOSENDCHANGING, "NOSENDCHANGING"}, {0x0800, "NOCLIENTSIZE"}, {0x1000, "NOCLIENTMOVE"},
            {SWP_DEFERERASE, "DEFERERASE"}, {SWP_ASYNCWINDOWPOS, "ASYNCWINDOWPOS"}, {0x8000, "STATECHANGED"},
        };
        std::string out;
        for (const auto& [bit, name] : bits) {
            if (flags & bit) {
                out += (out.empty() ? "" : "|") + std::string(name);
                flags &= ~bit;
            }
        }
        if (flags)
            out += Format("%s0x%X", out.empty() ? "" : "|", flags);
        return out.empty() ? "0" : out;
    }

    // The special insert-after values are tested before the name lookup. HWND_TOP is the null
    // handle, so NameOf would turn it into "null" instead of "top".
    std::string After(HWND after) const {
        if (after == HWND_TOP)
            return "top";
        if (after == HWND_BOTTOM)
            return "bottom";
        if (after == HWND_TOPMOST)
            return "topmost";
        if (after == HWND_NOTOPMOST)
            return "notopmost";
        return NameOf(after);
    }

    // Expects a signed value: HTERROR is -2 and HTTRANSPARENT is -1. Callers cast the low word to
    // short first, as 0xFFFF would otherwise arrive as 65535 and miss its case. Codes without a
    // name here print as a number.
    static std::string HitTest(int hit) {
        switch (hit) {
        case HTERROR: return "HTERROR";
        case HTTRANSPARENT: return "HTTRANSPARENT";
        case HTNOWHERE: return "HTNOWHERE";
        case HTCLIENT: return "HTCLIENT";
        case HTCAPTION: return "HTCAPTION";
        case HTSYSMENU: return "HTSYSMENU";
        case HTVSCROLL: return "HTVSCROLL";
        case HTHSCROLL: return "HTHSCROLL";
        case HTBORDER: return "HTBORDER";
        default: return std::to_string(hit);
        }
    }

    // Reads structures through lp, so it may be called only while the message is being handled and
    // those pointers are valid. A message without a case gives empty facts, and then just its
    // name, depth, kind, window and result are compared.
    std::string Facts(UINT message, WPARAM wp, LPARAM lp) const {
        switch (message) {
        case WM_NCCREATE:
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
            // The style field is signed. Casting it to 32-bit DWORD before unsigned long keeps a
            // style with the top bit set, such as WS_POPUP, at eight hex digits where long is 64
            // bits wide.
            return Format("name=%s pos=(%d,%d) size=(%d,%d) parent=%s style=0x%08lX exstyle=0x%08lX",
                          cs->lpszName ? cs->lpszName : "", cs->x, cs->y, cs->cx, cs->cy,
                          NameOf(cs->hwndParent).c_str(), static_cast<unsigned long>(static_cast<DWORD>(cs->style)),
                          static_cast<unsigned long>(cs->dwExStyle));
        }
        case WM_PARENTNOTIFY: {
            // The low word of wp decides how the rest is read. For creation and destruction the
            // high word is the child's id and lp its handle; for a button event lp holds the
            // pointer position instead.
            const UINT event = LOWORD(wp);
            if (event == WM_CREATE || event == WM_DESTROY)
                return Format("event=%s child=%s id=%u", MessageName(event).c_str(),
                              NameOf(reinterpret_cast<HWND>(lp)).c_str(), HIWORD(wp));
            return Format("event=%s pos=(%d,%d)", MessageName(event).c_str(), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        }
        case WM_SHOWWINDOW:
            return Format("show=%d status=%s", static_cast<int>(wp), lp == 0 ? "0" : "?");
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            // The recording kept at most 63 characters of the flags.
            return Format("pos=(%d,%d) size=(%d,%d) after=%s flags=%s", pos->x, pos->y, pos->cx, pos->cy,
                          After(pos->hwndInsertAfter).c_str(), Flags(pos->flags).substr(0, 63).c_str());
        }
        case WM_MOVE:
            return Format("pos=(%d,%d)", GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        case WM_SIZE:
            // Sizes are read as unsigned words, whereas the positions of WM_MOVE go through
            // GET_X_LPARAM and GET_Y_LPARAM, which keep the sign of coordinates left of or above
            // the origin.
            return Format("type=%d size=(%d,%d)", static_cast<int>(wp), LOWORD(lp), HIWORD(lp));
        case WM_NCCALCSIZE:
            if (wp) {
                const auto* p = reinterpret_cast<const NCCALCSIZE_PARAMS*>(lp);
                // On entry the three rectangles are the proposed window, the old window and the
                // old client area. Procedure adds the computed client rectangle to this text after
                // the default handling.
                return "valid=1 new=" + Rect(p->rgrc[0]) + " old=" + Rect(p->rgrc[1]) + " oldclient=" + Rect(p->rgrc[2]);
            }
            return "valid=0 rect=" + Rect(*reinterpret_cast<const RECT*>(lp));
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return "other=" + NameOf(reinterpret_cast<HWND>(wp));
        case WM_ACTIVATE: {
            static const char* states[] = {"WA_INACTIVE", "WA_ACTIVE", "WA_CLICKACTIVE"};
            // The range check guards the three-entry array; any other state prints "?". The high
            // word is nonzero for a minimized window and is reduced to 0 or 1.
            return Format("state=%s minimized=%d other=%s", LOWORD(wp) <= 2 ? states[LOWORD(wp)] : "?",
                          HIWORD(wp) != 0, NameOf(reinterpret_cast<HWND>(lp)).c_str());
        }
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
        case WM_ENABLE:
            return Format("flag=%d", static_cast<int>(wp));
        case WM_MOUSEACTIVATE:
            return Format("top=%s hittest=%s mouse=%s", NameOf(reinterpret_cast<HWND>(wp)).c_str(),
                          HitTest(static_cast<short>(LOWORD(lp))).c_str(), MessageName(HIWORD(lp)).c_str());
        case WM_SETCURSOR:
            // The high word of lp is the mouse message that caused the question. Its text after
            // "mouse=" is what Compared and DropMoveHitTests use to tell pointer moves from button
            // events.
            return Format("window=%s hittest=%s mouse=%s", NameOf(reinterpret_cast<HWND>(wp)).c_str(),
                          HitTest(static_cast<short>(LOWORD(lp))).c_str(), MessageName(HIWORD(lp)).c_str());
        case WM_CAPTURECHANGED:
            return "new=" + NameOf(reinterpret_cast<HWND>(lp));
        case WM_NCHITTEST:
            return Format("screen=(%d,%d)", GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return Format("pos=(%d,%d) keys=0x%X", GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<unsigned>(wp));
        case WM_STYLECHANGING:
        case WM_STYLECHANGED: {
            const auto* s = reinterpret_cast<const STYLESTRUCT*>(lp);
            // GWL_STYLE is negative, so wp is cut back to int before the comparison.
            return Format("which=%s old=0x%08lX new=0x%08lX", static_cast<int>(wp) == GWL_STYLE ? "style" : "exstyle",
                          static_cast<unsigned long>(s->styleOld), static_cast<unsigned long>(s->styleNew));
        }
        default:
            return "";
        }
    }

    std::vector<Row> rows_;
    // Filled by Make and by Procedure, and kept across Begin and End.
    std::map<HWND, std::string> names_;
    std::string action_;
    // Nonempty only while Make is inside CreateWindowExA.
    std::string pending_;
    bool enabled_ = false;
    // True only between Pump's dispatch and the first message that reaches Procedure.
    bool dispatching_ = false;
    // Number of Procedure calls in progress. It is counted even while logging is off, so it stays
    // balanced; a message caused directly by the test has depth 0.
    int depth_ = 0;
};

// Runs before every test. Win32 refuses a class name that is already registered, so from the
// second test on the first registration stays in force and the failed result is ignored.
void RegisterProbeClasses() {
    for (const char* name : {kTop, kChild}) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Log::Procedure;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // Win32 takes a system color index plus one in place of a brush handle, so that color 0 is
        // distinct from having no brush. The default WM_ERASEBKGND handling uses this brush, and
        // its result is part of the compared row.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
}

HWND Make(const std::string& name, const char* cls, DWORD exStyle, DWORD style, int x, int y, int cx, int cy,
          HWND parent, int id) {
    return Log::Get().Make(name, cls, exStyle, style, x, y, cx, cy, parent, id);
}
void Pump() { Log::Get().Pump(); }
void Action(const std::string& text) { Log::Get().Action(text); }
void Note(const std::string& facts) { Log::Get().Note(facts); }
std::string Name(HWND hwnd) { return Log::Get().NameOf(hwnd); }

// Call this after Pump, so that the state is the settled one. The argument is the handle returned
// by the call under test; steps whose call returns no handle pass null, which prints as
// "returned=null".
void NoteFocus(HWND returned) {
    Note("returned=" + Name(returned) + " focus=" + Name(GetFocus()) + " active=" + Name(GetActiveWindow()) +
         " foreground=" + Name(GetForegroundWindow()) + " capture=" + Name(GetCapture()));
}

// The client rectangle starts at (0,0) by definition, so the client origin is converted to screen
// coordinates separately to show where the frame puts it. A 100x50 child with a one-pixel border
// has client=(0,0,98,48) and an origin one pixel inside the window.
void NoteRects(HWND hwnd) {
    RECT w;
    RECT c;
    GetWindowRect(hwnd, &w);
    GetClientRect(hwnd, &c);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    Note(Format("%s window=(%d,%d,%d,%d) client=(%d,%d,%d,%d) client-origin=(%d,%d) visible=%d", Name(hwnd).c_str(),
                w.left, w.top, w.right, w.bottom, c.left, c.top, c.right, c.bottom, origin.x, origin.y,
                IsWindowVisible(hwnd) != 0));
}

// Rows of one table, left as a comparison leaves them: "depth kind window message facts -> result".
bool Compared(const std::string& message, const std::string& facts) {
    // Applied to the recording and to our log alike, so a message listed here is not checked at
    // all.
    static const char* const glue[] = {"WM_IME_SETCONTEXT", "WM_IME_NOTIFY", "WM_IME_SELECT", "WM_GETICON",
                                       "WM_QUERYNEWPALETTE", "WM_GETTEXT", "WM_MOUSEMOVE", "WM_NCMOUSEMOVE"};
    for (const char* name : glue) {
        if (message == name)
            return false;
    }
    // The hit tests and cursor questions of pointer moves go with them.
    if ((message == "WM_SETCURSOR" && facts.find("mouse=WM_MOUSEMOVE") != std::string::npos))
        return false;
    // Hit tests stay in at this point because their facts do not say which mouse message they
    // belong to; DropMoveHitTests decides from the row that follows.
    return true;
}

// Both sides are built here, so they differ only in content. The spaces around the message name
// matter to DropMoveHitTests, which searches for " WM_NCHITTEST ". Empty facts leave two spaces,
// as in "1 sent child1 WM_DESTROY  -> 0".
std::string Line(const std::string& depth, const std::string& kind, const std::string& window,
                 const std::string& message, const std::string& facts, const std::string& result) {
    return depth + " " + kind + " " + window + " " + message + " " + facts + " -> " + result;
}

// Per action, the compared rows of the recording.
std::map<std::string, std::vector<std::string>> Recorded(const std::string& file, const std::string& scenario) {
    const RecordedTable table = RecordedTable::Load(file);
    std::map<std::string, std::vector<std::string>> actions;
    for (const auto& row : table.Rows()) {
        // A table without a scenario column is taken as a single scenario, and all its rows are
        // used.
        if (table.HasColumn("scenario") && row["scenario"] != scenario)
            continue;
        if (!Compared(row["message"], row["facts"]))
            continue;
        actions[row["action"]].push_back(
            Line(row["depth"], row["kind"], row["window"], row["message"], row["facts"], row["result"]));
    }
    return actions;
}

// Mirrors Recorded for the live log. An action gets an entry only if at least one of its rows
// passes the filter, the same as on the recorded side.
std::map<std::string, std::vector<std::string>> Ours(const std::vector<Row>& rows) {
    std::map<std::string, std::vector<std::string>> actions;
    for (const Row& row : rows) {
        if (!Compared(row.message, row.facts))
            continue;
        actions[row.action].push_back(
            Line(std::to_string(row.depth), row.kind, row.window, row.message, row.facts, row.result));
    }
    return actions;
}

// With the pointer moves left out, a hit test is compared only where a
// button went down or up: the rows right after it are about that button.
void DropMoveHitTests(std::map<std::string, std::vector<std::string>>& actions) {
    // Has to run after the Compared filter, because it judges a hit test by the next line still in
    // the list. Actions are handled separately, so a hit test that ends an action has no follower
    // and is dropped.
    for (auto& [action, lines] : actions) {
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(" WM_NCHITTEST ") != std::string::npos) {
                // The prefix matches both button down and button up. A hit test followed directly
                // by the button message itself is dropped, since that line has "pos=" and "keys="
                // but neither "mouse=" nor "event="; the rule is the same for both sides.
                const bool forButton = i + 1 < lines.size() && (lines[i + 1].find("mouse=WM_LBUTTON") != std::string::npos ||
                                                                lines[i + 1].find("event=WM_LBUTTON") != std::string::npos);
                if (!forButton)
                    continue;
            }
            kept.push_back(lines[i]);
        }
        lines = kept;
    }
}

void ExpectSame(const std::string& file, const std::string& scenario, const std::vector<Row>& rows) {
    auto recorded = Recorded(file, scenario);
    auto ours = Ours(rows);
    DropMoveHitTests(recorded);
    DropMoveHitTests(ours);
    // Catches a wrong scenario name or an empty table. The assertion leaves only this function, so
    // the calling test goes on with its next scenario.
    ASSERT_FALSE(recorded.empty()) << file << " has no scenario " << scenario;
    for (const auto& [action, lines] : recorded) {
        // Looking up a missing action inserts an empty list, so a recorded action that was never
        // logged fails here with its expected lines shown. The inserted keys are all recorded ones
        // and do not disturb the loop below.
        EXPECT_EQ(ours[action], lines) << file << ", " << scenario << ": " << action;
    }
    // The opposite direction: reports actions we logged that the recording does not have.
    for (const auto& [action, lines] : ours)
        EXPECT_TRUE(recorded.count(action)) << "not recorded: " << action;
}

class RecordedMessages : public ::testing::Test {
protected:
    void SetUp() override { RegisterProbeClasses(); }
};

TEST_F(RecordedMessages, CreateAndDestroy) {
    Log& log = Log::Get();
    log.Begin();
    Action("CreateWindowEx(parent hidden)");
    HWND parent = Make("parent", kTop, 0, kOverlapped, 100, 100, 300, 200, nullptr, 0);
    Pump();
    Action("CreateWindowEx(child1)");
    // The child has WS_VISIBLE but its parent is still hidden, so it becomes visible on screen
    // only with the later ShowWindow of the parent.
    HWND child1 = Make("child1", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, parent, 101);
    Pump();
    Action("CreateWindowEx(child2)");
    HWND child2 = Make("child2", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, parent, 102);
    Pump();
    Action("ShowWindow(parent,SW_SHOW)");
    ShowWindow(parent, SW_SHOW);
    Pump();
    NoteFocus(nullptr);
    Action("DestroyWindow(child2)");
    DestroyWindow(child2);
    Pump();
    Action("CreateWindowEx(child2)");
    // This label was used before. The rows of both creations of child2 are therefore appended to
    // one list, in order, on both sides of the comparison.
    child2 = Make("child2", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, parent, 102);
    Pump();
    Action("DestroyWindow(parent)");
    DestroyWindow(parent);
    Pump();
    // Destroying a window also destroys its children, so the note asks about all three handles
    // after a single DestroyWindow call.
    Note(Format("IsWindow parent=%d child1=%d child2=%d", IsWindow(parent), IsWindow(child1), IsWindow(child2)));
    ExpectSame("msg_create_destroy.tsv", "hidden-parent", log.End());

    log.Begin();
    Action("CreateWindowEx(parent WS_VISIBLE)");
    parent = Make("parent", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
    Pump();
    NoteFocus(nullptr);
    Action("CreateWindowEx(child1)");
    Make("child1", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, parent, 101);
    Pump();
    Action("CreateWindowEx(child2 WS_EX_NOPARENTNOTIFY)");
    // With this extended style the parent gets no WM_PARENTNOTIFY when the child is created or
    // destroyed, in contrast to child1 above.
    Make("child2", kChild, WS_EX_NOPARENTNOTIFY, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, parent, 102);
    Pump();
    Action("DestroyWindow(parent)");
    DestroyWindow(parent);
    Pump();
    ExpectSame("msg_create_destroy.tsv", "visible-parent", log.End());

    log.Begin();
    Action("CreateWindowEx(owner WS_VISIBLE)");
    HWND owner = Make("owner", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
    Pump();
    Action("CreateWindowEx(popup WS_POPUP|WS_VISIBLE owned)");
    // For a WS_POPUP window the parent argument names its owner: the popup is placed in screen
    // coordinates, is not a child, and is destroyed together with the owner.
    HWND popup = Make("popup", kTop, 0, WS_POPUP | WS_BORDER | WS_VISIBLE, 150, 150, 100, 80, owner, 0);
    Pump();
    NoteFocus(nullptr);
    Action("DestroyWindow(owner)");
    DestroyWindow(owner);
    Pump();
    Note(Format("IsWindow owner=%d popup=%d", IsWindow(owner), IsWindow(popup)));
    ExpectSame("msg_create_destroy.tsv", "owner-with-popup", log.End());
}

// Set by MakeTwoTops and shared by the Focus and Capture tests. Each test destroys both top-level
// windows at its end, so the handles are valid only within the test that made them.
HWND A, a1, a2, B, b1;

void MakeTwoTops() {
    A = Make("A", kTop, 0, kOverlapped | WS_VISIBLE, 50, 50, 300, 200, nullptr, 0);
    a1 = Make("a1", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, A, 1);
    a2 = Make("a2", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, A, 2);
    B = Make("B", kTop, 0, kOverlapped | WS_VISIBLE, 400, 50, 300, 200, nullptr, 0);
    b1 = Make("b1", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, B, 1);
    Pump();
    // The second top-level window was created last, so the first is brought to the foreground
    // explicitly. Clearing the focus afterwards gives every test the same start: an active window
    // and no focused one.
    SetForegroundWindow(A);
    SetFocus(nullptr);
    Pump();
}

// The handle SetFocus returns is kept across Pump, and the note then shows it beside the focus,
// active, foreground and capture windows as they stand after the queue is drained.
void FocusStep(const std::string& text, HWND target) {
    Action(text);
    HWND previous = SetFocus(target);
    Pump();
    NoteFocus(previous);
}

TEST_F(RecordedMessages, Focus) {
    MakeTwoTops();
    Log& log = Log::Get();
    log.Begin();
    // No action has been set since Begin, so this starting state is compared under the empty
    // label.
    NoteFocus(nullptr);
    FocusStep("SetFocus(a1)", a1);
    FocusStep("SetFocus(a2)", a2);
    FocusStep("SetFocus(a2) again", a2);
    FocusStep("SetFocus(b1)", b1);
    FocusStep("SetFocus(NULL)", nullptr);
    FocusStep("SetFocus(a1) from none", a1);
    FocusStep("SetFocus(A) parent of focus", A);
    Action("SetActiveWindow(B)");
    HWND r = SetActiveWindow(B);
    Pump();
    NoteFocus(r);
    Action("SetForegroundWindow(A)");
    SetForegroundWindow(A);
    Pump();
    NoteFocus(nullptr);
    // The steps build on each other: focus has to be on a1 here for the next step to hide a
    // focused window. The label repeats the first step's, so both sets of rows are compared as one
    // list.
    FocusStep("SetFocus(a1)", a1);
    Action("ShowWindow(a1,SW_HIDE) focused");
    ShowWindow(a1, SW_HIDE);
    Pump();
    NoteFocus(nullptr);
    FocusStep("SetFocus(a1) hidden", a1);
    Action("ShowWindow(a1,SW_SHOW)");
    ShowWindow(a1, SW_SHOW);
    Pump();
    Action("EnableWindow(a2,FALSE)");
    EnableWindow(a2, FALSE);
    Pump();
    FocusStep("SetFocus(a2) disabled", a2);
    Action("EnableWindow(a2,TRUE)");
    EnableWindow(a2, TRUE);
    Pump();
    FocusStep("SetFocus(a2)", a2);
    Action("DestroyWindow(a2) focused");
    DestroyWindow(a2);
    Pump();
    NoteFocus(nullptr);
    ExpectSame("msg_focus.tsv", "focus", log.End());
    // The rows were taken by End above, so the messages of this clean-up are not logged. Children
    // go with their parents.
    DestroyWindow(A);
    DestroyWindow(B);
    Pump();
}

void CaptureStep(const std::string& text, HWND target) {
    Action(text);
    HWND previous = SetCapture(target);
    Pump();
    NoteFocus(previous);
}

void MouseInput(int x, int y, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Scales pixels to the 0..65535 range of absolute input and rounds up, so that scaling back
    // with truncation returns the same pixel. At width 1920, x=100 gives 3414, which scales back
    // to 100; rounding down would give 3413 and pixel 99. The product fits an int for coordinates
    // below 32768.
    in.mi.dx = (x * 65536 + width - 1) / width;
    in.mi.dy = (y * 65536 + height - 1) / height;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

// The position is in the target's client coordinates, and the caller sets the action label. The
// target only decides where the pointer goes: if another window holds the capture, that one gets
// the button messages.
void ClickAt(HWND target, int x, int y) {
    POINT p{x, y};
    ClientToScreen(target, &p);
    // Moves the pointer and drains the queue before pressing, so the messages of the move are
    // finished when those of the button begin.
    MouseInput(p.x, p.y, 0);
    Pump();
    MouseInput(p.x, p.y, MOUSEEVENTF_LEFTDOWN);
    Pump();
    Note("after button down: capture=" + Name(GetCapture()) + " focus=" + Name(GetFocus()));
    MouseInput(p.x, p.y, MOUSEEVENTF_LEFTUP);
    Pump();
}

TEST_F(RecordedMessages, Capture) {
    MakeTwoTops();
    Log& log = Log::Get();
    log.Begin();
    CaptureStep("SetCapture(a1)", a1);
    CaptureStep("SetCapture(a1) again", a1);
    CaptureStep("SetCapture(a2) sibling takes it", a2);
    CaptureStep("SetCapture(b1) other top-level takes it", b1);
    Action("ReleaseCapture()");
    BOOL ok = ReleaseCapture();
    Pump();
    Note(Format("ReleaseCapture returned %d", ok));
    NoteFocus(nullptr);
    // The same call with nothing captured, to compare its return value and any messages with the
    // release above.
    Action("ReleaseCapture() none held");
    ok = ReleaseCapture();
    Pump();
    Note(Format("ReleaseCapture returned %d", ok));
    ExpectSame("msg_capture.tsv", "capture", log.End());

    log.Begin();
    Action("click a1 at (20,20) no capture");
    ClickAt(a1, 20, 20);
    NoteFocus(nullptr);
    Action("SetCapture(a1)");
    SetCapture(a1);
    Pump();
    Action("click a2 at (20,20) while a1 holds capture");
    // Button messages go to the capture holder in its own client coordinates. The two children lie
    // 60 pixels apart vertically, so (20,20) in a2 is logged by a1 as (20,80).
    ClickAt(a2, 20, 20);
    NoteFocus(nullptr);
    Action("click b1 at (20,20) while a1 holds capture");
    ClickAt(b1, 20, 20);
    NoteFocus(nullptr);
    Action("ReleaseCapture()");
    ReleaseCapture();
    Pump();
    Action("SetCapture(a1) then DestroyWindow(a1)");
    SetCapture(a1);
    Pump();
    DestroyWindow(a1);
    Pump();
    NoteFocus(nullptr);
    Action("SetCapture(a2) then ShowWindow(a2,SW_HIDE)");
    SetCapture(a2);
    Pump();
    ShowWindow(a2, SW_HIDE);
    Pump();
    NoteFocus(nullptr);
    ExpectSame("msg_capture.tsv", "click", log.End());
    // Ends any capture still held after the last step, so that it does not carry over into the
    // next test.
    ReleaseCapture();
    DestroyWindow(A);
    DestroyWindow(B);
    Pump();
}

TEST_F(RecordedMessages, ShowWindow) {
    HWND P = Make("P", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 400, 300, nullptr, 0);
    // Neither this child nor the popup below is created visible, so the first show command for
    // each one is a real change.
    HWND c = Make("c", kChild, 0, WS_CHILD, 10, 10, 100, 50, P, 1);
    HWND u = Make("u", kTop, 0, WS_POPUP | WS_BORDER, 500, 300, 120, 80, P, 0);
    Pump();
    SetForegroundWindow(P);
    SetFocus(P);
    Pump();
    Log& log = Log::Get();
    log.Begin();
    // The steps run in order and depend on the state left by the previous one; the "again" entries
    // repeat a command that has nothing left to change. SW_HIDE appears twice under the same label
    // for each window, and those rows are merged into one list.
    const struct {
        bool popup;
        int command;
        const char* text;
    } steps[] = {
        {false, SW_SHOW, "ShowWindow(c,SW_SHOW)"},       {false, SW_SHOW, "ShowWindow(c,SW_SHOW) again"},
        {false, SW_HIDE, "ShowWindow(c,SW_HIDE)"},       {false, SW_HIDE, "ShowWindow(c,SW_HIDE) again"},
        {false, SW_SHOWNA, "ShowWindow(c,SW_SHOWNA)"},   {false, SW_HIDE, "ShowWindow(c,SW_HIDE)"},
        {false, SW_SHOWNOACTIVATE, "ShowWindow(c,SW_SHOWNOACTIVATE)"},
        {true, SW_SHOW, "ShowWindow(u,SW_SHOW)"},        {true, SW_HIDE, "ShowWindow(u,SW_HIDE)"},
        {true, SW_SHOWNA, "ShowWindow(u,SW_SHOWNA)"},    {true, SW_HIDE, "ShowWindow(u,SW_HIDE)"},
        {true, SW_SHOWNOACTIVATE, "ShowWindow(u,SW_SHOWNOACTIVATE)"},
    };
    // The value passed in is what ShowWindow returns, the visibility before the call.
    // IsWindowVisible also needs visible parents, so the child reads 0 while its parent is hidden,
    // even though its own style is unchanged.
    auto note = [&](BOOL was) {
        Note(Format("returned=%d c.visible=%d u.visible=%d focus=%s active=%s", was != 0, IsWindowVisible(c) != 0,
                    IsWindowVisible(u) != 0, Name(GetFocus()).c_str(), Name(GetActiveWindow()).c_str()));
    };
    for (const auto& step : steps) {
        Action(step.text);
        const BOOL was = ShowWindow(step.popup ? u : c, step.command);
        Pump();
        note(was);
    }
    // The last table step for each window shows it, so both are visible when their parent and
    // owner is hidden.
    Action("ShowWindow(P,SW_HIDE) with c and u shown");
    BOOL was = ShowWindow(P, SW_HIDE);
    Pump();
    note(was);
    Action("ShowWindow(P,SW_SHOW)");
    was = ShowWindow(P, SW_SHOW);
    Pump();
    note(was);
    ExpectSame("msg_show.tsv", "show", log.End());
    DestroyWindow(P);
    Pump();
}

TEST_F(RecordedMessages, SetWindowPos) {
    HWND P = Make("P", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 400, 300, nullptr, 0);
    HWND c = Make("c", kChild, 0, WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 50, P, 1);
    // A sibling, so that moving the other child to the bottom or top has something to pass in the
    // z-order.
    Make("d", kChild, 0, WS_CHILD | WS_VISIBLE, 200, 10, 100, 50, P, 2);
    HWND u = Make("u", kTop, 0, WS_POPUP | WS_BORDER, 500, 300, 120, 80, P, 0);
    Pump();
    SetForegroundWindow(P);
    SetFocus(P);
    // Shown without activation, which leaves the main window active for the first scenario.
    ShowWindow(u, SW_SHOWNA);
    Pump();
    Log& log = Log::Get();
    log.Begin();
    // Each step starts from the geometry the previous one left, so the order counts: the
    // "unchanged" step repeats the values before it, and SHOWWINDOW follows HIDEWINDOW. Zero
    // coordinates or sizes are placeholders ignored under NOMOVE or NOSIZE.
    const struct {
        int x, y, cx, cy;
        UINT flags;
        const char* text;
    } steps[] = {
        {20, 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER, "SetWindowPos(c,20,15,NOSIZE|NOZORDER) move"},
        {0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER, "SetWindowPos(c,120x60,NOMOVE|NOZORDER) size"},
        {30, 20, 80, 40, SWP_NOZORDER, "SetWindowPos(c,30,20,80x40,NOZORDER) move and size"},
        {30, 20, 80, 40, SWP_NOZORDER, "SetWindowPos(c,30,20,80x40,NOZORDER) unchanged"},
        {40, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW, "SetWindowPos(c,40,25,NOSIZE|NOZORDER|NOREDRAW)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|NOACTIVATE)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, "SetWindowPos(c,HWND_BOTTOM,NOMOVE|NOSIZE)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, "SetWindowPos(c,HWND_TOP,NOMOVE|NOSIZE)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|HIDEWINDOW)"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|SHOWWINDOW)"},
        {50, 30, 90, 45, SWP_NOZORDER | SWP_SHOWWINDOW, "SetWindowPos(c,50,30,90x45,NOZORDER|SHOWWINDOW) visible"},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
         "SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|FRAMECHANGED)"},
    };
    for (const auto& step : steps) {
        Action(step.text);
        // The insert-after window is chosen from the label text, so editing a label can change the
        // call. It matters only for the two steps without SWP_NOZORDER; the others pass HWND_TOP
        // and it is ignored.
        HWND after = std::string(step.text).find("HWND_BOTTOM") != std::string::npos ? HWND_BOTTOM : HWND_TOP;
        const BOOL ok = SetWindowPos(c, after, step.x, step.y, step.cx, step.cy, step.flags);
        Pump();
        Note(Format("returned=%d", ok != 0));
        NoteRects(c);
    }
    Action("SetWindowLong(c,GWL_EXSTYLE,WS_EX_CLIENTEDGE)");
    // In Win32 a changed frame style takes effect on the layout only with a later
    // SWP_FRAMECHANGED. The rectangles are noted after this call and again after the next one to
    // show both stages.
    SetWindowLongA(c, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    Pump();
    NoteRects(c);
    Action("SetWindowPos(c,NOMOVE|NOSIZE|NOZORDER|FRAMECHANGED) after WS_EX_CLIENTEDGE");
    SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Pump();
    NoteRects(c);
    Action("MoveWindow(c,10,10,100,50,TRUE)");
    MoveWindow(c, 10, 10, 100, 50, TRUE);
    Pump();
    NoteRects(c);
    Action("MoveWindow(c,12,12,100,50,FALSE)");
    MoveWindow(c, 12, 12, 100, 50, FALSE);
    Pump();
    NoteRects(c);
    ExpectSame("msg_setwindowpos.tsv", "child", log.End());

    log.Begin();
    // Compared under the empty label. The windows are not rebuilt between scenarios, so this one
    // begins with the state the child steps left behind.
    NoteFocus(nullptr);
    Action("SetWindowPos(u,510,310,130x90,NOZORDER|NOACTIVATE)");
    SetWindowPos(u, nullptr, 510, 310, 130, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    NoteRects(u);
    NoteFocus(nullptr);
    Action("SetWindowPos(u,520,320,130x90,NOZORDER)");
    // Keeps the size of the step before but leaves out SWP_NOACTIVATE, so the focus notes of the
    // two steps show what that flag changes.
    SetWindowPos(u, nullptr, 520, 320, 130, 90, SWP_NOZORDER);
    Pump();
    NoteRects(u);
    NoteFocus(nullptr);
    Action("SetWindowPos(u,NOMOVE|NOSIZE|NOZORDER|HIDEWINDOW)");
    SetWindowPos(u, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    Pump();
    NoteFocus(nullptr);
    Action("SetForegroundWindow(P)");
    SetForegroundWindow(P);
    Pump();
    NoteFocus(nullptr);
    Action("SetWindowPos(u,HWND_TOPMOST,500,300,120x80,SHOWWINDOW|NOACTIVATE)");
    // SWP_NOZORDER is absent here, so the insert-after value is used and appears in the facts as
    // "after=topmost".
    SetWindowPos(u, HWND_TOPMOST, 500, 300, 120, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Pump();
    NoteRects(u);
    NoteFocus(nullptr);
    Action("SetWindowPos(u,NOMOVE|NOSIZE|NOZORDER|HIDEWINDOW|NOACTIVATE)");
    SetWindowPos(u, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOACTIVATE);
    Pump();
    NoteFocus(nullptr);
    ExpectSame("msg_setwindowpos.tsv", "popup", log.End());

    log.Begin();
    Action("SetWindowPos(P,120,110,NOSIZE|NOZORDER)");
    SetWindowPos(P, nullptr, 120, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    NoteRects(P);
    Action("SetWindowPos(P,420x320,NOMOVE|NOZORDER)");
    SetWindowPos(P, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    NoteRects(P);
    ExpectSame("msg_setwindowpos.tsv", "top-level", log.End());
    DestroyWindow(P);
    Pump();
}

TEST_F(RecordedMessages, CloseGoesToDefWindowProc) {
    auto quitPending = [] {
        MSG msg;
        Note(Format("WM_QUIT queued=%d", PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0));
    };
    Log& log = Log::Get();
    HWND T = Make("T", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
    HWND c = Make("c", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, T, 1);
    Pump();
    log.Begin();
    Action("SendMessage(T,WM_CLOSE)");
    // SendMessage runs the procedure before returning, so WM_CLOSE is logged as "sent" at depth 0,
    // and the messages of the destruction that DefWindowProcA starts appear below it at greater
    // depth.
    LRESULT r = SendMessage(T, WM_CLOSE, 0, 0);
    Pump();
    Note(Format("returned=%lld IsWindow T=%d c=%d", static_cast<long long>(r), IsWindow(T), IsWindow(c)));
    quitPending();
    ExpectSame("msg_close.tsv", "send-to-top", log.End());

    // The default handling of WM_CLOSE destroyed the previous windows, so the next scenario needs
    // new ones. They are created before Begin and stay out of the log.
    T = Make("T", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
    c = Make("c", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, T, 1);
    Pump();
    log.Begin();
    Action("PostMessage(T,WM_CLOSE)");
    // Only puts the message in the queue; it reaches the procedure inside Pump and is logged as
    // "queued", unlike the sent variant above.
    PostMessage(T, WM_CLOSE, 0, 0);
    Pump();
    Note(Format("IsWindow T=%d c=%d", IsWindow(T), IsWindow(c)));
    quitPending();
    ExpectSame("msg_close.tsv", "post-to-top", log.End());

    T = Make("T", kTop, 0, kOverlapped | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
    c = Make("c", kChild, 0, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, T, 1);
    Pump();
    log.Begin();
    Action("SendMessage(c,WM_CLOSE)");
    r = SendMessage(c, WM_CLOSE, 0, 0);
    Pump();
    Note(Format("returned=%lld IsWindow T=%d c=%d", static_cast<long long>(r), IsWindow(T), IsWindow(c)));
    ExpectSame("msg_close.tsv", "send-to-child", log.End());
    // Closing the child destroys only the child, so the top-level window has to be removed here.
    DestroyWindow(T);
}

}  // namespace

/*
 * Turns message map entries into typed calls of member functions. A macro stores the address of a
 * cracker instantiated for one member; when the entry is chosen, the cracker casts the target to
 * the member's class, unpacks the parameters, calls the member and, for most window messages,
 * stores the result through r. The BOOL it returns is separate from that result: it says whether
 * the entry took the message, and FALSE leaves it to others. Since the member is a template
 * argument, a handler whose parameters do not fit fails to compile.
 */
#pragma once
// The entries of message maps: each ON_* macro names a member function whose
// signature the macro fixes, and a small function that unpacks the message's
// parameters for it. Included by CWnd.h; write the entries between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP.
#include "platform/mfc/CCmdTarget.h"

namespace afx {

// Left undefined on purpose of the match below: only a pointer to a plain, non-const member
// function finds a definition, and anything else stops the build. C is the class that declares the
// member, so for an inherited handler it is the base class, even when the entry names the derived
// one.
template <typename>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};
template <auto F>
auto* Self(CCmdTarget* target) {
    // A static_cast makes no check at run time, so the target must really be an object of the
    // member's class. That holds as long as a map is used only for objects of the class it was
    // written for.
    return static_cast<typename MemberOf<decltype(F)>::type*>(target);
}

// Gives the crackers one common signature, so that their addresses fit the same field of
// AFX_MSGMAP_ENTRY. What extra points to depends on the kind of entry; the crackers that use it
// cast it without a type check.
#define AFX_CRACKER(name) \
    template <auto F>     \
    BOOL name(CCmdTarget* t, const AFX_MSGMAP_ENTRY&, UINT message, WPARAM w, LPARAM l, void* extra, LRESULT* r)

AFX_CRACKER(Void) {
    (Self<F>(t)->*F)();
    *r = 0;
    return TRUE;
}
// The handler's result is passed on unchanged, because -1 from OnCreate makes the creation of the
// window fail.
AFX_CRACKER(Create) {
    *r = (Self<F>(t)->*F)(reinterpret_cast<LPCREATESTRUCT>(l));
    return TRUE;
}
// A nonzero result tells the system that the background is already erased.
AFX_CRACKER(EraseBkgnd) {
    *r = (Self<F>(t)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(w)));
    return TRUE;
}
AFX_CRACKER(Size) {
    (Self<F>(t)->*F)(static_cast<UINT>(w), static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    *r = 0;
    return TRUE;
}
// The coordinates are signed, as a window can lie left of or above the origin: a low word of
// 0xFFF6 is x = -10.
AFX_CRACKER(Move) {
    (Self<F>(t)->*F)(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(ShowWindow) {
    (Self<F>(t)->*F)(static_cast<BOOL>(w), static_cast<UINT>(l));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(WindowInWParam) {  // OnSetFocus, OnKillFocus
    (Self<F>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(w)));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(WindowInLParam) {  // OnCaptureChanged
    (Self<F>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(l)));
    *r = 0;
    return TRUE;
}
// The non-client entries use this too. For them the first argument is the hit-test code instead of
// the key flags, and the point is in screen coordinates.
AFX_CRACKER(Mouse) {  // client coordinates
    (Self<F>(t)->*F)(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    *r = 0;
    return TRUE;
}
// The high word of w is the signed wheel movement: 0xFF88 becomes -120, one notch towards the
// user. Without the cast to short it would arrive as 65416.
AFX_CRACKER(Wheel) {  // screen coordinates
    *r = (Self<F>(t)->*F)(LOWORD(w), static_cast<short>(HIWORD(w)), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    return TRUE;
}
// The low word of l is the repeat count, the high word the scan code with its flags. An l of
// 0x001E0001 gives a count of 1 and flags of 0x001E.
AFX_CRACKER(Key) {
    (Self<F>(t)->*F)(static_cast<UINT>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
    *r = 0;
    return TRUE;
}
// The low word of l is the hit-test code and the high word the mouse message that caused the
// question.
AFX_CRACKER(SetCursor) {
    *r = (Self<F>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(static_cast<DWORD>(l)),
                          HIWORD(static_cast<DWORD>(l)));
    return TRUE;
}
AFX_CRACKER(Timer) {
    (Self<F>(t)->*F)(static_cast<UINT_PTR>(w));
    *r = 0;
    return TRUE;
}
// The high word of w carries only 16 bits of the position, so a handler with a larger range has to
// ask the scroll bar for the full value.
AFX_CRACKER(Scroll) {
    // The sender may be any control (a track bar sends these too): the handler
    // gets it typed as a scroll bar, as handlers expect, and uses it as a CWnd.
    (Self<F>(t)->*F)(LOWORD(w), HIWORD(w), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(UintResult) {  // OnGetDlgCode
    *r = static_cast<LRESULT>((Self<F>(t)->*F)());
    return TRUE;
}
// The handler changes the rectangles in place through the pointer; the result of 0 adds no further
// instructions for the system.
AFX_CRACKER(NcCalcSize) {
    (Self<F>(t)->*F)(static_cast<BOOL>(w), reinterpret_cast<NCCALCSIZE_PARAMS*>(l));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(NcHitTest) {
    *r = (Self<F>(t)->*F)(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    return TRUE;
}
AFX_CRACKER(WindowPos) {
    (Self<F>(t)->*F)(reinterpret_cast<WINDOWPOS*>(l));
    *r = 0;
    return TRUE;
}
// The sender must supply a UINT through extra, as it is read without a test for null.
AFX_CRACKER(CtlColor) {  // extra: the control type (CTLCOLOR_*)
    *r = reinterpret_cast<LRESULT>((Self<F>(t)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(w)),
                                                   CWnd::FromHandle(reinterpret_cast<HWND>(l)),
                                                   *static_cast<UINT*>(extra)));
    return TRUE;
}
AFX_CRACKER(CtlColorReflect) {  // a null brush leaves the question to the parent
    HBRUSH brush = (Self<F>(t)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(w)), *static_cast<UINT*>(extra));
    *r = reinterpret_cast<LRESULT>(brush);
    // The result is stored either way, but with a null brush the FALSE returned here says that the
    // message is still open.
    return brush != nullptr;
}
// The order changes on the way: the state from the low word, then the other window, then the
// minimised flag from the high word.
AFX_CRACKER(Activate) {
    (Self<F>(t)->*F)(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(MouseActivate) {
    *r = (Self<F>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(static_cast<DWORD>(l)),
                          HIWORD(static_cast<DWORD>(l)));
    return TRUE;
}
AFX_CRACKER(Bool) {  // OnEnable
    (Self<F>(t)->*F)(static_cast<BOOL>(w));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(DrawItem) {
    (Self<F>(t)->*F)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    *r = TRUE;
    return TRUE;
}
AFX_CRACKER(MeasureItem) {
    (Self<F>(t)->*F)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
    *r = TRUE;
    return TRUE;
}
AFX_CRACKER(UintLParam) {  // OnParentNotify, OnSysCommand
    (Self<F>(t)->*F)(static_cast<UINT>(w), l);
    *r = 0;
    return TRUE;
}
// The point is in screen coordinates. A menu asked for by keyboard comes with l = -1, which the
// signed macros turn into (-1, -1).
AFX_CRACKER(ContextMenu) {
    (Self<F>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(MinMax) {
    (Self<F>(t)->*F)(reinterpret_cast<MINMAXINFO*>(l));
    *r = 0;
    return TRUE;
}
AFX_CRACKER(Message) {  // ON_MESSAGE, ON_REGISTERED_MESSAGE
    *r = (Self<F>(t)->*F)(w, l);
    return TRUE;
}
// Leaves *r untouched, since these handlers have no result to give.
AFX_CRACKER(Command) {  // ON_COMMAND, ON_CONTROL, ON_CONTROL_REFLECT
    (Self<F>(t)->*F)();
    return TRUE;
}
// Here the handler's own BOOL becomes the answer, where Command reports TRUE whatever the handler
// did.
AFX_CRACKER(CommandEx) {  // ON_CONTROL_REFLECT_EX: FALSE lets the parent have it too
    return (Self<F>(t)->*F)();
}
// The whole of w is passed as the ID, so the caller must hand over the bare ID without a
// notification code in the high word. The handler needs it to tell which command of the range was
// chosen.
AFX_CRACKER(CommandRange) {
    (Self<F>(t)->*F)(static_cast<UINT>(w));
    return TRUE;
}
// Needs a CCmdUI in extra; without one the entry declines and the handler is not called.
AFX_CRACKER(UpdateUI) {
    CCmdUI* ui = static_cast<CCmdUI*>(extra);
    if (ui == nullptr)
        return FALSE;
    (Self<F>(t)->*F)(ui);
    return TRUE;
}
// The handler writes its result through pResult from the AFX_NOTIFY; r is not used.
AFX_CRACKER(Notify) {
    auto* notify = static_cast<AFX_NOTIFY*>(extra);
    if (notify == nullptr)
        return FALSE;
    (Self<F>(t)->*F)(notify->pNMHDR, notify->pResult);
    return TRUE;
}
AFX_CRACKER(NotifyEx) {
    auto* notify = static_cast<AFX_NOTIFY*>(extra);
    if (notify == nullptr)
        return FALSE;
    // As with CommandEx, FALSE from the handler leaves the notification open to the parent.
    return (Self<F>(t)->*F)(notify->pNMHDR, notify->pResult);
}

#undef AFX_CRACKER

}  // namespace afx

// Class-library control-colour types (the control kind of WM_CTLCOLOR).
enum : UINT {
    // The values follow the order of the separate Win32 messages, so a kind equals its message
    // minus WM_CTLCOLORMSGBOX: for WM_CTLCOLORSTATIC, 0x0138 - 0x0132 = 6.
    CTLCOLOR_MSGBOX = 0,
    CTLCOLOR_EDIT = 1,
    CTLCOLOR_LISTBOX = 2,
    CTLCOLOR_BTN = 3,
    CTLCOLOR_DLG = 4,
    CTLCOLOR_SCROLLBAR = 5,
    CTLCOLOR_STATIC = 6,
};

// Fills the entry in the order message, notification code, first ID, last ID, registered-message
// variable, function. The comma at the end lets entries follow one another without separators.
// ThisClass has to name the class of the map where the macro is used.
#define AFX_ENTRY(message, cracker, member) {message, 0, 0, 0, nullptr, &afx::cracker<&ThisClass::member>},

#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, Void, OnDestroy)
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, Void, OnNcDestroy)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, Void, OnPaint)
#define ON_WM_NCPAINT() AFX_ENTRY(WM_NCPAINT, Void, OnNcPaint)
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_ENTRY(WM_SIZE, Size, OnSize)
#define ON_WM_MOVE() AFX_ENTRY(WM_MOVE, Move, OnMove)
#define ON_WM_SHOWWINDOW() AFX_ENTRY(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, WindowInWParam, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, WindowInWParam, OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_ENTRY(WM_CAPTURECHANGED, WindowInLParam, OnCaptureChanged)
#define ON_WM_MOUSEMOVE() AFX_ENTRY(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ENTRY(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ENTRY(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ENTRY(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ENTRY(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ENTRY(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ENTRY(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ENTRY(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_NCLBUTTONDOWN() AFX_ENTRY(WM_NCLBUTTONDOWN, Mouse, OnNcLButtonDown)
#define ON_WM_NCMOUSEMOVE() AFX_ENTRY(WM_NCMOUSEMOVE, Mouse, OnNcMouseMove)
#define ON_WM_MOUSEWHEEL() AFX_ENTRY(WM_MOUSEWHEEL, Wheel, OnMouseWheel)
#define ON_WM_MOUSELEAVE() AFX_ENTRY(WM_MOUSELEAVE, Void, OnMouseLeave)
#define ON_WM_KEYDOWN() AFX_ENTRY(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() AFX_ENTRY(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_CHAR() AFX_ENTRY(WM_CHAR, Key, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_ENTRY(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_ENTRY(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_ENTRY(WM_SYSCHAR, Key, OnSysChar)
#define ON_WM_SETCURSOR() AFX_ENTRY(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, Timer, OnTimer)
#define ON_WM_HSCROLL() AFX_ENTRY(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_VSCROLL() AFX_ENTRY(WM_VSCROLL, Scroll, OnVScroll)
// A reflected message is one that the parent sends back to the control it came from. Adding
// WM_REFLECT_BASE keeps its number apart from the same message sent to the control as a window in
// its own right. The members called here have no "On" prefix.
#define ON_WM_HSCROLL_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, Scroll, HScroll)
#define ON_WM_VSCROLL_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, Scroll, VScroll)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, UintResult, OnGetDlgCode)
#define ON_WM_NCCALCSIZE() AFX_ENTRY(WM_NCCALCSIZE, NcCalcSize, OnNcCalcSize)
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, NcHitTest, OnNcHitTest)
#define ON_WM_WINDOWPOSCHANGING() AFX_ENTRY(WM_WINDOWPOSCHANGING, WindowPos, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() AFX_ENTRY(WM_WINDOWPOSCHANGED, WindowPos, OnWindowPosChanged)
#define ON_WM_CTLCOLOR() AFX_ENTRY(WM_CTLCOLOR, CtlColor, OnCtlColor)
#define ON_WM_CTLCOLOR_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, CtlColorReflect, CtlColor)
#define ON_WM_ACTIVATE() AFX_ENTRY(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_MOUSEACTIVATE() AFX_ENTRY(WM_MOUSEACTIVATE, MouseActivate, OnMouseActivate)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, Bool, OnEnable)
#define ON_WM_CANCELMODE() AFX_ENTRY(WM_CANCELMODE, Void, OnCancelMode)
#define ON_WM_DRAWITEM() AFX_ENTRY(WM_DRAWITEM, DrawItem, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_ENTRY(WM_MEASUREITEM, MeasureItem, OnMeasureItem)
#define ON_WM_PARENTNOTIFY() AFX_ENTRY(WM_PARENTNOTIFY, UintLParam, OnParentNotify)
#define ON_WM_SYSCOMMAND() AFX_ENTRY(WM_SYSCOMMAND, UintLParam, OnSysCommand)
#define ON_WM_CONTEXTMENU() AFX_ENTRY(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_GETMINMAXINFO() AFX_ENTRY(WM_GETMINMAXINFO, MinMax, OnGetMinMaxInfo)

#define ON_MESSAGE(message, member) {message, 0, 0, 0, nullptr, &afx::Message<&ThisClass::member>},
// A registered message gets its number at run time, from 0xC000 upwards, so the entry keeps the
// variable's address instead of a value. The variable must therefore live as long as the map.
#define ON_REGISTERED_MESSAGE(variable, member) {0xC000, 0, 0, 0, &variable, &afx::Message<&ThisClass::member>},
// A single command is stored as a range whose first and last ID are the same.
#define ON_COMMAND(id, member) {WM_COMMAND, CN_COMMAND, id, id, nullptr, &afx::Command<&ThisClass::member>},
#define ON_COMMAND_RANGE(first, last, member) \
    {WM_COMMAND, CN_COMMAND, first, last, nullptr, &afx::CommandRange<&ThisClass::member>},
#define ON_UPDATE_COMMAND_UI(id, member) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), id, id, nullptr, &afx::UpdateUI<&ThisClass::member>},
#define ON_CONTROL(code, id, member) {WM_COMMAND, static_cast<UINT>(code), id, id, nullptr, &afx::Command<&ThisClass::member>},
// Common controls count their notification codes down from zero, so NM_CLICK, which is -2, is
// stored as 0xFFFFFFFE.
#define ON_NOTIFY(code, id, member) {WM_NOTIFY, static_cast<UINT>(code), id, id, nullptr, &afx::Notify<&ThisClass::member>},
// The IDs stay 0: the entry sits in the map of the control that sent the notification, so there
// are no siblings to tell apart.
#define ON_CONTROL_REFLECT(code, member) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, &afx::Command<&ThisClass::member>},
// Differs from ON_CONTROL_REFLECT only in its cracker: the member must return a BOOL.
#define ON_CONTROL_REFLECT_EX(code, member) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, &afx::CommandEx<&ThisClass::member>},
#define ON_NOTIFY_REFLECT(code, member) \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr, &afx::Notify<&ThisClass::member>},
#define ON_NOTIFY_REFLECT_EX(code, member) \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr, &afx::NotifyEx<&ThisClass::member>},

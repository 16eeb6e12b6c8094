/*
 * Each method packs its arguments into a window message, sends it to the control and casts the
 * answer to the type the caller expects. The class adds no fields, so text, selection, limits and
 * undo state live in the control and a query reads them at the moment of the call. Create must
 * therefore have made the window before the other methods have anything to act on.
 */
#pragma once
// CEdit: the edit control as a window object.
#include "platform/mfc/CWnd.h"
#include "platform/win32/controls/Edit.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_EDITA, nullptr, style, rect, parent, id);
    }

    // Selects start..end (-1 end: to the end; start -1: nothing) and, unless
    // told not to, scrolls the caret into view.
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // Takes the packed form, start in the low word and end in the high word. The signed casts keep
    // -1 meaningful: 0xFFFF0000 becomes start 0, end -1, which selects everything. Positions above
    // 32767 need the overload with two ints.
    void SetSel(DWORD selection, BOOL noScroll = FALSE) {
        SetSel(static_cast<SHORT>(LOWORD(selection)), static_cast<SHORT>(HIWORD(selection)), noScroll);
    }
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void GetSel(int& start, int& end) const {
        // The control writes both positions through these pointers as DWORDs; the zeros are what
        // the caller gets if nothing is written.
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
    }

    void SetMargins(UINT left, UINT right) {
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                    MAKELPARAM(static_cast<WORD>(left), static_cast<WORD>(right)));
    }
    DWORD GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
    void GetRect(LPRECT rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    // Going through unsigned char stops sign extension: a char of 0xB7 is sent as 0xB7, not as a
    // huge WPARAM.
    void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
    char GetPasswordChar() const { return static_cast<char>(SendMessage(EM_GETPASSWORDCHAR)); }
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }

    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }

    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    // The default -1 widens to an all-ones WPARAM, which the control reads as the line holding the
    // caret.
    int LineIndex(int line = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line))); }
    int LineLength(int pos = -1) const { return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(pos))); }
    int LineFromChar(int pos = -1) const {
        return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(pos)));
    }
    CPoint PosFromChar(UINT pos) const {
        const DWORD at = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, pos));
        // The halves are signed because a character scrolled out of view has negative coordinates:
        // 0xFFF0 becomes -16.
        return CPoint(static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at)));
    }
    int CharFromPos(CPoint point) const {
        return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
    }
};

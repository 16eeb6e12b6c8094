/*
 * Carries list box operations as window messages, so the items, the selection and the scroll
 * position live in the control and this class adds no data of its own. Indices count from zero.
 * Results are mostly the control's raw answer, so LB_ERR (-1) stands for a bad index, no selection
 * or no match, and callers must test for it before using the value as an index.
 */
#pragma once
// CListBox: the list box as a window object. An owner-drawn list's items are
// drawn and measured by its own DrawItem and MeasureItem, reflected from the
// parent.
#include "platform/mfc/CWnd.h"
#include "platform/win32/controls/ListBox.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTBOXA, nullptr, style, rect, parent, id);
    }

    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // Index -1 clears the selection; the control then answers LB_ERR although nothing failed.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }

    // Under LBS_SORT the text goes to its sorted place, otherwise to the end, so use the returned
    // index rather than assume the last one.
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // Index -1 appends. The given place is kept even under LBS_SORT.
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Returns the number of items left. Later items move down by one, so delete several from the
    // highest index to the lowest.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The control is not told the buffer's size: it must hold GetTextLen(index) + 1 bytes, the
    // last for the NUL.
    int GetText(int index, LPSTR buffer) const {
        return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    // Matches a prefix, ignoring case. The search begins after start and wraps round to the top,
    // so -1 searches from the first item.
    int FindString(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Stored data of -1 reads the same as LB_ERR.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The index matters only under LBS_OWNERDRAWVARIABLE; in other lists all items share one
    // height and the index should be 0.
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    int SetItemHeight(int index, UINT height) {
        return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(static_cast<WORD>(height), 0)));
    }
    int GetItemRect(int index, LPRECT rect) const {
        return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // The item nearest the point; `outside` when the point is not on an item.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const {
        // The point is in client coordinates. The answer packs the index in the low word and the
        // outside flag in the high word: 0x00010005 means item 5 is nearest but the point is not
        // on it.
        const DWORD answer = static_cast<DWORD>(
            SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
        outside = HIWORD(answer) != 0;
        return LOWORD(answer);
    }

    // Owner-drawn lists.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// The list window's keyboard and mouse, and the editors' messages turned
// into the control's hooks.
#include <algorithm>

#include "platform/mfc/AfxRes.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Input.h"
#include "platform/win32/Module.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyListWnd.h"
#include "propertygrid/PropertyValue.h"

namespace {
// The high bit of GetKeyState is set while the key is down, as of the message now being handled.
bool IsKeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }
}  // namespace

// ---- Keyboard

BOOL GWCPropertyListWnd::PreTranslateMessage(MSG* msg) {
    // Works by rewriting msg: a changed hwnd makes the normal dispatch deliver the same message to
    // the editor or the control, while TRUE swallows it. Everything that is not swallowed still
    // ends in the base class.
    const bool editor = EditorShown();
    const HWND focus = ::GetFocus();
    if (msg->message == WM_KEYDOWN) {
        const UINT key = static_cast<UINT>(msg->wParam);
        // The clipboard shortcuts go to a shown editor as edit commands, even while the list has
        // the focus. TRUE then keeps the letter from also arriving as a key press.
        if (IsKeyHeld(VK_CONTROL) && editor && (key == 'C' || key == 'X' || key == 'V')) {
            const UINT command = key == 'C' ? ID_EDIT_COPY : key == 'X' ? ID_EDIT_CUT : ID_EDIT_PASTE;
            m_inPlaceWnd->SendMessage(WM_COMMAND, command, reinterpret_cast<LPARAM>(m_hWnd));
            return TRUE;
        }
        switch (key) {
        // The navigation keys and Escape leave before the redirection below, so with the focus on
        // the list the arrows reach OnKeyDown and move the selection instead of landing in the
        // editor.
        case VK_DOWN: case VK_UP: case VK_RIGHT: case VK_LEFT: case VK_PRIOR: case VK_NEXT: case VK_HOME:
        case VK_END: case VK_ESCAPE:
            return CWnd::PreTranslateMessage(msg);
        default:
            break;
        }
        // Only keys aimed at the list itself are handed on. With the focus inside an editor, the
        // message goes on to that editor unchanged.
        if (focus == m_hWnd) {
            // The control has first claim on a key. After it a shown editor is asked, and an
            // answer of -1 means it does not want the key. The test for no editor comes first
            // because m_inPlaceWnd is used right behind it.
            if (m_ctrl && m_ctrl->HandlesKey(key)) {
                msg->hwnd = m_ctrl->GetSafeHwnd();
            } else if (!editor || m_inPlaceWnd->SendMessage(WM_GWC_WANTFOCUS, key, 1) == -1) {
                // the list keeps the key
            } else if (key == VK_TAB && !IsKeyHeld(VK_SHIFT)) {
                // Tab enters the editor and then moves on from there. The move is posted, so it is
                // handled only after the focus change is complete.
                m_inPlaceWnd->SetFocus();
                m_inPlaceWnd->PostMessage(WM_NEXTDLGCTL, 0, 0);
            } else if (key == VK_TAB) {
                CWnd* parent = m_ctrl ? m_ctrl->GetParent() : nullptr;
                // Shift+Tab takes the way through the editor only when the control's parent is not
                // a CDialog. In a dialog the key goes on to the base class untouched.
                if (!(parent && parent->IsKindOf(RUNTIME_CLASS(CDialog)))) {
                    m_inPlaceWnd->SetFocus();
                    m_inPlaceWnd->PostMessage(WM_NEXTDLGCTL, 1, 0);
                }
            } else {
                // Both steps are needed: the focus brings the following keys to the editor, but
                // this message is already addressed to the list and has to be readdressed so that
                // the first keystroke is not lost.
                msg->hwnd = m_inPlaceWnd->GetSafeHwnd();
                m_inPlaceWnd->SetFocus();
            }
        }
    } else if (msg->message == WM_CHAR) {
        // The key-down of these three has been dealt with already. The character that follows is
        // dropped, so neither the list nor an editor receives it as text.
        if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            return TRUE;
    } else if (msg->message == WM_SYSKEYDOWN) {
        // Alt+Down arrives as a system key and so misses the branch above. It is passed to the
        // shown editor together with the focus.
        if (msg->wParam == VK_DOWN && editor) {
            msg->hwnd = m_inPlaceWnd->GetSafeHwnd();
            m_inPlaceWnd->SetFocus();
        }
    } else if (msg->message == WM_MOUSEWHEEL) {
        // When the selected item has a window of its own, the wheel belongs to that editor: the
        // message is redirected to it while it is shown and swallowed while it is not. In other
        // cases the message passes on unchanged.
        GWCPropertyItem* item = m_selection.GetItem();
        if (item && item->GetInPlaceWnd()) {
            if (!editor)
                return TRUE;
            msg->hwnd = m_inPlaceWnd->GetSafeHwnd();
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

// Tells the dialog manager which keys the list keeps. Returning 0 leaves the key to the dialog, so
// Escape can close it and Shift+Tab can go back. The answer depends on the keys held at the moment
// of the question.
UINT GWCPropertyListWnd::OnGetDlgCode() {
    if (IsKeyHeld(VK_ESCAPE))
        return 0;
    if (IsKeyHeld(VK_TAB) && IsKeyHeld(VK_SHIFT))
        return 0;
    if (!IsKeyHeld(VK_TAB))
        return DLGC_WANTALLKEYS;
    // Plain Tab is kept only if a shown editor accepts it, since PreTranslateMessage then leads it
    // through the editor. Without an editor, or with one that answers -1, the dialog moves the
    // focus on.
    if (EditorShown() && m_inPlaceWnd->SendMessage(WM_GWC_WANTFOCUS, VK_TAB, 0) != -1)
        return DLGC_WANTALLKEYS;
    return 0;
}

// Decides where the focus goes when an editor is left by Tab. Forward (wParam 0) in a dialog is
// handed to the dialog, which picks its next control. Backward (wParam 1), or with a parent that
// is no dialog, the focus returns to the list.
LRESULT GWCPropertyListWnd::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    CWnd* parent = m_ctrl ? m_ctrl->GetParent() : nullptr;
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CDialog)) && wParam == 0)
        parent->PostMessage(WM_NEXTDLGCTL, 0, lParam);
    else
        SetFocus();
    Invalidate();
    return 0;
}

void GWCPropertyListWnd::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // Focus back from an editor (also one just hidden and forgotten, as while
    // rows are deleted) must not show it again.
    const HWND from = old ? old->GetSafeHwnd() : nullptr;
    if (from && ((m_inPlaceWnd && from == m_inPlaceWnd->GetSafeHwnd()) || ::IsChild(m_hWnd, from)))
        return;
    Invalidate();
    // Only an item that has no window of its own yet gets its editor shown here. An end selection
    // gives no item and nothing is shown.
    GWCPropertyItem* item = m_selection.GetItem();
    if (item && item->GetInPlaceWnd() == nullptr)
        ShowInPlaceWnd(m_selection);
    // Shift+Tab with the focus coming from the control's own window means the user is walking
    // backwards into the list. The walk continues into the editor, and the posted message then
    // steps back from there.
    if (IsKeyHeld(VK_TAB) && IsKeyHeld(VK_SHIFT) && old && m_ctrl && old->GetSafeHwnd() == m_ctrl->GetSafeHwnd() &&
        EditorShown()) {
        m_inPlaceWnd->SetFocus();
        m_inPlaceWnd->PostMessage(WM_NEXTDLGCTL, 1, 0);
    }
}

// Hides the editor when the focus leaves the list altogether. A move to a child window, such as
// the editor itself, must not hide it, or it would vanish the moment it is entered. A null next
// counts as leaving.
void GWCPropertyListWnd::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    GWCPropertyItem* item = m_selection.GetItem();
    // An item that has its own window is left alone here; for editors that report a focus loss,
    // OnLooseFocus does the hiding.
    if (item && item->GetInPlaceWnd() == nullptr) {
        const HWND to = next ? next->GetSafeHwnd() : nullptr;
        if (!(to && (to == m_hWnd || ::IsChild(m_hWnd, to))))
            HideInPlaceWnd();
    }
    Invalidate();
}

void GWCPropertyListWnd::ToggleCheck(const GWCVisibleDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (!item || !item->HasCheckBox())
        return;
    // A row under a parent that is switched off cannot be toggled. Only the direct parent's own
    // flag is looked at, and a top-level row has no such limit.
    if (row.HasParent() && !row.GetParent().GetItem()->IsEnabledFlag())
        return;
    SetItemEnabled(row, !IsItemEnabled(row));
}

// Acts on the selected row and does nothing of its own without one. The base class gets the key in
// both cases.
void GWCPropertyListWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!m_selection.IsEnd()) {
        GWCPropertyItem* item = m_selection.GetItem();
        // Two conditions are kept apart: hasRows says that child rows exist, children that some of
        // them are visible. A row whose children are all hidden is neither expanded nor collapsed
        // by key.
        const bool children = HasVisibleChildren(m_selection);
        const bool hasRows = m_selection.GetChildren() && !m_selection.GetChildren()->IsEmpty();
        switch (key) {
        case VK_RETURN:
        case VK_SPACE:
            ToggleCheck(m_selection);
            break;
        case VK_RIGHT:
        case VK_ADD:
            // Right expands a collapsed row and otherwise moves down, so a second Right steps on
            // from the row just opened. The plus key of the number pad only expands and never
            // moves the selection.
            if (hasRows && !item->IsExpanded() && children)
                SetItemExpanded(m_selection, true);
            else if (key == VK_RIGHT)
                KeyDown();
            break;
        case VK_LEFT:
        case VK_SUBTRACT:
            // The mirror of the case above: Left collapses an open row and otherwise moves up one
            // row, while the minus key only collapses.
            if (hasRows && item->IsExpanded() && children)
                SetItemExpanded(m_selection, false);
            else if (key == VK_LEFT)
                KeyUp();
            break;
        case VK_DOWN: KeyDown(); break;
        case VK_UP: KeyUp(); break;
        case VK_NEXT: KeyPageDown(); break;
        case VK_PRIOR: KeyPageUp(); break;
        case VK_HOME: KeyHome(); break;
        case VK_END: KeyEnd(); break;
        case 'A':
            if (IsKeyHeld(VK_CONTROL))
                KeySelectAll();
            break;
        default:
            break;
        }
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

// Scrolls first and selects last, because SelectItem shows an editor only for a row that overlaps
// the client area at that moment.
void GWCPropertyListWnd::KeyDown() {
    GWCVisibleDeepIterator target = m_selection;
    ++target;
    // On the last visible row the step runs off the end, and the selection stays where it is.
    if (target.IsEnd())
        return;
    CRect client;
    GetClientRect(&client);
    CRect rect = CalcItemRect(target);
    // The target can lie above the view when the selection was scrolled out of sight. The scroll
    // position reaching 0 ends the loop even if the row's top never gets inside.
    if (rect.top < client.top) {
        while (CalcItemRect(target).top < client.top && GetScrollPos(SB_VERT) > 0)
            Scroll(SB_LINEUP);
    } else if (rect.bottom > client.bottom) {
        ScrollDownToShow(target, true);
    }
    SelectItem(target);
}

// The counterpart of KeyDown, with the same order of scrolling before selecting. On the first row
// the step back gives the end and nothing happens.
void GWCPropertyListWnd::KeyUp() {
    GWCVisibleDeepIterator target = m_selection;
    --target;
    if (target.IsEnd())
        return;
    CRect client;
    GetClientRect(&client);
    CRect rect = CalcItemRect(target);
    if (rect.top < client.top) {
        while (CalcItemRect(target).top < client.top) {
            // If the top row is partly scrolled off, its hidden lines come first: m_topLine 3
            // gives 2 steps. Otherwise as many steps are taken as the target row has lines, and
            // the loop measures again.
            const int steps = m_topLine > 1 ? m_topLine - 1 : target.GetItem()->GetRowCount();
            const int before = GetScrollPos(SB_VERT);
            for (int i = 0; i < steps; ++i)
                Scroll(SB_LINEUP);
            // Scrolling that no longer changes the position would leave the row's rectangle as it
            // is, and the loop would never end.
            if (GetScrollPos(SB_VERT) == before)
                break;
        }
    } else if (rect.bottom > client.bottom) {
        ScrollDownToShow(target, false);
    }
    SelectItem(target);
}

void GWCPropertyListWnd::TopLinesAbove(const GWCVisibleDeepIterator& row, int lineOfRow, int lines) {
    GWCVisibleDeepIterator top = row;
    int line = lineOfRow;
    for (int i = 0; i < lines; ++i) {
        if (line > 1) {
            --line;
            continue;
        }
        GWCVisibleDeepIterator previous = top;
        --previous;
        if (previous.IsEnd())
            break;
        top = previous;
        line = top.GetItem()->GetRowCount();
    }
    m_topRow = top;
    m_topLine = line;
}

// Moves by lines, not rows, since rows may be several lines high. The distance is one less than
// Page().
void GWCPropertyListWnd::KeyPageDown() {
    const int n = Page() - 1;
    CRect client;
    GetClientRect(&client);
    // Walk n lines down from the selected row.
    GWCVisibleDeepIterator target = m_selection;
    // If the selected row is the top row, its lines above m_topLine are already scrolled off and
    // must not be counted. Example with n = 4 and rows of 1, 2, 1 and 1 lines from the selection:
    // the second row, its second line, the third row, the fourth row, which becomes the target.
    int line = m_selection == m_topRow ? m_topLine : 1;
    for (int i = 0; i < n && !target.IsEnd(); ++i) {
        if (line < target.GetItem()->GetRowCount()) {
            ++line;
        } else {
            ++target;
            line = 1;
        }
    }
    const CRect selected = CalcItemRect(m_selection);
    const GWCVisibleDeepIterator last = GetLastItem();
    // The selected row lies wholly above the view, so paging the view from it would make no sense.
    // The target is selected and EnsureVisible brings it in.
    if (selected.bottom <= client.top) {
        if (target.IsEnd())
            target = last;
        SelectItem(target);
        EnsureVisible(target);
    } else if (target.IsEnd()) {
        // The walk passed the end: the last row is selected and the top is set n lines above its
        // last line, so that the final page is filled rather than left mostly empty.
        target = last;
        TopLinesAbove(target, target.GetItem()->GetRowCount(), n);
        SyncScrollPos();
        SelectItem(target);
    } else if (n >= target.GetItem()->GetRowCount()) {
        // The normal page: the old selection becomes the top row, and the target, n lines further
        // down, lies at the lower end of the view.
        m_topRow = m_selection;
        m_topLine = 1;
        SyncScrollPos();
        SelectItem(target);
    } else {
        // The target has more lines than the page step. It is placed at the top itself, and if the
        // walk never left the selected row the next one is taken, as otherwise the key would stay
        // stuck on a tall row. For the last row the view is not moved.
        if (target != last) {
            GWCVisibleDeepIterator top = target;
            if (top == m_selection)
                ++top;
            if (!top.IsEnd()) {
                m_topRow = top;
                m_topLine = 1;
                target = top;
            }
            SyncScrollPos();
        }
        SelectItem(target);
    }
    UpdateScrollBars();
    Invalidate();
}

void GWCPropertyListWnd::KeyPageUp() {
    const int n = Page() - 1;
    CRect client;
    GetClientRect(&client);
    GWCVisibleDeepIterator target = m_selection;
    int line = target.GetItem()->GetRowCount();
    int c = 0;
    const GWCVisibleDeepIterator first = GetFirstItem();
    while (c < n) {
        if (line > 1) {
            --line;
        } else {
            GWCVisibleDeepIterator previous = target;
            --previous;
            if (previous.IsEnd())
                break;
            target = previous;
            line = target.GetItem()->GetRowCount();
        }
        ++c;
    }
    // With a view of a single line n is 0 and the loop does not run. One row is still taken, so
    // the key keeps moving until the first row.
    if (c == 0 && target != first) {
        --target;
        c = 1;
    }
    const CRect rect = CalcItemRect(target);
    if (rect.top >= client.top && rect.bottom < client.bottom) {
        SelectItem(target);
    } else if (rect.bottom > client.bottom) {
        // The target lies below the lower edge, as it can when the view was scrolled away from the
        // selection. The top is set c lines above it, or at the first row if there are fewer.
        TopLinesAbove(target, 1, c);
        SyncScrollPos();
        SelectItem(target);
    } else if (rect.top < client.top && rect.bottom <= client.bottom) {
        // The target is above the view and becomes the top row, starting with its first line.
        m_topRow = target;
        m_topLine = 1;
        SyncScrollPos();
        SelectItem(target);
    }
    UpdateScrollBars();
    UpdateWindow();
}

// The top row is set before SelectItem runs, so the editor is placed according to the new view and
// not the old one.
void GWCPropertyListWnd::KeyHome() {
    SetScrollPos(SB_VERT, 0, TRUE);
    m_topRow = GetFirstItem();
    m_topLine = 1;
    SelectItem(GetFirstItem());
    UpdateScrollBars();
    Invalidate();
}

void GWCPropertyListWnd::KeyEnd() {
    const GWCVisibleDeepIterator last = GetLastItem();
    if (last.IsEnd())
        return;
    // Starts with the last row at the top of the view and moves up line by line until the gap
    // below it is no more than one row height. With a client height of 200 and lines of 20 the gap
    // shrinks from 180 to 20 in eight steps. If all rows fit, the loop ends at the first row.
    m_topRow = last;
    m_topLine = 1;
    CRect client;
    GetClientRect(&client);
    while (m_topRow != GetFirstItem() || m_topLine > 1) {
        const CRect rect = CalcItemRect(last);
        if (client.bottom - rect.bottom <= GetRowHeight())
            break;
        LineUp();
    }
    UpdateScrollBars();
    // The position is set after UpdateScrollBars, so that the range matches the rows, and held at
    // 0 when there is nothing to scroll.
    SetScrollPos(SB_VERT, ScrollMax() > 0 ? ScrollMax() : 0, TRUE);
    SelectItem(last);
    UpdateScrollBars();
    Invalidate();
}

// Gives the row whose descendants may be selected together in group mode: a selected category
// itself, otherwise the direct parent. The end iterator stands for no group, as for a top-level
// property.
GWCDeepIterator GWCPropertyListWnd::Group() const {
    if (m_selection.IsEnd())
        return m_items->GetEnd();
    if (IsCategory(m_selection))
        return m_selection;
    if (m_selection.HasParent())
        return m_selection.GetParent();
    return m_items->GetEnd();
}

// The group's own row does not belong to the group, because IsInSubtree looks only at ancestors.
bool GWCPropertyListWnd::InGroup(const GWCDeepIterator& row, const GWCDeepIterator& group) const {
    return !group.IsEnd() && IsInSubtree(row, group);
}

// Adds rows around the current selection, which itself does not change. The control may refuse
// each row through OnSelectionChanging. In single mode nothing is added.
void GWCPropertyListWnd::KeySelectAll() {
    if (m_selectionMode == GWC_SELECT_GROUP) {
        const GWCDeepIterator group = Group();
        if (!group.IsEnd() && group.GetChildren()) {
            for (GWCVisibleDeepIterator it = group.GetChildren()->GetDeepBegin(true); !it.IsEnd(); ++it)
                if (!m_ctrl || m_ctrl->OnSelectionChanging(m_selection, it))
                    AddToMultiSelection(it);
        }
    } else if (m_selectionMode == GWC_SELECT_LIST) {
        for (GWCVisibleDeepIterator it = GetFirstItem(); !it.IsEnd(); ++it)
            if (it != m_selection && !IsCategory(it) && (!m_ctrl || m_ctrl->OnSelectionChanging(m_selection, it)))
                AddToMultiSelection(it);
    }
    Invalidate();
}

// ---- Mouse

int GWCPropertyListWnd::HitTest(CPoint point) {
    // The order of the tests decides overlaps: the divider wins over the expand box, and that over
    // the check box and the value.
    CRect rect;
    GWCVisibleDeepIterator row = ItemFromPoint(point, &rect);
    if (row.IsEnd())
        return GWC_HIT_NOTHING;
    // The divider is 3 pixels wide. With a margin of 16 and a name column of 120 it covers x = 136
    // to 138, and the value begins at 139.
    const int divider = m_marginWidth + GetNameColumnWidth();
    if (point.x >= divider && point.x <= divider + 2)
        return GWC_HIT_DIVIDER;
    GWCPropertyItem* item = row.GetItem();
    if (HasVisibleChildren(row) && item->GetExpandBoxRect(rect).PtInRect(point))
        return GWC_HIT_EXPANDBOX;
    // A row with a check box never reports a value hit, so a click beside the box gives
    // GWC_HIT_NOTHING even in the value column.
    if (item->HasCheckBox())
        return item->GetCheckBoxRect(rect, row).PtInRect(point) ? GWC_HIT_CHECKBOX : GWC_HIT_NOTHING;
    if (point.x > divider + 2 && !IsCategory(row))
        return GWC_HIT_VALUE;
    return GWC_HIT_NOTHING;
}

void GWCPropertyListWnd::OnLButtonDown(UINT flags, CPoint point) {
    // Has to be read before SetFocus below. Later it tells a click that merely brings the focus
    // back from one made while working in the list.
    const HWND focus = ::GetFocus();
    const bool focusWasInside = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (focus != m_hWnd) {
        SetFocus();
        Invalidate();
    }
    const int hit = HitTest(point);
    if (hit == GWC_HIT_DIVIDER) {
        // The capture keeps mouse moves and the release coming to the list when the pointer leaves
        // it during the drag. OnMouseMove and OnLButtonUp do the rest.
        SetCapture();
        m_draggingDivider = true;
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    CRect rect;
    GWCVisibleDeepIterator row = ItemFromPoint(point, &rect);
    if (row.IsEnd()) {
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    if (hit == GWC_HIT_EXPANDBOX) {
        // A click on the expand box does not select the row. Only a selection inside a branch
        // being collapsed moves, and SetItemExpanded takes care of that.
        SetItemExpanded(row, !row.GetItem()->IsExpanded());
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    const bool multi = m_selectionMode != GWC_SELECT_SINGLE;
    // Shift selects the range from m_selection to the clicked row. m_selection stays as the
    // anchor, so another Shift click starts again from the same row.
    if (multi && (flags & MK_SHIFT) && !m_selection.IsEnd()) {
        ClearMultiSelection();
        const GWCDeepIterator group = Group();
        // The walk must know its direction beforehand: a click at or below the anchor's lower edge
        // walks down, one above it walks up.
        const bool down = point.y >= CalcItemRect(m_selection).bottom;
        GWCVisibleDeepIterator it = m_selection;
        for (;;) {
            // In group mode the range ends at the first row outside the group, even if the clicked
            // row lies further on.
            if (m_selectionMode == GWC_SELECT_GROUP && !InGroup(it, group) && it != m_selection)
                break;
            if (!IsCategory(it) && (!m_ctrl || m_ctrl->OnSelectionChanging(m_selection, it)))
                AddToMultiSelection(it);
            if (it == row)
                break;
            down ? ++it : --it;
            if (it.IsEnd())
                break;
        }
        Invalidate();
    } else if (multi && (flags & MK_CONTROL) && !m_selection.IsEnd()) {
        // In group mode a Ctrl click outside the group changes nothing in the selection.
        if (!(m_selectionMode == GWC_SELECT_GROUP && row != m_selection && !InGroup(row, Group()))) {
            // While this flag is set, SelectItem leaves the multiple selection alone. It has to be
            // reset afterwards, or plain clicks would no longer clear it.
            m_keepMultiSelection = true;
            if (row == m_selection) {
                // Ctrl on the main row takes it out of the selection, and the first of the other
                // members takes its place. If it is the only row, it stays selected.
                if (!m_multiSelection.empty()) {
                    const GWCVisibleDeepIterator next(m_multiSelection.front());
                    m_multiSelection.erase(m_multiSelection.begin());
                    const GWCVisibleDeepIterator old = m_selection;
                    SelectItem(next);
                    GWCPropertyItem::SetSelected(old.GetItem(), false);
                }
            } else if (!IsCategory(row)) {
                if (row.GetItem()->IsSelected())
                    RemoveFromMultiSelection(row);
                else if (!m_ctrl || m_ctrl->OnSelectionChanging(m_selection, row))
                    AddToMultiSelection(row);
            }
            m_keepMultiSelection = false;
            Invalidate();
        }
    } else if (!m_multiSelection.empty() &&
               ((row.GetItem()->IsSelected() && hit == GWC_HIT_VALUE) || !focusWasInside)) {
        // The multiple selection survives a click on the value of a marked row, or one that brings
        // the focus in from outside; only the main row changes. Example: main row A with members B
        // and C, click on B: the list goes from B, C, A to C, A, and B is the main row.
        m_keepMultiSelection = true;
        const GWCVisibleDeepIterator old = m_selection;
        if (old != row) {
            m_multiSelection.push_back(old);
            auto entry = std::find(m_multiSelection.begin(), m_multiSelection.end(), GWCDeepIterator(row));
            if (entry != m_multiSelection.end())
                m_multiSelection.erase(entry);
            SelectItem(row);
            // SelectItem has just removed the mark from the old main row, which is still a member
            // and needs it back.
            GWCPropertyItem::SetSelected(old.GetItem(), true);
        }
        m_keepMultiSelection = false;
    } else {
        SelectItem(row);
    }
    // The click that created the editor under the pointer reaches it too.
    if (EditorShown()) {
        CRect editorRect;
        m_inPlaceWnd->GetWindowRect(&editorRect);
        CPoint screen = point;
        ClientToScreen(&screen);
        if (editorRect.PtInRect(screen)) {
            CPoint local = screen;
            m_inPlaceWnd->ScreenToClient(&local);
            // The point is packed in the editor's own coordinates, and an answer of 0 allows the
            // click. The injected press lands at the pointer, where the editor now lies.
            if (m_inPlaceWnd->SendMessage(WM_GWCINPLACE_FORBIDCLICKTHROUGH, MAKEWPARAM(local.x, local.y), 0) == 0)
                ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        }
    }
    if (hit == GWC_HIT_CHECKBOX)
        ToggleCheck(row);
    else if (row.GetItem()->IsEnabled()) {
        // OnClick gets the addresses of local variables, which are valid only during the call.
        GWCDeepIterator deep = row;
        row.GetItem()->OnClick(&deep, &point, &rect);
    }
    CWnd::OnLButtonDown(flags, point);
}

void GWCPropertyListWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_draggingDivider) {
        m_draggingDivider = false;
        ::ReleaseCapture();
    }
    CWnd::OnLButtonUp(flags, point);
}

void GWCPropertyListWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_draggingDivider) {
        const int before = m_nameColumnWidth;
        // The pointer is measured from the window's edge and the width from the margin: x = 150
        // with a margin of 16 asks for 134. Repainting at once makes the divider follow the
        // pointer, and it is skipped if the width did not change.
        SetNameColumnWidth(point.x - m_marginWidth);
        if (m_nameColumnWidth != before)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    CWnd::OnMouseMove(flags, point);
}

void GWCPropertyListWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    CRect rect;
    GWCVisibleDeepIterator row = ItemFromPoint(point, &rect);
    if (!row.IsEnd()) {
        // The second of two quick clicks arrives here instead of in OnLButtonDown. The check box
        // is therefore toggled here as well, so that each click counts.
        const int hit = HitTest(point);
        GWCPropertyItem* item = row.GetItem();
        if (hit == GWC_HIT_CHECKBOX) {
            ToggleCheck(row);
        } else if (hit == GWC_HIT_DIVIDER) {
            // A double click on the divider sets the width to the one CalcNameColumnWidth finds; 0
            // means there is none to apply.
            const int width = CalcNameColumnWidth();
            if (width != 0)
                SetNameColumnWidth(width);
        } else if (row.GetChildren() && !row.GetChildren()->IsEmpty()) {
            // Also reached by a double click on the expand box, where it undoes the toggle of the
            // first click. A property row without children gets a simulated Return instead, which
            // runs through the same key handling as a typed one.
            SetItemExpanded(row, !item->IsExpanded());
        } else if (hit != GWC_HIT_EXPANDBOX && item->IsEnabled() && !IsCategory(row)) {
            ::keybd_event(VK_RETURN, 0, 0, 0);
            ::keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
        }
    }
    CWnd::OnLButtonDblClk(flags, point);
}

BOOL GWCPropertyListWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (HitTest(point) == GWC_HIT_DIVIDER) {
        // Loaded once from the program's own resources and kept. A cursor from LoadCursor is
        // shared and must not be destroyed.
        static const HCURSOR divider = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(11001));
        ::SetCursor(divider);
        return TRUE;
    }
    CRect rect;
    GWCVisibleDeepIterator row = ItemFromPoint(point, &rect);
    if (!row.IsEnd()) {
        // The item under the pointer may set its own cursor. Over a shown editor the base class
        // decides, and the rest of the row gets the arrow. TRUE stops further processing, which
        // could replace the cursor again.
        if (row.GetItem()->OnSetCursor(&point, &rect, row))
            return TRUE;
        if (EditorShown()) {
            CRect editorRect;
            m_inPlaceWnd->GetWindowRect(&editorRect);
            CPoint screen = point;
            ClientToScreen(&screen);
            if (editorRect.PtInRect(screen))
                return CWnd::OnSetCursor(wnd, hitTest, message);
        }
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- Messages of the editors

namespace {
// wParam is the address of the sender's iterator, so this suits only messages that are sent, while
// that iterator still exists. A null address gives an empty row.
GWCDeepIterator RowOf(WPARAM wParam) {
    auto* row = reinterpret_cast<GWCDeepIterator*>(wParam);
    return row ? *row : GWCDeepIterator();
}
}  // namespace

// The control is told of the selected row, not of one named by the editor, so m_selection must be
// up to date before an editor is shown.
LRESULT GWCPropertyListWnd::OnInPlaceShow(WPARAM wParam, LPARAM) {
    if (m_ctrl)
        m_ctrl->OnInPlaceShow(reinterpret_cast<CWnd*>(wParam), m_selection);
    return 0;
}

LRESULT GWCPropertyListWnd::OnGainFocus(WPARAM wParam, LPARAM) {
    // A posted message: the editor may have gone since, so only a window
    // that still lies inside the list is taken.
    const HWND editor = reinterpret_cast<HWND>(wParam);
    if (!editor || !::IsWindow(editor) || !::IsChild(m_hWnd, editor))
        return 0;
    // Only a CWnd object that lasts is accepted. The temporary ones MFC makes for unknown handles
    // are deleted in idle time, and m_inPlaceWnd would then point to nothing.
    CWnd* wnd = CWnd::FromHandlePermanent(editor);
    if (!wnd)
        return 0;
    m_inPlaceWnd = wnd;
    wnd->ShowWindow(SW_SHOWNORMAL);
    Invalidate();
    return 0;
}

// wParam is the window that receives the focus. The editor stays as long as that is the list or
// one of its children; null counts as leaving.
LRESULT GWCPropertyListWnd::OnLooseFocus(WPARAM wParam, LPARAM) {
    CWnd* to = reinterpret_cast<CWnd*>(wParam);
    const HWND hwnd = to ? to->GetSafeHwnd() : nullptr;
    if (hwnd && (hwnd == m_hWnd || ::IsChild(m_hWnd, hwnd)))
        return 0;
    HideInPlaceWnd();
    Invalidate();
    return 0;
}

LRESULT GWCPropertyListWnd::OnBeginEdit(WPARAM wParam, LPARAM) {
    if (m_ctrl)
        m_ctrl->OnBeginEdit(RowOf(wParam));
    return 0;
}

LRESULT GWCPropertyListWnd::OnPropertyChanged(WPARAM wParam, LPARAM) {
    GWCDeepIterator row;
    // The message comes in two forms: a posted one, whose row is fetched through TakePostedRow,
    // and a sent one that carries the row's address.
    if (!gwc::TakePostedRow(wParam, row))
        row = RowOf(wParam);
    if (row.IsEnd())
        return 0;
    // Parent and child values are brought into line first, so that the control's hook already sees
    // them matching.
    PropagateValue(row);
    if (m_ctrl)
        m_ctrl->OnPropertyChanged(row);
    return 0;
}

LRESULT GWCPropertyListWnd::OnPropertyUpDown(WPARAM wParam, LPARAM lParam) {
    if (m_ctrl)
        m_ctrl->OnPropertyUpDown(RowOf(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT GWCPropertyListWnd::OnButtonClicked(WPARAM wParam, LPARAM) {
    return m_ctrl && m_ctrl->OnPropertyButtonClicked(RowOf(wParam)) ? 1 : 0;
}

LRESULT GWCPropertyListWnd::OnButtonBkgClicked(WPARAM wParam, LPARAM) {
    if (m_ctrl)
        m_ctrl->OnPropertyButtonBkgClicked(RowOf(wParam));
    return 0;
}

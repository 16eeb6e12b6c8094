// The structure editor's input: selecting with the mouse and the keys,
// dragging items to a new place, the context menu and its commands, and the
// characters handed on to the caption editor.
#include "editor/MenuEditor.h"

#include <algorithm>
#include <cstdlib>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

constexpr UINT kKeyF9 = 0x78;
constexpr COLORREF kFocusedSelection = RGB(255, 128, 0);
constexpr COLORREF kUnfocusedSelection = RGB(160, 160, 160);

// GetKeyState sets the high bit while a key is down, as of the message being handled, so a key
// released since then still counts.
bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CMenuEditor, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

CMenuEditor::CMenuEditor() {
    // A negative height asks for a character height of 11 pixels, without the internal leading.
    // The placeholder font differs by normal weight and italics.
    layout_.captionFont = ::CreateFont(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                       "Verdana");
    layout_.placeholderFont = ::CreateFont(-11, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                           0, "Verdana");
    // A system cursor is shared, so the destructor does not destroy it.
    sizeAll_ = ::LoadCursor(nullptr, IDC_SIZEALL);
}

CMenuEditor::~CMenuEditor() {
    // The window must be gone before the fonts are deleted, as a late paint would still draw with
    // them. It also lets OnDestroy run while the members are alive.
    DestroyWindow();
    ::DeleteObject(layout_.captionFont);
    ::DeleteObject(layout_.placeholderFont);
}

BOOL CMenuEditor::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CMenuEditor::OnCreate(LPCREATESTRUCT cs) {
    // Returning -1 makes the window's creation fail.
    if (CWnd::OnCreate(cs) == -1) return -1;
    contextMenu_.CreatePopupMenu();
    // The item ids are the Command values, so a choice from the menu can be passed straight to
    // OnCommand(UINT).
    contextMenu_.AppendMenu(MF_STRING, CommandRotate, "Rotate Menu");
    contextMenu_.AppendMenu(MF_SEPARATOR);
    contextMenu_.AppendMenu(MF_STRING, CommandInsert, "Insert Item");
    contextMenu_.AppendMenu(MF_STRING, CommandRemove, "Remove Item");
    UpdateScrollBars();
    return 0;
}

void CMenuEditor::OnDestroy() {
    KillTimer(kAutoScrollTimer);
    contextMenu_.DestroyMenu();
    CWnd::OnDestroy();
}

// Reports the background as erased, so the window is not cleared before each paint, which would
// flicker.
BOOL CMenuEditor::OnEraseBkgnd(CDC*) { return TRUE; }

void CMenuEditor::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    UpdateScrollBars();
}

// Keeps the default flags and adds the arrows; a dialog-style parent would otherwise use them to
// move the focus, and Navigate would not see them.
UINT CMenuEditor::OnGetDlgCode() { return static_cast<UINT>(Default()) | DLGC_WANTARROWS; }

void CMenuEditor::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // The colour is set before the redraw because RDW_UPDATENOW paints before the call returns.
    layout_.selectionColor = kFocusedSelection;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMenuEditor::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    layout_.selectionColor = kUnfocusedSelection;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Changes the selection and nothing else: it neither repaints nor signals. Callers follow it with
// Refresh and then SelectionChanged, so that listeners find the layout up to date.
void CMenuEditor::Select(int id) {
    if (project_ != nullptr) ElementTree::Select(id, *project_, view_, dispatch_);
}

// --- Mouse -----------------------------------------------------------------

void CMenuEditor::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    // A press is not yet a drag; OnMouseMove decides that from the distance to mouseDown_.
    mouseState_ = Pressed;
    mouseDown_ = point;
    if (project_ == nullptr) return;
    Select(HitTest(point));
    Refresh();
    SelectionChanged();
}

void CMenuEditor::OnMouseMove(UINT, CPoint point) {
    if (mouseState_ == Pressed) {
        // Either axis is enough: after a press at (100, 50), moving to (103, 53) does nothing,
        // while (104, 50) starts the drag.
        if (std::abs(point.x - mouseDown_.x) >= kDragThreshold || std::abs(point.y - mouseDown_.y) >= kDragThreshold) {
            layout_.mouse = point;
            StartDrag();
        }
    } else if (mouseState_ == Dragging) {
        DragMove(point);
    }
}

void CMenuEditor::OnLButtonUp(UINT, CPoint point) {
    if (mouseState_ == Dragging) EndDrag(point);
    // Set here as well because EndDrag returns early, without resetting the state, when there is
    // no project.
    mouseState_ = Idle;
}

void CMenuEditor::OnRButtonDown(UINT, CPoint point) {
    // Ignored while the left button is held or an item is dragged, so the menu cannot change the
    // tree in the middle of a drag.
    if (mouseState_ != Idle || project_ == nullptr) return;
    const int id = HitTest(point);
    if (id == 0) {
        // The pop-ups close at the next paint.
        view_.RemoveAll();
        return;
    }
    // Selected before the menu opens because its commands, and the CanInsert and CanRemove tests
    // below, work on the selection.
    Select(id);
    Refresh();
    SelectionChanged();
    contextMenu_.EnableMenuItem(CommandRotate, MF_BYCOMMAND | MF_ENABLED);
    contextMenu_.EnableMenuItem(CommandInsert, MF_BYCOMMAND | (CanInsert() ? MF_ENABLED : MF_GRAYED));
    contextMenu_.EnableMenuItem(CommandRemove, MF_BYCOMMAND | (CanRemove() ? MF_ENABLED : MF_GRAYED));
    CPoint screen = point;
    ClientToScreen(&screen);
    // TrackPopupMenu takes screen coordinates. The choice comes back as WM_COMMAND, through
    // OnCommand(WPARAM, LPARAM).
    contextMenu_.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Windows sends this in place of the second button-down, so mouseState_ stays Idle and a double
// click does not lead into a drag.
void CMenuEditor::OnLButtonDblClk(UINT, CPoint point) {
    if (project_ == nullptr) return;
    const int id = HitTest(point);
    if (id == 0) return;
    Select(id);
    Refresh();
    SelectionChanged();
    // Comes last, so that the caption editor opens on the element just selected.
    CharTyped(0);
}

// --- Drag and drop ---------------------------------------------------------

void CMenuEditor::StartDrag() {
    // Tests the point of the press, not the current one: the mouse has moved by at least the
    // threshold and may be over a neighbour. On empty space the state stays Pressed.
    const int id = HitTest(mouseDown_);
    if (id == 0) return;
    mouseState_ = Dragging;
    // With the capture, moves outside the window still reach DragMove, and auto-scrolling depends
    // on them.
    SetCapture();
    previousCursor_ = ::SetCursor(sizeAll_);
    const CRect rect = GetElementRect(id);
    layout_.dragging = true;
    // A press at (110, 45) on an element whose corner is (100, 40) gives (-10, -5); adding this to
    // the mouse position gives the corner of the dragged image.
    layout_.grabOffset = CPoint(rect.left - mouseDown_.x, rect.top - mouseDown_.y);
    layout_.draggedId = draggedId_ = id;
    layout_.draggedRect = rect;
    Invalidate();
}

void CMenuEditor::DragMove(CPoint point) {
    layout_.mouse = point;
    const DropTarget target = FindDropTarget(point);
    if (target.id != 0 && target.before) ElementTree::Open(target.id, project_->elements, view_);
    bool allowed = true;
    // An empty element may only move among its own siblings. A filled one may go elsewhere, but
    // not onto itself or one of its descendants, which would put it inside itself. The result only
    // picks the cursor; whether a drop takes effect is decided by MoveElement.
    if (ElementTree::IsElementEmpty(draggedId_, project_->elements))
        allowed = target.id != 0 && ElementTree::GetParent(target.id, project_->elements) ==
                                        ElementTree::GetParent(draggedId_, project_->elements);
    else
        allowed = !(target.id == draggedId_ || ElementTree::IsDescendant(target.id, draggedId_, project_->elements));
    ::SetCursor(allowed ? sizeAll_ : ::LoadCursor(nullptr, IDC_NO));

    CRect client;
    GetClientRect(&client);
    int direction = ScrollNone;
    // The sides are tested before top and bottom, so beyond a corner the view scrolls sideways.
    if (point.x >= client.right)
        direction = ScrollRight;
    else if (point.x < client.left)
        direction = ScrollLeft;
    else if (point.y >= client.bottom)
        direction = ScrollDown;
    else if (point.y < client.top)
        direction = ScrollUp;
    if (direction == ScrollNone) {
        KillTimer(kAutoScrollTimer);
    } else if (autoScroll_ == ScrollNone) {
        SetTimer(kAutoScrollTimer, kAutoScrollPeriod);
    }
    autoScroll_ = direction;
    Invalidate();
}

void CMenuEditor::EndDrag(CPoint point) {
    // Stopped before the guard, so no scroll timer outlives the drag even if the project has gone.
    KillTimer(kAutoScrollTimer);
    autoScroll_ = ScrollNone;
    if (mouseState_ != Dragging || project_ == nullptr) return;
    ::ReleaseCapture();
    ::SetCursor(previousCursor_);
    layout_.dragging = false;
    const DropTarget target = FindDropTarget(point);
    const int parent = target.id != 0 ? ElementTree::GetParent(target.id, project_->elements) : 0;
    const CElementInfo* parentElement = nullptr;
    if (target.id != 0 && ElementTree::GetElement(parent, project_->elements, parentElement)) {
        // If the target has index 2, dropping before it gives 2 and after it gives 3. The index is
        // counted with the dragged element still in the list.
        const int position = ElementTree::IndexOf(target.id, parentElement->children) + (target.before ? 0 : 1);
        if (ElementTree::MoveElement(true, draggedId_, parent, position, *project_, dispatch_)) {
            Invalidate();
            StructureChanged();
        }
    }
    // Done whether or not the element moved, so the dragged element ends up selected either way.
    Select(draggedId_);
    Refresh();
    SelectionChanged();
    mouseState_ = Idle;
}

void CMenuEditor::OnTimer(UINT_PTR id) {
    if (id != kAutoScrollTimer) {
        Default();
        return;
    }
    switch (autoScroll_) {
    // Horizontal and vertical line codes share their values: SB_LINEDOWN means right here, and
    // SB_LINEUP left. Sending real scroll messages takes the same path as the scroll bars.
    case ScrollRight: SendMessage(WM_HSCROLL, SB_LINEDOWN); break;
    case ScrollLeft: SendMessage(WM_HSCROLL, SB_LINEUP); break;
    case ScrollUp: SendMessage(WM_VSCROLL, SB_LINEUP); break;
    case ScrollDown: SendMessage(WM_VSCROLL, SB_LINEDOWN); break;
    default: KillTimer(kAutoScrollTimer); break;
    }
}

// Picks the element nearest to the point, then reduces the place to "before X", or to "after X"
// for the last of a level. It works on the rectangles of the last paint, so it returns id 0 when
// nothing has been drawn.
CMenuEditor::DropTarget CMenuEditor::FindDropTarget(CPoint point) const {
    DropTarget target;
    long long best = -1;
    const CElementRectInfo* winner = nullptr;
    for (const CElementRectInfo& info : layout_) {
        CRect grown = info.rect;
        grown.InflateRect(1, 1);
        long long distance = 0;
        // Inside the rectangle, grown by one pixel, the distance is 0; outside it is the squared
        // distance to the centre, which orders the same as the real one without a root. On a tie
        // the element drawn first is kept.
        if (!grown.PtInRect(point)) {
            const CPoint centre = grown.CenterPoint();
            const long long dx = point.x - centre.x, dy = point.y - centre.y;
            distance = dx * dx + dy * dy;
        }
        if (winner == nullptr || distance < best) {
            winner = &info;
            best = distance;
        }
    }
    if (winner == nullptr || project_ == nullptr) return target;
    const bool inBar = layout_.horizontal && ElementTree::IsTopLevel(winner->id, project_->elements);
    target.id = winner->id;
    target.inColumn = !inBar;
    CRect rect = winner->rect;
    // The far edge decides, not the middle: in a bar item from x 100 to 180, a point at 150 means
    // before it and one at 190 after it.
    target.before = inBar ? point.x < rect.right : point.y < rect.bottom;
    // The gap between two siblings then has a single description, "before the second". An "after"
    // is left only where there is no next sibling.
    if (!target.before) {
        const int next = ElementTree::GetNextSibling(target.id, project_->elements);
        if (next != 0) {
            target.id = next;
            target.before = true;
            rect = GetElementRect(next);
        }
    }
    if (inBar) {
        const int x = target.before ? rect.left : rect.right;
        // A strip 8 pixels wide centred on the insertion edge: for an edge at x 100 it runs from
        // 96 to 104, and it stands 6 pixels out above and below.
        target.marker = CRect(x - 4, rect.top - 6, x + 4, rect.bottom + 6);
    } else {
        const int y = target.before ? rect.top : rect.bottom;
        target.marker = CRect(rect.left - 8, y - 4, rect.right + 6, y + 4);
    }
    return target;
}

// --- Keyboard ----------------------------------------------------------------

void CMenuEditor::OnChar(UINT key, UINT, UINT) {
    // Other characters are ignored here because KeyDispatch already sends them from WM_KEYDOWN;
    // handling both would type each one twice.
    if (key == VK_TAB)
        TabPressed();
    else if (key == VK_RETURN)
        CharTyped(0);
}

void CMenuEditor::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE && mouseState_ == Dragging) {
        // Escape ends the drag through the normal drop path, with the point of the press as the
        // drop point, so capture, cursor and timer are all restored in one place.
        EndDrag(mouseDown_);
        mouseState_ = Idle;
    }
    // Return is left to OnChar, which receives it as a character.
    if (key != VK_RETURN) KeyDispatch(key);
    Invalidate();
}

void CMenuEditor::KeyDispatch(UINT key) {
    if (key == VK_F2) {
        CharTyped(0);
    } else if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        Navigate(key);
    } else if (key == VK_INSERT) {
        OnCommand(CommandInsert);
    } else if (key == VK_DELETE) {
        OnCommand(CommandRemove);
    } else if (key == kKeyF9) {
        OnCommand(CommandRotate);
    } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_SPACE || key == VK_BACK ||
               key == VK_SUBTRACT || key == VK_OEM_MINUS) {
        // Ctrl combinations are not typing. The keys handled above are not affected by this test.
        if (KeyDown(VK_CONTROL)) return;
        UINT character = key;
        // Virtual key codes of letters equal the capital ASCII letters, so B alone is turned from
        // 'B' into 'b', and stays 'B' with Shift or Caps Lock.
        if (key >= 'A' && key <= 'Z') {
            const bool upper = KeyDown(VK_SHIFT) || (::GetKeyState(VK_CAPITAL) & 1) != 0;
            if (!upper) character = key - 'A' + 'a';
        } else if (key == VK_SUBTRACT || key == VK_OEM_MINUS) {
            // The codes of the two minus keys are not the character '-', so they are replaced.
            character = '-';
        }
        CharTyped(character);
    }
}

void CMenuEditor::Navigate(UINT key) {
    if (project_ == nullptr) return;
    const CElementDict& elements = project_->elements;
    const int selected = view_.selected;
    if (selected == 0) return;
    int target = 0;
    const int parent = ElementTree::GetParent(selected, elements);
    // On the bar, siblings lie left and right and the pop-up below. In a column, siblings lie
    // above and below, children to the right and the parent to the left.
    if (layout_.horizontal && ElementTree::IsTopLevel(selected, elements)) {
        switch (key) {
        case VK_LEFT: target = ElementTree::GetPrevSibling(selected, elements); break;
        case VK_RIGHT: target = ElementTree::GetNextSibling(selected, elements); break;
        case VK_DOWN: target = ElementTree::GetChild(selected, 0, elements); break;
        default: break;
        }
    } else {
        switch (key) {
        case VK_LEFT: target = parent == ElementTree::kRootId ? 0 : parent; break;
        case VK_RIGHT: target = ElementTree::GetChild(selected, 0, elements); break;
        case VK_UP:
            target = ElementTree::GetPrevSibling(selected, elements);
            // Up from the first item of a pop-up hanging from the bar returns to the bar item that
            // opened it.
            if (target == 0 && layout_.horizontal && ElementTree::IsTopLevel(parent, elements)) target = parent;
            break;
        case VK_DOWN: target = ElementTree::GetNextSibling(selected, elements); break;
        default: break;
        }
    }
    // Zero means there is nothing in that direction, and the root is not an item that can be
    // selected; in both cases the selection stays.
    if (target == 0 || target == ElementTree::kRootId) return;
    Select(target);
    Refresh();
    SelectionChanged();
}

// --- Commands ----------------------------------------------------------------

bool CMenuEditor::CanInsert() const { return project_ != nullptr && view_.selected != 0; }

bool CMenuEditor::CanRemove() const {
    return project_ != nullptr && view_.selected != 0 && ElementTree::CanRemove(view_.selected, project_->elements);
}

// Looks at the root's children, so unlike the other two tests it does not need a selection.
bool CMenuEditor::CanRemoveAll() const {
    const CElementInfo* root = nullptr;
    return project_ != nullptr && ElementTree::GetElement(ElementTree::kRootId, project_->elements, root) &&
           ElementTree::HasItems(root->children, project_->elements);
}

BOOL CMenuEditor::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A zero lParam marks a menu or accelerator command; notifications from controls carry a
    // window handle there and go to the base class.
    if (lParam == 0 && id >= CommandRotate && id <= CommandRemove) {
        OnCommand(id);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CMenuEditor::OnCommand(UINT command) {
    const int selected = view_.selected;
    if (command == CommandRotate) {
        RotateRequested();
    } else if (command == CommandInsert && project_ != nullptr && selected != 0) {
        // Holds back painting while the tree has changed but the selection has not. Refresh comes
        // after the unlock, since drawing is suppressed until then.
        LockWindowUpdate();
        // Parent and position are read before the insertion, as the new element is requested at
        // the place the selected one holds now.
        const int parent = ElementTree::GetParent(selected, project_->elements);
        const int index = ElementTree::GetPosition(selected, project_->elements);
        const int inserted = ElementTree::InsertEmptyElement(true, 0, parent, index, *project_, dispatch_);
        StructureChanged();
        Select(inserted);
        UnlockWindowUpdate();
        Refresh();
        SelectionChanged();
    } else if (command == CommandRemove && CanRemove()) {
        CString caption;
        ElementTree::GetElementText(selected, project_->elements, caption);
        const bool confirmed =
            caption.IsEmpty() || ::MessageBox(m_hWnd, "Remove selected element and all elements it contains?",
                                              "Remove", MB_YESNO | MB_ICONWARNING) == IDYES;
        if (confirmed) {
            LockWindowUpdate();
            // The neighbour must be found while the element is still in the tree. In A, B, C,
            // removing B selects C and removing C selects B; with no sibling left, nothing new is
            // selected.
            int next = ElementTree::GetNextSibling(selected, project_->elements);
            if (next == 0) next = ElementTree::GetPrevSibling(selected, project_->elements);
            ElementTree::RemoveElement(true, selected, *project_, dispatch_);
            StructureChanged();
            UnlockWindowUpdate();
            if (next != 0) {
                Select(next);
                Refresh();
                SelectionChanged();
            }
        }
    }
    // Takes the focus back from the message box or from a button on the page, so the keys work on
    // the tree again.
    if (m_hWnd != nullptr) SetFocus();
}

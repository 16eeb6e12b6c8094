#pragma once
// The structure editor: a custom-drawn window that shows the menu's tree as
// the finished menu would look (a bar or a column for the top level, a column
// for every open pop-up) and edits it with the mouse and the keyboard. The tree,
// the selection and the open path belong to the document; the editor changes
// them only through the element-tree operations, each recorded for undo.
#include <cstdint>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "document/Dispatch.h"
#include "document/ViewState.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"

class CMenuProject;

// One drawn element and where it was drawn (window coordinates).
struct CElementRectInfo {
    int id = 0;
    CRect rect;
};

// One element of the level being laid out.
struct CElementDrawInfo {
    int id = 0;
    CRect rect;
    CString text;
    bool hasItems = false;
};

// The layout and paint state; the list holds the element rectangles of the last
// paint in drawing order.
class CMenuLayout : public std::vector<CElementRectInfo> {
public:
    // Zero or negative: minus the scroll positions.
    int offsetX = 0;
    int offsetY = 0;
    // The laid-out area, margins included.
    int contentWidth = 0;
    int contentHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int draggedId = 0;
    bool dragging = false;
    CPoint mouse;
    // From the mouse-down point to the dragged element's top-left corner.
    CPoint grabOffset;
    CRect draggedRect;
    HDC dc = nullptr;
    HFONT captionFont = nullptr;
    HFONT placeholderFont = nullptr;
    COLORREF selectionColor = RGB(160, 160, 160);
    bool horizontal = true;
};

class CMenuEditor : public CWnd {
public:
    using Argb = std::uint32_t;

    static constexpr UINT kAutoScrollTimer = 1124;
    static constexpr UINT kAutoScrollPeriod = 50;
    static constexpr int kDragThreshold = 4;
    enum Command { CommandRotate = 1, CommandInsert = 2, CommandRemove = 3 };
    enum MouseState { Idle = 0, Pressed = 1, Dragging = 2 };
    enum AutoScroll { ScrollNone = 0, ScrollRight = 1, ScrollLeft = 2, ScrollUp = 3, ScrollDown = 4 };

    CMenuEditor();
    ~CMenuEditor() override;

    // A child window of the editor's own class (scroll bars, double clicks).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;

    boost::signals2::signal<void()> TabPressed;
    boost::signals2::signal<void()> RotateRequested;
    boost::signals2::signal<void()> SelectionChanged;
    // 0: start editing the caption without typing.
    boost::signals2::signal<void(UINT)> CharTyped;
    boost::signals2::signal<void()> StructureChanged;

    // Not owned; null draws nothing.
    void SetProject(CMenuProject* project) { project_ = project; }
    CMenuProject* GetProject() const { return project_; }
    // Not owned; the sink of the tree edits.
    void SetCommandDispatch(CBaseDispatch* dispatch) { dispatch_ = dispatch; }
    CViewState& GetViewState() { return view_; }

    // Lays out and draws the whole tree into the layout's context.
    void Paint();
    void Refresh();
    CRect GetElementRect(int id) const;
    int HitTest(CPoint point) const;
    struct DropTarget {
        int id = 0;
        bool before = false;
        bool inColumn = false;
        CRect marker;
    };
    DropTarget FindDropTarget(CPoint point) const;

    bool CanInsert() const;
    bool CanRemove() const;
    bool CanRemoveAll() const;
    void Rotate() { OnCommand(CommandRotate); }
    void Insert() { OnCommand(CommandInsert); }
    void Remove() { OnCommand(CommandRemove); }
    void OnCommand(UINT command);

    static Argb InterpolateColor(Argb from, Argb to, double t);
    CSize MeasureText(const CString& caption) const;
    CSize MeasureItem(const CString& caption, bool hasItems) const;

    const CMenuLayout& GetLayout() const { return layout_; }
    int GetMouseState() const { return mouseState_; }
    int GetAutoScroll() const { return autoScroll_; }
    HMENU GetContextMenu() const { return contextMenu_.m_hMenu; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()

private:
    void LayoutHorizontal(CPoint position, int parent);
    void LayoutVertical(CPoint position, int parent);
    void PaintPopups(CPoint position, int parent);
    void LayoutLevel(CPoint position, int parent, bool bar);
    void AddElementRect(int id, const CRect& rect);
    void DrawItem(CPoint position, const CElementDrawInfo& item, bool shadow, bool frame);
    void DrawSeparator(const CRect& rect);
    void DrawArrow(const CRect& rect, bool down, int alpha);
    void DrawSelectionFrame();
    void DrawDragFeedback();
    void UpdateScrollBars();
    void ScrollTo(int bar, int position);
    void Scroll(int bar, UINT code, UINT pos);
    void ScrollIntoView(int id);
    void Select(int id);

    void StartDrag();
    void DragMove(CPoint point);
    void EndDrag(CPoint point);
    void KeyDispatch(UINT key);
    void Navigate(UINT key);

    CMenu contextMenu_;
    CMenuProject* project_ = nullptr;
    CViewState view_;
    CMenuLayout layout_;
    int autoScroll_ = ScrollNone;
    int mouseState_ = Idle;
    CPoint mouseDown_;
    int draggedId_ = 0;
    CBaseDispatch* dispatch_ = nullptr;
    HCURSOR sizeAll_ = nullptr;
    HCURSOR previousCursor_ = nullptr;
};

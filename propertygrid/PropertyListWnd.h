/*
 * Holds the state that input, layout and painting of the property rows share. Rows sit in two item
 * lists, and m_items selects the one that is walked, so callers reach rows through the iterators
 * handed out here. The control first sets itself and a draw manager; after that, window messages
 * drive the protected handlers. Changes to rows go through InvalidateLayout and UpdateScrollBars,
 * in that order, since the second reads totals that the first marks as stale.
 */
#pragma once
// The grid's inner row window: the row tree and the flat views, selection,
// column geometry, line-based scrolling, painting, the keyboard and mouse,
// and the current in-place editor.
#include <vector>

#include "platform/mfc/CImageList.h"
#include "platform/mfc/CWnd.h"
#include "propertygrid/PropertyItem.h"

class GWCPropertiesCtrl;
class GWCCustomDrawManager;

// Kept as a plain int in m_viewMode. EnsureVisible opens a row's ancestors only in
// GWC_VIEW_CATEGORIZED.
enum GWCViewMode { GWC_VIEW_CATEGORIZED = 1, GWC_VIEW_FLAT = 2, GWC_VIEW_FLAT_SORTED = 3 };
enum GWCSelectionMode { GWC_SELECT_SINGLE = 1, GWC_SELECT_GROUP = 2, GWC_SELECT_LIST = 3 };

// Hit codes of GWCPropertyListWnd::HitTest.
enum : int {
    GWC_HIT_NOTHING = 1,
    GWC_HIT_DIVIDER = 22,
    GWC_HIT_EXPANDBOX = 23,
    GWC_HIT_VALUE = 24,
    GWC_HIT_CHECKBOX = 26,
};

// Owns its draw manager, font and both item lists. The control, the image list and the in-place
// editor are held by plain pointers and are not deleted by this class's destructor.
class GWCPropertyListWnd : public CWnd {
public:
    GWCPropertyListWnd();
    ~GWCPropertyListWnd() override;

    // Set-up by the control.
    void SetCtrl(GWCPropertiesCtrl* ctrl) { m_ctrl = ctrl; }
    GWCPropertiesCtrl* GetCtrl() const { return m_ctrl; }
    void SetHighlightColor(COLORREF color) { m_highlightColor = color; }
    void SetBackColor(COLORREF color);
    void SetDrawManager(GWCCustomDrawManager* manager);

    // Geometry and looks.
    int GetNameColumnWidth();
    // Gives -1, not 0, when the margin is hidden; sums that add it to the column width have to
    // allow for that.
    int GetMargin() const { return m_marginWidth; }
    // Measured with the list font when first asked for.
    int GetRowHeight();
    COLORREF GetGridColor() const { return m_gridColor; }
    COLORREF GetHighlightColor() const { return m_highlightColor; }
    COLORREF GetBackColor() const { return m_backColor; }
    int GetViewMode() const { return m_viewMode; }
    bool GetCategoryDivider() const { return m_categoryDivider; }
    GWCCustomDrawManager* GetDrawManager() const { return m_drawManager; }
    CFont* GetFont();
    // This and GetTopRow return references to live members that change as the list is used, so
    // copy the iterator before calling anything that may move the selection or scroll.
    const GWCVisibleDeepIterator& GetSelection() const { return m_selection; }
    const GWCVisibleDeepIterator& GetTopRow() const { return m_topRow; }
    // Counts from 1: a value of 1 means that the top row is shown from its first line.
    int GetTopLine() const { return m_topLine; }
    CWnd* GetInPlaceWnd() const { return m_inPlaceWnd; }
    int GetSelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(int mode) { m_selectionMode = mode; }
    const std::vector<GWCDeepIterator>& GetMultiSelection() const { return m_multiSelection; }

    CRect GetItemRect(const GWCDeepIterator& row);
    CRect CalcItemRect(const GWCVisibleDeepIterator& row);
    GWCVisibleDeepIterator ItemFromPoint(CPoint point, CRect* rect = nullptr);
    void ShowMargin(bool show);
    void SetNameColumnWidth(int width);
    int CalcNameColumnWidth();
    void AutoSizeNameColumn();
    bool DrawImage(int index, CDC* dc, int x, int y);
    int HitTest(CPoint point);

    // Scrolling and the editor.
    void UpdateScrollBars();
    void SyncScrollPos();
    void CloseBottomGap();
    bool EnsureVisible(const GWCDeepIterator& row);
    void ShowInPlaceWnd(const GWCVisibleDeepIterator& row);
    void HideInPlaceWnd();
    int CountRows();
    // Only marks the totals as stale. The next CountRows works them out again, and the scroll bar
    // stays as it is until UpdateScrollBars runs.
    void InvalidateLayout() { m_layoutValid = false; }
    int GetTotalLines() {
        // The count is refreshed first, because m_totalLines is only right while the layout is
        // valid.
        CountRows();
        return m_totalLines;
    }

    // Fonts.
    void ApplyFont(HFONT font);
    virtual void NotifyItemEnabledChanged(const GWCDeepIterator& row, bool enabled, bool updateBound);
    // Called by GetRowHeight while the height is still -1; the base version leaves it at -1 when
    // there is no font.
    virtual void MeasureRowHeight();

    // Rows, views and selection.
    GWCDeepIterator AppendItem(const GWCDeepIterator& parent, GWCPropertyItem* item);
    GWCDeepIterator InsertItem(const GWCDeepIterator& position, GWCPropertyItem* item);
    GWCDeepIterator AddCategory(int id, const CString& name, int flag);
    GWCDeepIterator AddSubCategory(const GWCDeepIterator& parent, int id, const CString& name, int flag);
    GWCDeepIterator AddProperty(const GWCDeepIterator& parent, int id, const CString& name, int typeId,
                                void* bound, const char* description);
    void DeleteAllItems();
    GWCDeepIterator FindItem(int id);
    GWCDeepIterator GetBegin() { return m_items->GetDeepBegin(); }
    GWCDeepIterator GetEnd() { return m_items->GetEnd(); }
    GWCVisibleDeepIterator GetFirstItem() { return m_items->Begin(); }
    GWCVisibleDeepIterator GetLastItem();
    // Taken from the list now in use, so it matches iterators obtained from GetFirstItem.
    GWCVisibleDeepIterator GetListEnd() { return m_items->GetVisibleEnd(); }
    void SetViewMode(int mode);
    void SetItemExpanded(const GWCDeepIterator& row, bool expand);
    void SetItemVisible(const GWCDeepIterator& row, bool show);
    void SetItemEnabled(const GWCDeepIterator& row, bool enabled);
    void SetSubtreeEnabled(const GWCDeepIterator& row, bool enabled, bool keep, bool updateBound);
    bool IsItemEnabled(const GWCDeepIterator& row) const;
    bool HasDisabledAncestor(const GWCDeepIterator& row) const;
    bool HasVisibleChildren(const GWCDeepIterator& row) const;
    bool IsInSubtree(const GWCDeepIterator& row, const GWCDeepIterator& other) const;
    void SelectItem(const GWCVisibleDeepIterator& row);
    void UpdateItem(const GWCDeepIterator& row);
    void PropagateValue(const GWCDeepIterator& row);

    // The multiple selection.
    void ClearMultiSelection();
    void AddToMultiSelection(const GWCDeepIterator& row);
    void RemoveFromMultiSelection(const GWCDeepIterator& row);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    void PreSubclassWindow() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    // Tells Windows the background is already dealt with. OnPaint fills the whole client area
    // itself, and a separate erase would flicker.
    BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
    LRESULT OnPrintClient(WPARAM, LPARAM) { return 0; }
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnInPlaceShow(WPARAM wParam, LPARAM lParam);
    LRESULT OnGainFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnLooseFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyUpDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonBkgClicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // One line of scrolling, without touching the scroll bar.
    void LineDown();
    void LineUp();
    // Sent, not posted, so the handler has finished and the scroll position is up to date on
    // return. The loops that compare the position before and after a step depend on this.
    void Scroll(UINT code) { SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0); }
    // Gives 0 while there is no window, which callers take as a sign to skip the layout work.
    int ClientHeight();
    int Page();
    int ScrollMax();
    void EnsureFont();
    // Measures the name column an AutoSizeNameColumn left pending.
    void SettleNameColumn();
    bool IsCategory(const GWCDeepIterator& row) const;
    bool EditorShown() const;
    // The group of the focus row in selection mode 2 (the end when it has none).
    GWCDeepIterator Group() const;
    bool InGroup(const GWCDeepIterator& row, const GWCDeepIterator& group) const;
    void KeyDown();
    void KeyUp();
    void KeyPageDown();
    void KeyPageUp();
    void KeyHome();
    void KeyEnd();
    void KeySelectAll();
    void ToggleCheck(const GWCVisibleDeepIterator& row);
    // Sets the top row (and line) so that `lines` lines lie between it and the
    // first line of `row` (not above the first row).
    // Scrolls down a line at a time until the row's bottom is in view (with
    // keepTop, also stopping once its top reaches the client top).
    void ScrollDownToShow(const GWCVisibleDeepIterator& row, bool keepTop);
    void TopLinesAbove(const GWCVisibleDeepIterator& row, int lineOfRow, int lines);

    GWCPropertiesCtrl* m_ctrl = nullptr;
    GWCPropertyItemList m_treeItems;
    GWCPropertyItemList m_flatItems;
    // Points at one of the two lists above, starting with the tree; it is an alias and must not be
    // deleted.
    GWCPropertyItemList* m_items;
    GWCVisibleDeepIterator m_selection;
    // Together with m_topLine this is the real scroll position; the scroll bar value is worked out
    // from them. Moving the top row elsewhere means setting m_topLine as well, or the line may lie
    // beyond the new row's count.
    GWCVisibleDeepIterator m_topRow;
    CFont m_font;
    // 16 when shown, -1 when hidden.
    int m_marginWidth = 16;
    // -1 until measured; ApplyFont sets it back to that.
    int m_rowHeight = -1;
    // Measured from the margin, not from the client edge: with the default 16 and 150,
    // ShowInPlaceWnd puts the editor's left edge at 16 + 150 + 2 = 168.
    int m_nameColumnWidth = 150;
    bool m_nameColumnPending = false;  // an AutoSizeNameColumn not measured yet
    bool m_draggingDivider = false;
    bool m_categoryDivider = true;
    int m_viewMode = GWC_VIEW_CATEGORIZED;
    // Null when no editor is in use. HideInPlaceWnd hides the window and drops this pointer but
    // does not destroy the editor.
    CWnd* m_inPlaceWnd = nullptr;
    CImageList* m_imageList = nullptr;
    COLORREF m_gridColor = 0xC0C0C0;
    COLORREF m_highlightColor = 0;
    COLORREF m_backColor = 0xFFFFFF;
    // This and m_totalLines are caches filled by CountRows and differ as soon as a row has several
    // lines: rows of 1, 1 and 3 lines make 3 rows but 5 lines. Scrolling works in lines.
    int m_visibleRowCount = 0;
    int m_totalLines = 0;
    int m_topLine = 1;
    bool m_layoutValid = false;
    // Owned: replaced through SetDrawManager and deleted in the destructor.
    GWCCustomDrawManager* m_drawManager = nullptr;
    bool m_propagating = false;
    int m_selectionMode = GWC_SELECT_SINGLE;
    std::vector<GWCDeepIterator> m_multiSelection;
    bool m_keepMultiSelection = false;
};

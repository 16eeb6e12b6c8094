/*
 * Declares a control that an application either creates or attaches to an existing window, and
 * customises by overriding virtual hooks. Most row and appearance calls are thin forwards to the
 * list object, which exists from constructor to destructor, so they use it without a null check.
 * Layout and feel state belong to each control, while the static factory functions act on data
 * common to the whole process.
 */
#pragma once
// The property-grid window: toolbar, list window and description pane; the
// feels by name; the process-wide value-factory registry; the hooks an
// application overrides.
#include <map>
#include <set>

#include "platform/mfc/CWnd.h"
#include "propertygrid/PropertyItem.h"
#include "propertygrid/PropertyListWnd.h"

class GWCCustomDrawManager;
class GWCListBox;
class GWCPropertiesFactoryBase;
class GWCPropertyFeel;
class GWCPropertyValue;

// Owns its list object and all registered feels. Hooks called while the base destructor destroys
// the window reach the versions in this class, because the derived part is already gone.
class GWCPropertiesCtrl : public CWnd {
public:
    GWCPropertiesCtrl();
    ~GWCPropertiesCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    static void RegisterWindowClass();

    // Hooks.
    virtual void OnItemExpanded(GWCDeepIterator row, bool expanded) {}
    virtual void OnItemEnabledChanged(GWCDeepIterator row, bool enabled, bool updateBound) {}
    virtual void OnPropertyChanged(GWCDeepIterator row) {}
    virtual void OnBeginEdit(GWCDeepIterator row) {}
    virtual bool OnPropertyButtonClicked(GWCDeepIterator row) { return false; }
    virtual void OnPropertyButtonBkgClicked(GWCDeepIterator row) {}
    virtual void OnViewModeChanged() {}
    virtual void OnSelectionChanged(GWCDeepIterator row) {}
    virtual void OnInPlaceShow(CWnd* editor, GWCDeepIterator row) {}
    virtual void OnHotLinkClicked(GWCDeepIterator row) {}
    virtual GWCListBox* RequestListBox(GWCDeepIterator row) { return nullptr; }
    // The one event hook with real default work: it steps the value's text. An override replaces
    // that, so call the base for rows it does not handle itself.
    virtual void OnPropertyUpDown(GWCDeepIterator row, int delta);
    virtual CRect GetToolbarRect();
    // Decides where the list goes, both at creation and on each later move. The base version also
    // copes with having no window.
    virtual CRect GetListRect();
    virtual CRect GetDescriptionRect();
    virtual bool HandlesKey(UINT key) { return false; }
    // Called from PreSubclassWindow. On the Create path that is before WM_CREATE, so the list
    // object exists but its window does not yet; after subclassing, both exist.
    virtual void OnInitControl() {}
    virtual bool OnSelectionChanging(GWCVisibleDeepIterator current, GWCVisibleDeepIterator candidate) {
        return true;
    }

    // Rows.
    GWCDeepIterator AddCategory(int id, const CString& name, int flag = -1);
    GWCDeepIterator AddSubCategory(GWCDeepIterator* parent, int id, const CString& name, int flag = -1);
    // A null parent is allowed here and is replaced by the list's end iterator.
    GWCDeepIterator AddProperty(GWCDeepIterator* parent, int id, const CString& name, int typeId, void* bound,
                                const char* description);
    void DeleteAllItems() { m_list->DeleteAllItems(); }
    GWCDeepIterator FindItem(int id) { return m_list->FindItem(id); }
    GWCDeepIterator GetBegin() { return m_list->GetBegin(); }
    GWCDeepIterator GetEnd() { return m_list->GetEnd(); }
    GWCVisibleDeepIterator GetFirstItem() { return m_list->GetFirstItem(); }
    GWCVisibleDeepIterator GetLastItem() { return m_list->GetLastItem(); }
    GWCVisibleDeepIterator GetSelection() const { return m_list->GetSelection(); }
    void SelectItem(const GWCVisibleDeepIterator& row) { m_list->SelectItem(row); }
    void UpdateItem(const GWCDeepIterator& row) { m_list->UpdateItem(row); }
    bool HasVisibleChildren(const GWCDeepIterator& row) const { return m_list->HasVisibleChildren(row); }
    // The row pointer is dereferenced and must not be null.
    CRect GetItemRect(GWCDeepIterator* row) { return m_list->GetItemRect(*row); }
    void AutoSizeNameColumn() { m_list->AutoSizeNameColumn(); }
    void ShowMargin(bool show) { m_list->ShowMargin(show); }
    void SetDrawManager(GWCCustomDrawManager* manager) { m_list->SetDrawManager(manager); }
    GWCCustomDrawManager* GetDrawManager() const { return m_list->GetDrawManager(); }
    CFont* GetFont() const { return m_list->GetFont(); }
    GWCPropertyListWnd* GetListWnd() const { return m_list; }
    int GetViewMode() const { return m_list->GetViewMode(); }
    int GetRowHeight() const { return m_list->GetRowHeight(); }
    int GetNameColumnWidth() const { return m_list->GetNameColumnWidth(); }
    int GetMargin() const { return m_list->GetMargin(); }
    COLORREF GetGridColor() const { return m_list->GetGridColor(); }
    COLORREF GetHighlightColor() const { return m_list->GetHighlightColor(); }
    COLORREF GetBackColor() const { return m_list->GetBackColor(); }
    bool GetCategoryDivider() const { return m_list->GetCategoryDivider(); }
    bool DrawImage(int index, CDC* dc, int x, int y) { return m_list->DrawImage(index, dc, x, y); }
    GWCPropertyFeel* GetDefaultFeel() const { return m_defaultFeel; }
    void ShowToolbar(bool show);
    void ShowDescription(bool show);
    // Returns the height actually in force, which may differ from the one requested because of the
    // minimum and the cap.
    int SetDescriptionHeight(int height);
    int GetDescriptionHeight() const { return m_descriptionHeight; }
    bool IsToolbarShown() const { return m_toolbarShown; }
    bool IsDescriptionShown() const { return m_descriptionShown; }

    // Feels.
    void RegisterFeel(const char* name, GWCPropertyFeel* feel);
    // Gives nullptr for an unknown name. The control keeps ownership, so callers must not delete
    // the result.
    GWCPropertyFeel* GetFeel(const CString& name) const;
    const std::map<CString, GWCPropertyFeel*>& GetFeels() const { return m_feels; }

    // The process-wide factory registry.
    static void RegisterFactory(GWCPropertiesFactoryBase* factory);
    // Pair each call with one RegisterFactory call, since each gives back a single reference.
    static void UnregisterFactory(GWCPropertiesFactoryBase* factory);
    // Returns nullptr when no factory knows the type id. It is not static because the new value
    // records this control as its owner.
    GWCPropertyValue* CreateValue(int id, int typeId, void* bound);
    static int GetNextTypeId();

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs);
    // Claims the background is erased, leaving OnPaint to cover the panes in one copy.
    BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnSetFocus(CWnd* old);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnHotLinkClickedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequestListBoxMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void CreateListWindow();
    void DrawToolbar(CDC* dc);
    void LoadToolbarBitmaps();
    void DrawDescription(CDC* dc);
    void DrawIcon(CDC* dc, CBitmap& bitmap, int x, int y);
    // Limits only upwards and reads the client area, so callers need a window and must apply the
    // minimum themselves.
    int CapDescriptionHeight(int height);
    void MoveList();

    GWCPropertyListWnd* m_list;
    // Tells PreSubclassWindow whether OnCreate is still to come and will make the list window.
    bool m_createdByCreate = false;
    std::map<CString, GWCPropertyFeel*> m_feels;
    // Decoded when the toolbar is first drawn.
    CBitmap m_categorizedBitmap;
    CBitmap m_sortedBitmap;
    bool m_toolbarBitmapsLoaded = false;
    bool m_descriptionShown = false;
    // Includes the splitter strip. The value is kept while the pane is hidden, so showing it again
    // restores the same height.
    int m_descriptionHeight = 40;
    bool m_toolbarShown = false;
    GWCPropertyFeel* m_defaultFeel = nullptr;
    bool m_splitterDragging = false;
    // Set by mouse moves and read by both drawing and clicking: a click switches the view
    // according to these flags, not by testing the point again.
    bool m_categorizedHot = false;
    bool m_sortedHot = false;
    int m_nextFeelId = 1;
};


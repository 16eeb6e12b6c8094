#pragma once
// Rows of the property grid and the trees that hold them: the row object and
// its kinds (category, sub-category), the tree nodes and row lists, and the
// two iterators by which everything outside names a row.
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CWnd;
class GWCPropertiesCtrl;
class GWCPropertyFeel;
class GWCPropertyValue;
class GWCPropertyItem;
class GWCPropertyItemList;
class GWCPropertyNode;
class GWCVisibleDeepIterator;

// A row of the tree, depth first. The position is a node, or null for the
// end of its list.
class GWCDeepIterator {
public:
    GWCDeepIterator() = default;
    GWCDeepIterator(GWCPropertyNode* position, GWCPropertyItemList* list, bool bounded = false);
    virtual ~GWCDeepIterator() = default;
    GWCDeepIterator(const GWCDeepIterator&) = default;
    GWCDeepIterator& operator=(const GWCDeepIterator&) = default;

    bool operator==(const GWCDeepIterator& other) const {
        return position_ == other.position_ && list_ == other.list_;
    }
    bool operator!=(const GWCDeepIterator& other) const { return !(*this == other); }

    GWCDeepIterator& operator++();
    GWCDeepIterator operator++(int);
    void NextSkipChildren();
    void NextSibling();

    GWCPropertyItem* GetItem() const;
    GWCPropertyNode* GetNode() const { return position_; }
    GWCPropertyItemList* GetChildren() const;
    GWCPropertyItemList* GetList() const { return list_; }
    bool IsEnd() const { return position_ == nullptr; }
    bool HasParent() const;
    GWCDeepIterator GetParent() const;
    int GetDepth() const;

protected:
    void Step(bool enterChildren, bool honourBound);

    GWCPropertyNode* position_ = nullptr;
    GWCPropertyItemList* list_ = nullptr;
    GWCPropertyItemList* bound_ = nullptr;
};

// A row on screen when scrolled into view: visible, under expanded and
// visible ancestors.
class GWCVisibleDeepIterator : public GWCDeepIterator {
public:
    GWCVisibleDeepIterator() = default;
    GWCVisibleDeepIterator(GWCPropertyNode* position, GWCPropertyItemList* list);
    GWCVisibleDeepIterator(const GWCDeepIterator& other);  // NOLINT: converts as the grid passes rows
    GWCVisibleDeepIterator& operator=(const GWCDeepIterator& other);

    GWCVisibleDeepIterator& operator++();
    GWCVisibleDeepIterator operator++(int);
    GWCVisibleDeepIterator& operator--();
    GWCVisibleDeepIterator operator--(int);
    GWCVisibleDeepIterator Forward(int n) const;
    GWCVisibleDeepIterator Backward(int n) const;

private:
    void SkipToVisible();
};

// An ordered list of nodes (doubly linked, so positions stay valid while
// others come and go); owns its nodes and with them their subtrees.
class GWCPropertyItemList {
public:
    GWCPropertyItemList();
    ~GWCPropertyItemList();
    GWCPropertyItemList(const GWCPropertyItemList&) = delete;
    GWCPropertyItemList& operator=(const GWCPropertyItemList&) = delete;

    GWCVisibleDeepIterator Begin();
    GWCDeepIterator GetDeepBegin(bool bounded = false);
    const GWCDeepIterator& GetEnd() const { return end_; }
    const GWCVisibleDeepIterator& GetVisibleEnd() const { return visibleEnd_; }
    GWCDeepIterator Insert(GWCPropertyNode* position, GWCPropertyItem* item);
    GWCDeepIterator FindItem(int id);
    void Clear();
    void SortByName();

    bool IsEmpty() const { return first_ == nullptr; }
    GWCPropertyNode* First() const { return first_; }
    GWCPropertyNode* Last() const { return last_; }
    // The node whose child list this is; null for a top-level list.
    GWCPropertyNode* GetParentPosition() const { return parent_; }
    void SetParentPosition(GWCPropertyNode* parent) { parent_ = parent; }

private:
    void RebuildEnds();

    GWCPropertyNode* first_ = nullptr;
    GWCPropertyNode* last_ = nullptr;
    GWCPropertyNode* parent_ = nullptr;
    GWCDeepIterator end_;
    GWCVisibleDeepIterator visibleEnd_;
};

// One entry of a row list: a row (one reference on it) and its children.
class GWCPropertyNode {
public:
    GWCPropertyNode();
    virtual ~GWCPropertyNode();
    GWCPropertyNode(const GWCPropertyNode&) = delete;
    GWCPropertyNode& operator=(const GWCPropertyNode&) = delete;

    void SetItem(GWCPropertyItem* item);
    void AttachTo(GWCPropertyItemList* list);
    GWCPropertyItem* GetItem() const { return item_; }
    GWCPropertyItemList* GetChildren() const { return children_; }
    GWCPropertyItemList* GetOwnerList() const { return owner_; }
    GWCDeepIterator GetParentIterator() const;
    GWCDeepIterator AppendChild(GWCPropertyItem* item);

private:
    friend class GWCPropertyItemList;
    friend class GWCDeepIterator;
    friend class GWCVisibleDeepIterator;
    GWCPropertyItem* item_ = nullptr;
    GWCPropertyItemList* children_;
    GWCPropertyItemList* owner_ = nullptr;
    GWCPropertyNode* prev_ = nullptr;
    GWCPropertyNode* next_ = nullptr;
};

class GWCPropertyItem : public CObject {
    DECLARE_DYNAMIC(GWCPropertyItem)
public:
    explicit GWCPropertyItem(int id);
    ~GWCPropertyItem() override;

    void AddRef() { ++refCount_; }
    void Release();

    const CString& GetName() const { return name_; }
    void SetName(const CString& name);
    const CString& GetDescription() const { return description_; }
    void SetDescription(const char* description) { description_ = description; }
    int GetId() const { return id_; }
    GWCPropertiesCtrl* GetOwner() const { return owner_; }
    void SetOwner(GWCPropertiesCtrl* owner) { owner_ = owner; }
    GWCPropertyFeel* GetFeel() const { return feel_; }
    void SetFeel(GWCPropertyFeel* feel);
    GWCPropertyValue* GetValue() const { return value_; }
    void SetValue(GWCPropertyValue* value) { value_ = value; }
    int GetValueType() const;
    bool HasCheckBox() const { return hasCheckBox_; }
    // Gives the row a check box bound to the application's variable (null
    // removes it): the check box is the row's enable switch.
    void SetCheckBox(bool* variable) {
        hasCheckBox_ = variable != nullptr;
        checkVariable_ = variable;
    }
    bool* GetCheckVariable() const { return checkVariable_; }
    bool IsEnabled() const { return hasCheckBox_ && checkVariable_ ? *checkVariable_ : enabled_; }
    bool IsEnabledFlag() const { return enabled_; }
    void SetEnabled(const GWCDeepIterator& row, bool enabled, bool keep, bool updateBound);
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }
    bool IsSelected() const { return selected_; }
    static void SetSelected(GWCPropertyItem* item, bool selected) {
        if (item)
            item->selected_ = selected;
    }
    CWnd* GetInPlaceWnd() const { return inPlaceWnd_; }
    void SetInPlaceWnd(CWnd* wnd) { inPlaceWnd_ = wnd; }
    COLORREF GetTextColor() const { return textColor_; }
    void SetTextColor(COLORREF color) { textColor_ = color; }
    int GetIndentLevel() const { return indentLevel_; }
    void SetIndentLevel(int level) { indentLevel_ = level; }
    int GetRowCount() const { return rowCount_; }
    void SetRowCount(int count);

    CRect GetValueRect(const CRect& row) const;
    CRect GetExpandBoxRect(const CRect& row) const;
    void ComposeFromChildren(const GWCDeepIterator& row);

    virtual CRect GetNameRect(const CRect& row, const GWCVisibleDeepIterator& it);
    virtual int GetIndent(const GWCVisibleDeepIterator& it);
    virtual CRect GetCheckBoxRect(const CRect& row, const GWCVisibleDeepIterator& it);
    virtual void Draw(CDC* dc, CRect row, const GWCDeepIterator& it);
    virtual bool OnSetCursor(const CPoint* point, const CRect* row, const GWCVisibleDeepIterator& it) { return false; }
    virtual void OnClick(GWCDeepIterator* row, const CPoint* point, const CRect* rect) {}

    // Some direct child row has its visible flag set.
    static bool HasVisibleChildren(const GWCDeepIterator& row);

    // The list window's geometry, with the defaults of a row not yet in a control.
    int Margin() const;
    int NameColumnWidth() const;
    int RowHeight() const;
    int ViewMode() const;

protected:
    // The control has the focus, or a window inside it has.
    bool OwnerFocused() const;
    // Some parent row has its own enabled flag off.
    static bool AncestorDisabled(const GWCDeepIterator& row);

    bool enabled_ = true;
    bool visible_ = true;
    CString name_;
    CString description_;
    int id_;
    GWCPropertiesCtrl* owner_ = nullptr;
    GWCPropertyFeel* feel_ = nullptr;
    bool hasCheckBox_ = false;
    bool* checkVariable_ = nullptr;
    bool selected_ = false;
    CWnd* inPlaceWnd_ = nullptr;
    GWCPropertyValue* value_ = nullptr;
    COLORREF textColor_;
    int refCount_ = 0;
    int indentLevel_ = 0;
    int rowCount_ = 1;
    bool expanded_ = true;
};

class GWCHotLinkItem : public GWCPropertyItem {
    DECLARE_DYNAMIC(GWCHotLinkItem)
public:
    using GWCPropertyItem::GWCPropertyItem;
};

class GWCCategoryItem : public GWCPropertyItem {
    DECLARE_DYNAMIC(GWCCategoryItem)
public:
    GWCCategoryItem(int id, const CString& name, int imageIndex);

    int GetImageIndex() const { return imageIndex_; }
    const CString& GetValueText() const { return valueText_; }
    void SetValueText(const CString& text) { valueText_ = text; }

    CRect GetNameRect(const CRect& row, const GWCVisibleDeepIterator& it) override;
    CRect GetCheckBoxRect(const CRect& row, const GWCVisibleDeepIterator& it) override;
    void Draw(CDC* dc, CRect row, const GWCDeepIterator& it) override;

protected:
    bool KeepsColumns() const;
    // Name rectangle with its left edge at `left`.
    CRect NameRectFrom(const CRect& row, int left);
    // Draws the image (when there is one) and shrinks the name rectangle past it.
    void InsetForImage(CDC* dc, CRect& name);

    int imageIndex_;
    CString valueText_;
};

class GWCSubCategoryItem : public GWCCategoryItem {
    DECLARE_DYNAMIC(GWCSubCategoryItem)
public:
    using GWCCategoryItem::GWCCategoryItem;

    CRect GetNameRect(const CRect& row, const GWCVisibleDeepIterator& it) override;
    int GetIndent(const GWCVisibleDeepIterator& it) override;
    CRect GetCheckBoxRect(const CRect& row, const GWCVisibleDeepIterator& it) override;
    void Draw(CDC* dc, CRect row, const GWCDeepIterator& it) override;
};

// The gap rows, values and editors leave before text: the left margin of a
// single-line edit control with the list font, plus 2. One value for the
// process, set whenever a list window gets a font (measured when first read).
int GWCGetTextMargin();
void GWCSetTextMargin(int margin);
void GWCSetTextMarginFont(HFONT font);

/*
 * Builds and walks the tree of property rows and works out where each part of a row is drawn. A
 * list owns linked nodes, a node owns one child list and holds a reference on its row, and the
 * iterators name a row by a node and its list, with a null node as the end. The deep iterator sees
 * every row, while the visible one leaves out hidden rows and the contents of collapsed ones. Row
 * geometry comes from the owner control's columns, the indent level and one text margin shared by
 * the process. Draw computes those rectangles and passes them to the owner's draw manager,
 * painting nothing when there is none.
 */
#include "propertygrid/PropertyItem.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win32/controls/Edit.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyListWnd.h"
#include "propertygrid/PropertyValue.h"

namespace {
int g_textMargin = 0;
// The font of the last list that got one, until the margin is measured with it.
std::optional<LOGFONTA> g_marginFont;

// The left margin a single-line edit control takes with the font, plus 2.
int MeasureTextMargin(const LOGFONTA& logFont) {
    HFONT font = ::CreateFontIndirect(&logFont);
    // The old margin is the result when the edit window can't be created.
    int margin = g_textMargin;
    HWND edit = ::CreateWindowExA(0, WC_EDITA, "", WS_CHILD | ES_PASSWORD, 0, 0, 0, 0, ::GetDesktopWindow(), nullptr,
                                  nullptr, nullptr);
    if (edit) {
        ::SendMessage(edit, EM_SETPASSWORDCHAR, '*', 0);
        ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO);
        const DWORD margins = static_cast<DWORD>(::SendMessage(edit, EM_GETMARGINS, 0, 0));
        margin = LOWORD(margins) + 2;
        ::DestroyWindow(edit);
    }
    ::DeleteObject(font);
    return margin;
}
}  // namespace

// Measuring creates a window, so it is put off to the first read after a font change. Clearing the
// pending font makes later reads return the stored number.
int GWCGetTextMargin() {
    if (g_marginFont) {
        const LOGFONTA font = *g_marginFont;
        g_marginFont.reset();
        g_textMargin = MeasureTextMargin(font);
    }
    return g_textMargin;
}

// An explicit margin also drops a pending font, or the next read would measure that font and
// overwrite the value set here.
void GWCSetTextMargin(int margin) {
    g_marginFont.reset();
    g_textMargin = margin;
}

// Keeps a copy of the font's description, not the handle, so the font may be destroyed before the
// margin is read. If GetObject fails, the margin and any pending font stay as they were.
void GWCSetTextMarginFont(HFONT font) {
    LOGFONTA logFont{};
    if (::GetObject(font, sizeof logFont, &logFont) == sizeof logFont) g_marginFont = logFont;
}

// ---- Deep iterator

GWCDeepIterator::GWCDeepIterator(GWCPropertyNode* position, GWCPropertyItemList* list, bool bounded)
    : position_(position), list_(list != nullptr ? list : (position ? position->GetOwnerList() : nullptr)) {
    // The bound is the list the walk may not climb out of. Unbounded iterators hold null here.
    // Equality ignores the bound, so a bounded walk that runs out compares equal to its list's
    // end.
    bound_ = bounded ? list_ : nullptr;
}

// Moves to the next row depth first: into the children if allowed, else to the next sibling, else
// to the sibling after the nearest ancestor that has one. With rows A (children a1, a2) and B, a
// step from a2 finds no sibling, climbs to A and lands on B. When nothing follows, the position is
// null and the list is the last one climbed to, which is that list's end.
void GWCDeepIterator::Step(bool enterChildren, bool honourBound) {
    if (position_ == nullptr)
        return;
    GWCPropertyItemList* children = position_->GetChildren();
    if (enterChildren && children && !children->IsEmpty()) {
        list_ = children;
        position_ = children->First();
        return;
    }
    position_ = position_->next_;
    while (position_ == nullptr) {
        if (honourBound && list_ == bound_)
            return;
        GWCPropertyNode* parent = list_->GetParentPosition();
        if (parent == nullptr || parent->GetOwnerList() == nullptr)
            return;
        list_ = parent->GetOwnerList();
        position_ = parent->next_;
    }
}

GWCDeepIterator& GWCDeepIterator::operator++() {
    Step(true, true);
    return *this;
}

GWCDeepIterator GWCDeepIterator::operator++(int) {
    GWCDeepIterator old = *this;
    ++*this;
    return old;
}

// Passes over the subtree and does not stop at the bound, so it can leave the list of a bounded
// iterator.
void GWCDeepIterator::NextSkipChildren() { Step(false, false); }

// Stays in the same list and gives its end after the last row, unlike the stepping operators,
// which climb to the parent's level.
void GWCDeepIterator::NextSibling() {
    if (position_)
        position_ = position_->next_;
}

GWCPropertyItem* GWCDeepIterator::GetItem() const { return position_ ? position_->GetItem() : nullptr; }

GWCPropertyItemList* GWCDeepIterator::GetChildren() const { return position_ ? position_->GetChildren() : nullptr; }

// Looks at the list alone, so it also works on the end position of a child list.
bool GWCDeepIterator::HasParent() const {
    return list_ && list_->GetParentPosition() && list_->GetParentPosition()->GetOwnerList();
}

// A row of a top-level list has no parent, and the end of that list is returned instead. The
// result is unbounded even when this iterator is bounded.
GWCDeepIterator GWCDeepIterator::GetParent() const {
    if (!HasParent())
        return list_ ? list_->GetEnd() : GWCDeepIterator();
    GWCPropertyNode* parent = list_->GetParentPosition();
    return GWCDeepIterator(parent, parent->GetOwnerList());
}

int GWCDeepIterator::GetDepth() const {
    int depth = 0;
    for (GWCDeepIterator it = *this; it.HasParent(); it = it.GetParent())
        ++depth;
    return depth;
}

// ---- Visible iterator

GWCVisibleDeepIterator::GWCVisibleDeepIterator(GWCPropertyNode* position, GWCPropertyItemList* list)
    : GWCDeepIterator(position, list) {
    SkipToVisible();
}

GWCVisibleDeepIterator::GWCVisibleDeepIterator(const GWCDeepIterator& other) : GWCDeepIterator(other) {
    SkipToVisible();
}

GWCVisibleDeepIterator& GWCVisibleDeepIterator::operator=(const GWCDeepIterator& other) {
    GWCDeepIterator::operator=(other);
    SkipToVisible();
    return *this;
}

// Moves off a hidden row to the next visible one. Ancestors are not checked, so an iterator built
// on a row inside a collapsed parent stays there.
void GWCVisibleDeepIterator::SkipToVisible() {
    if (position_ && !position_->GetItem()->IsVisible())
        ++*this;
}

// Enters children only from a visible, expanded row, and repeats until it meets a visible row or
// the end. From a collapsed A followed by hidden B and visible C, the first step skips A's
// children and reaches B, and the second skips B's subtree and reaches C.
GWCVisibleDeepIterator& GWCVisibleDeepIterator::operator++() {
    while (position_ != nullptr) {
        GWCPropertyItem* item = position_->GetItem();
        if (item->IsVisible() && item->IsExpanded())
            Step(true, true);
        else
            Step(false, false);
        if (position_ == nullptr || position_->GetItem()->IsVisible())
            break;
    }
    return *this;
}

GWCVisibleDeepIterator GWCVisibleDeepIterator::operator++(int) {
    GWCVisibleDeepIterator old = *this;
    ++*this;
    return old;
}

// Reverse of the visible walk: the first child goes back to its parent, and any other row goes to
// the previous sibling's deepest last visible descendant. If B follows an expanded A whose
// children are a1 and a hidden a2, stepping back from B gives a1, or a1's own last visible child
// when a1 is expanded.
GWCVisibleDeepIterator& GWCVisibleDeepIterator::operator--() {
    if (list_ == nullptr)
        return *this;
    do {
        if (!list_->IsEmpty() && position_ == list_->First()) {
            if (HasParent()) {
                *this = GWCVisibleDeepIterator(GetParent());
            } else {
                // Stepping back from the first top-level row gives the end position, so callers
                // must test for the end in this direction too.
                position_ = nullptr;
            }
        } else if (!list_->IsEmpty()) {
            // A null position is the end of the list, and stepping back from it starts at the last
            // row.
            position_ = position_ ? position_->prev_ : list_->Last();
            if (position_->GetItem()->IsVisible()) {
                // Goes down one level per pass and stops at a row that is collapsed, has no
                // children, or has only hidden ones.
                for (;;) {
                    GWCPropertyItem* item = position_->GetItem();
                    GWCPropertyItemList* children = position_->GetChildren();
                    if (!item->IsExpanded() || children == nullptr || children->IsEmpty())
                        break;
                    GWCPropertyNode* last = children->Last();
                    while (last && !last->GetItem()->IsVisible())
                        last = last->prev_;
                    if (last == nullptr)
                        break;
                    list_ = children;
                    position_ = last;
                }
            }
        } else {
            // An empty list has nothing to step back to, so the iterator stays as it is.
            break;
        }
    } while (position_ != nullptr && !position_->GetItem()->IsVisible());
    return *this;
}

GWCVisibleDeepIterator GWCVisibleDeepIterator::operator--(int) {
    GWCVisibleDeepIterator old = *this;
    --*this;
    return old;
}

// Moves n visible rows on. Once the end is reached further steps change nothing, and a zero or
// negative n returns a copy.
GWCVisibleDeepIterator GWCVisibleDeepIterator::Forward(int n) const {
    GWCVisibleDeepIterator it = *this;
    for (int i = 0; i < n; ++i)
        ++it;
    return it;
}

GWCVisibleDeepIterator GWCVisibleDeepIterator::Backward(int n) const {
    GWCVisibleDeepIterator it = *this;
    for (int i = 0; i < n; ++i)
        --it;
    return it;
}

// ---- Lists and nodes

GWCPropertyItemList::GWCPropertyItemList() { RebuildEnds(); }

GWCPropertyItemList::~GWCPropertyItemList() { Clear(); }

// End iterators hold a null node and this list's address, so inserting or removing rows does not
// make them stale.
void GWCPropertyItemList::RebuildEnds() {
    end_ = GWCDeepIterator(nullptr, this);
    visibleEnd_ = GWCVisibleDeepIterator(nullptr, this);
}

// Starts at the first visible row. If a child list has none, the walk climbs on to rows after its
// parent.
GWCVisibleDeepIterator GWCPropertyItemList::Begin() { return GWCVisibleDeepIterator(first_, this); }

GWCDeepIterator GWCPropertyItemList::GetDeepBegin(bool bounded) { return GWCDeepIterator(first_, this, bounded); }

// Puts a new node before the given one, which must belong to this list, or at the end when the
// position is null. The node takes its own reference on the row.
GWCDeepIterator GWCPropertyItemList::Insert(GWCPropertyNode* position, GWCPropertyItem* item) {
    auto* node = new GWCPropertyNode;
    node->SetItem(item);
    if (position == nullptr) {
        node->prev_ = last_;
        if (last_)
            last_->next_ = node;
        else
            first_ = node;
        last_ = node;
    } else {
        node->next_ = position;
        node->prev_ = position->prev_;
        if (position->prev_)
            position->prev_->next_ = node;
        else
            first_ = node;
        position->prev_ = node;
    }
    // The parent link of the node's child list is set here, and climbing out of that list depends
    // on it.
    node->AttachTo(this);
    return GWCDeepIterator(node, this);
}

// Searches this list and all levels below it, hidden and collapsed rows included. The bound keeps
// a search started in a child list from running on into the parent's siblings. With duplicate ids
// the first in depth-first order wins.
GWCDeepIterator GWCPropertyItemList::FindItem(int id) {
    for (GWCDeepIterator it = GetDeepBegin(true); !it.IsEnd(); ++it)
        if (it.GetItem()->GetId() == id)
            return it;
    return end_;
}

// Deleting a node deletes its child list, whose destructor calls Clear again, so the whole subtree
// goes. The list already reads as empty while its nodes are being deleted.
void GWCPropertyItemList::Clear() {
    GWCPropertyNode* node = first_;
    first_ = last_ = nullptr;
    while (node) {
        GWCPropertyNode* next = node->next_;
        delete node;
        node = next;
    }
}

// Sorts this level only; each node keeps its subtree. Nodes are relinked rather than recreated, so
// iterators to them stay valid, and the stable sort keeps rows of equal name in their present
// order.
void GWCPropertyItemList::SortByName() {
    std::vector<GWCPropertyNode*> nodes;
    for (GWCPropertyNode* node = first_; node; node = node->next_)
        nodes.push_back(node);
    std::stable_sort(nodes.begin(), nodes.end(), [](GWCPropertyNode* a, GWCPropertyNode* b) {
        return a->GetItem()->GetName().Compare(b->GetItem()->GetName()) < 0;
    });
    first_ = last_ = nullptr;
    for (GWCPropertyNode* node : nodes) {
        node->prev_ = last_;
        node->next_ = nullptr;
        if (last_)
            last_->next_ = node;
        else
            first_ = node;
        last_ = node;
    }
    RebuildEnds();
}

GWCPropertyNode::GWCPropertyNode() : children_(new GWCPropertyItemList) {}

// Gives back the node's reference on the row. The row itself survives if something else still
// holds one.
GWCPropertyNode::~GWCPropertyNode() {
    delete children_;
    if (item_)
        item_->Release();
}

void GWCPropertyNode::SetItem(GWCPropertyItem* item) {
    item_ = item;
    if (item_)
        item_->AddRef();
}

void GWCPropertyNode::AttachTo(GWCPropertyItemList* list) {
    owner_ = list;
    children_->SetParentPosition(this);
}

GWCDeepIterator GWCPropertyNode::GetParentIterator() const {
    GWCPropertyNode* parent = owner_ ? owner_->GetParentPosition() : nullptr;
    if (parent == nullptr)
        return owner_ ? owner_->GetEnd() : GWCDeepIterator();
    return GWCDeepIterator(parent, parent->GetOwnerList());
}

GWCDeepIterator GWCPropertyNode::AppendChild(GWCPropertyItem* item) { return children_->Insert(nullptr, item); }

// ---- Row

IMPLEMENT_DYNAMIC(GWCPropertyItem, CObject)
IMPLEMENT_DYNAMIC(GWCHotLinkItem, GWCPropertyItem)
IMPLEMENT_DYNAMIC(GWCCategoryItem, GWCPropertyItem)
IMPLEMENT_DYNAMIC(GWCSubCategoryItem, GWCCategoryItem)

GWCPropertyItem::GWCPropertyItem(int id) : id_(id), textColor_(::GetSysColor(COLOR_WINDOWTEXT)) {}

// The row owns its value object; the feel object is not deleted here.
GWCPropertyItem::~GWCPropertyItem() { delete value_; }

// The count starts at zero, so a new row needs an AddRef first, which insertion into a list
// supplies. The last Release deletes the row.
void GWCPropertyItem::Release() {
    if (--refCount_ == 0)
        delete this;
}

// Repaints only once the list window exists, which lets constructors set a name before there is an
// owner.
void GWCPropertyItem::SetName(const CString& name) {
    name_ = name;
    if (owner_ && owner_->GetListWnd() && owner_->GetListWnd()->GetSafeHwnd())
        owner_->GetListWnd()->Invalidate();
}

// A hot link row is kept without a feel, whatever is passed.
void GWCPropertyItem::SetFeel(GWCPropertyFeel* feel) { feel_ = IsKindOf(RUNTIME_CLASS(GWCHotLinkItem)) ? nullptr : feel; }

int GWCPropertyItem::GetValueType() const { return value_ ? value_->GetType() : -1; }

void GWCPropertyItem::SetRowCount(int count) {
    rowCount_ = count;
    if (owner_ && owner_->GetListWnd())
        owner_->GetListWnd()->InvalidateLayout();
}

// With enabled and keep both true the row's own flag is left alone. Otherwise a row with a check
// box follows its variable unless updateBound is set: enabling it while the variable is false
// leaves the flag off, but with updateBound both flag and variable become true. The owner is told
// in every case, even when nothing changed.
void GWCPropertyItem::SetEnabled(const GWCDeepIterator& row, bool enabled, bool keep, bool updateBound) {
    if (!(enabled && keep)) {
        if (checkVariable_ && !updateBound)
            enabled_ = enabled ? *checkVariable_ : false;
        else
            enabled_ = enabled;
    }
    if (checkVariable_ && updateBound)
        *checkVariable_ = enabled;
    if (owner_)
        owner_->OnItemEnabledChanged(row, enabled, updateBound);
}

int GWCPropertyItem::Margin() const {
    if (owner_ && owner_->GetListWnd())
        return owner_->GetMargin();
    return 16;
}
int GWCPropertyItem::NameColumnWidth() const {
    return owner_ && owner_->GetListWnd() ? owner_->GetNameColumnWidth() : 150;
}
int GWCPropertyItem::RowHeight() const { return owner_ && owner_->GetListWnd() ? owner_->GetRowHeight() : 16; }
int GWCPropertyItem::ViewMode() const {
    return owner_ && owner_->GetListWnd() ? owner_->GetViewMode() : GWC_VIEW_CATEGORIZED;
}

bool GWCPropertyItem::OwnerFocused() const {
    if (!owner_ || !owner_->GetSafeHwnd())
        return false;
    HWND focus = ::GetFocus();
    return focus && (focus == owner_->GetSafeHwnd() || ::IsChild(owner_->GetSafeHwnd(), focus));
}

// Tests the ancestors' own flags, not IsEnabled, which would read a check box variable instead.
bool GWCPropertyItem::AncestorDisabled(const GWCDeepIterator& row) {
    for (GWCDeepIterator it = row; it.HasParent();) {
        it = it.GetParent();
        if (!it.GetItem()->IsEnabledFlag())
            return true;
    }
    return false;
}

bool GWCPropertyItem::HasVisibleChildren(const GWCDeepIterator& row) {
    GWCPropertyItemList* children = row.GetChildren();
    if (!children)
        return false;
    for (GWCDeepIterator it = children->GetDeepBegin(); !it.IsEnd(); it.NextSibling())
        if (it.GetItem()->IsVisible())
            return true;
    return false;
}

CRect GWCPropertyItem::GetValueRect(const CRect& row) const {
    // The 2 leaves a one-pixel column free for the divider. With the defaults 16 and 150 and
    // row.left 0, the name background covers 17 to 166 and the value starts at 168.
    return CRect(row.left + NameColumnWidth() + Margin() + 2, row.top, row.right, row.bottom);
}

// The box is 9 pixels square and centred in the row: a row from 0 to 16 gives 4 to 13. In the
// categorized view a level 0 row has it inside the left margin, and deeper levels move it right by
// one step each.
CRect GWCPropertyItem::GetExpandBoxRect(const CRect& row) const {
    const int step = GWCGetTextMargin() + 9;
    const int top = (row.bottom - row.top) / 2 + row.top - 4;
    int left;
    if (ViewMode() == GWC_VIEW_CATEGORIZED && indentLevel_ == 0)
        left = Margin() - 3 - 9;
    else if (ViewMode() == GWC_VIEW_CATEGORIZED)
        left = (indentLevel_ - 1) * step + Margin() + GWCGetTextMargin() + 1;
    else
        left = Margin() + GWCGetTextMargin() + 1;
    return CRect(left, top, left + 9, top + 9);
}

// One step is the width of an expand box plus a text margin. With a step of 12, a level 1 row with
// children is indented by 12, and so is its childless level 2 child, so their names line up.
// Outside the categorized view there is one step at most, whatever the depth.
int GWCPropertyItem::GetIndent(const GWCVisibleDeepIterator& it) {
    const int step = GWCGetTextMargin() + 9;
    const bool children = HasVisibleChildren(it);
    if (ViewMode() == GWC_VIEW_CATEGORIZED) {
        if (indentLevel_ == 0)
            return 0;
        return step * (indentLevel_ - 1) + (children ? step : 0);
    }
    return children || it.HasParent() ? step : 0;
}

CRect GWCPropertyItem::GetCheckBoxRect(const CRect& row, const GWCVisibleDeepIterator& it) {
    const int step = GWCGetTextMargin() + 9;
    // The level arithmetic matches GetIndent for level 1 and deeper, so the box sits where the
    // name would otherwise start.
    int x = row.left + Margin() + 1;
    if (ViewMode() == GWC_VIEW_CATEGORIZED)
        x += (indentLevel_ - (HasVisibleChildren(it) ? 0 : 1)) * step;
    const int side = RowHeight() - 4;
    const int left = x + GWCGetTextMargin();
    return CRect(left, row.top + 2, left + side, row.top + 2 + side);
}

CRect GWCPropertyItem::GetNameRect(const CRect& row, const GWCVisibleDeepIterator& it) {
    int left = row.left + Margin() + 1 + GetIndent(it);
    if (hasCheckBox_)
        left += GetCheckBoxRect(row, it).Width() + GWCGetTextMargin();
    return CRect(left, row.top, row.left + Margin() + NameColumnWidth() + 1, row.bottom);
}

// Joins the direct children's texts into this row's value. A child without a value still gets its
// separator, so positions are kept: with ';' as separator, the children 1, none and 3 give "1; ;
// 3". An empty child list sets an empty text.
void GWCPropertyItem::ComposeFromChildren(const GWCDeepIterator& row) {
    GWCPropertyItemList* children = row.GetChildren();
    if (!children || !value_)
        return;
    CString text;
    for (GWCDeepIterator it = children->GetDeepBegin(); !it.IsEnd(); it.NextSibling()) {
        if (it.GetNode() != children->First()) {
            text += value_->GetSeparator();
            text += ' ';
        }
        GWCPropertyValue* value = it.GetItem()->GetValue();
        if (value)
            text += value->GetText(nullptr);
    }
    value_->SetValueText(text);
}

void GWCPropertyItem::Draw(CDC* dc, CRect R, const GWCDeepIterator& row) {
    GWCCustomDrawManager* dm = owner_ ? owner_->GetDrawManager() : nullptr;
    if (!dm)
        return;
    GWCDeepIterator it = row;
    const GWCVisibleDeepIterator visible(row);
    const CRect N = GetNameRect(R, visible);
    const bool enabled = IsEnabled();
    COLORREF nameColor, valueColor;
    // A selected row gives up its own text colour. Focus decides the name's colour and the enabled
    // state decides the value's.
    if (selected_) {
        nameColor = ::GetSysColor(OwnerFocused() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        valueColor = ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    } else {
        nameColor = valueColor = enabled ? textColor_ : ::GetSysColor(COLOR_GRAYTEXT);
    }
    const COLORREF oldColor = dc->SetTextColor(nameColor);
    const int margin = Margin();
    const int name = NameColumnWidth();
    CRect nameBack(R.left + margin + 1, R.top, R.left + margin + 1 + name, R.bottom);
    dm->FillNameBackground(dc, &nameBack, &it);
    if (HasVisibleChildren(row))
        dm->DrawExpandBox(dc, &R, &it);
    CRect valueBack(R.left + name + margin + 2, R.top, R.right, R.bottom);
    dm->FillBackground(dc, &valueBack);
    dm->DrawGridLines(dc, &R, &N, &it);
    // Keeps the check box and name from painting over the value column. The clip must be restored
    // before the value is drawn, and since RestoreDC also brings back the saved text colour, the
    // value's colour is set after it.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(margin, N.top, N.right, N.bottom);
    if (hasCheckBox_) {
        CRect box = GetCheckBoxRect(R, visible);
        // The last argument depends on the ancestors only, because the row's own state is what the
        // box shows.
        dm->DrawCheckBox(dc, &box, checkVariable_ && *checkVariable_, !AncestorDisabled(row));
    }
    CRect text = N;
    text.DeflateRect(GWCGetTextMargin(), 0);
    dm->DrawName(dc, &text, &it);
    dc->RestoreDC(saved);
    dc->SetTextColor(valueColor);
    CRect value = GetValueRect(R);
    GWCPropertyValue::DrawValue(value_, dc, &value, &it, true);
    dc->SetTextColor(oldColor);
}

// ---- Category rows

GWCCategoryItem::GWCCategoryItem(int id, const CString& name, int imageIndex)
    : GWCPropertyItem(id), imageIndex_(imageIndex) {
    SetName(name);
}

// Without a list window both conditions count as true.
bool GWCCategoryItem::KeepsColumns() const {
    bool divider = true;
    bool columns = true;
    if (owner_ && owner_->GetListWnd()) {
        divider = owner_->GetCategoryDivider();
        if (owner_->GetDrawManager())
            columns = owner_->GetDrawManager()->ShowCategoryColumns();
    }
    return divider && columns;
}

CRect GWCCategoryItem::NameRectFrom(const CRect& row, int left) {
    // The name stops at the column edge when there is value text to its right or the columns are
    // kept; otherwise it takes the rest of the row.
    const int right =
        !valueText_.IsEmpty() || KeepsColumns() ? row.left + Margin() + 1 + NameColumnWidth() : row.right;
    CRect rect(left, row.top, right, row.bottom);
    if (hasCheckBox_)
        rect.left += (row.Height() - 4) + GWCGetTextMargin();
    return rect;
}

CRect GWCCategoryItem::GetNameRect(const CRect& row, const GWCVisibleDeepIterator&) {
    return NameRectFrom(row, row.left + Margin() + 1);
}

CRect GWCCategoryItem::GetCheckBoxRect(const CRect& row, const GWCVisibleDeepIterator&) {
    const int left = row.left + Margin() + GWCGetTextMargin() + 1;
    const int top = row.top + 2;
    const int bottom = row.bottom - 2;
    return CRect(left, top, left + (bottom - top), bottom);
}

void GWCCategoryItem::InsetForImage(CDC* dc, CRect& name) {
    name.DeflateRect(GWCGetTextMargin(), 0);
    // The name moves right by 20 only when the image was really drawn, so a failed draw leaves no
    // gap. An index of -1 stands for no image.
    if (imageIndex_ != -1 && owner_ &&
        owner_->DrawImage(imageIndex_, dc, name.left, (name.top + name.bottom) / 2 - 8))
        name.left += 20;
}

void GWCCategoryItem::Draw(CDC* dc, CRect R, const GWCDeepIterator& row) {
    GWCCustomDrawManager* dm = owner_ ? owner_->GetDrawManager() : nullptr;
    if (!dm)
        return;
    GWCDeepIterator it = row;
    const GWCVisibleDeepIterator visible(row);
    const COLORREF oldColor = dc->SetTextColor(textColor_);
    if (HasVisibleChildren(row))
        dm->DrawExpandBox(dc, &R, &it);
    CRect back = R;
    // The background starts past the left margin, so it does not cover an expand box lying in that
    // margin.
    back.left = R.left + Margin() + 1;
    dm->FillCategoryBackground(dc, back, &it);
    CRect N = GetNameRect(R, visible);
    dm->DrawGridLines(dc, &R, &N, &it);
    if (hasCheckBox_) {
        CRect box = GetCheckBoxRect(R, visible);
        dm->DrawCheckBox(dc, &box, checkVariable_ && *checkVariable_, true);
    }
    dc->SetTextColor(selected_ && OwnerFocused() ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor_);
    InsetForImage(dc, N);
    dm->DrawCategoryName(dc, &N, &it);
    if (!valueText_.IsEmpty()) {
        CRect value(R.left + Margin() + NameColumnWidth() + 1, R.top, R.right, R.bottom);
        value.DeflateRect(GWCGetTextMargin(), 0);
        dm->DrawCategoryValue(dc, &value, &it);
    }
    dc->SetTextColor(oldColor);
}

// Indents by level whether or not there are children. At level 1 with a text margin of 3 this is
// 12, so the name starts at margin + 13, just where the expand box ends.
int GWCSubCategoryItem::GetIndent(const GWCVisibleDeepIterator&) { return indentLevel_ * (GWCGetTextMargin() + 9); }

CRect GWCSubCategoryItem::GetNameRect(const CRect& row, const GWCVisibleDeepIterator& it) {
    return NameRectFrom(row, row.left + Margin() + GetIndent(it) + 1);
}

CRect GWCSubCategoryItem::GetCheckBoxRect(const CRect& row, const GWCVisibleDeepIterator& it) {
    CRect box = GWCCategoryItem::GetCheckBoxRect(row, it);
    box.OffsetRect(GetIndent(it), 0);
    return box;
}

void GWCSubCategoryItem::Draw(CDC* dc, CRect R, const GWCDeepIterator& row) {
    GWCCustomDrawManager* dm = owner_ ? owner_->GetDrawManager() : nullptr;
    if (!dm)
        return;
    GWCDeepIterator it = row;
    const GWCVisibleDeepIterator visible(row);
    const COLORREF oldColor = dc->GetTextColor();
    CRect N = GetNameRect(R, visible);
    CRect back = R;
    back.left = R.left + Margin() + 1;
    dm->FillSubCategoryBackground(dc, back, &it);
    dm->DrawGridLines(dc, &R, &N, &it);
    dc->SetTextColor(selected_ && OwnerFocused() ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor_);
    InsetForImage(dc, N);
    dm->DrawSubCategoryName(dc, &N, &it);
    if (!valueText_.IsEmpty() && owner_ && owner_->GetCategoryDivider()) {
        CRect value(R.left + Margin() + NameColumnWidth() + 1, R.top, R.right, R.bottom);
        value.DeflateRect(GWCGetTextMargin(), 0);
        dm->DrawCategoryValue(dc, &value, &it);
    }
    // The expand box and check box of a sub-category lie inside the area its background fills, so
    // they have to be drawn after it.
    if (HasVisibleChildren(row))
        dm->DrawExpandBox(dc, &R, &it);
    if (hasCheckBox_) {
        CRect box = GetCheckBoxRect(R, visible);
        dm->DrawCheckBox(dc, &box, checkVariable_ && *checkVariable_, !AncestorDisabled(row));
    }
    dc->SetTextColor(oldColor);
}

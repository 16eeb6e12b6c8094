// The list window's rows: adding, the three views, expanding, hiding,
// enabling, the selection and value propagation.
#include <algorithm>

#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyListWnd.h"
#include "propertygrid/PropertyValue.h"

// An end iterator as parent puts the item at the end of the current list's top level; otherwise it
// becomes the parent's last child.
GWCDeepIterator GWCPropertyListWnd::AppendItem(const GWCDeepIterator& parent, GWCPropertyItem* item) {
    SettleNameColumn();
    const bool topLevel = parent.IsEnd();
    if (m_viewMode == GWC_VIEW_CATEGORIZED && !item->IsKindOf(RUNTIME_CLASS(GWCCategoryItem)) && m_ctrl)
        item->SetFeel(m_ctrl->GetDefaultFeel());
    if (topLevel)
        item->SetIndentLevel(0);
    else if (m_viewMode == GWC_VIEW_CATEGORIZED)
        item->SetIndentLevel(parent.GetDepth() + 1);
    if (m_hWnd)
        Invalidate();
    GWCDeepIterator added = topLevel ? m_items->Insert(nullptr, item) : parent.GetNode()->AppendChild(item);
    // The first row of an empty list also becomes the top row. Lines within a row count from 1.
    if (m_topRow.IsEnd()) {
        m_topRow = m_items->Begin();
        m_topLine = 1;
    }
    // A row appended where the visible walk reaches it adds to the cached
    // counts exactly what a recount would; any other row needs the recount.
    bool shown = item->IsVisible();
    // A row is reached only if it is visible itself and each of its ancestors is both visible and
    // expanded. One collapsed ancestor ends the climb.
    for (GWCDeepIterator it = added; shown && it.HasParent();) {
        it = it.GetParent();
        shown = it.GetItem()->IsVisible() && it.GetItem()->IsExpanded();
    }
    // Keeps adding many rows cheap. With 10 rows and 12 lines counted, a two-line item makes them
    // 11 and 14. A row under a collapsed parent changes neither.
    if (m_layoutValid && shown) {
        ++m_visibleRowCount;
        m_totalLines += item->GetRowCount();
    } else if (!shown) {
        // Not on screen: the counts stay as they are.
    } else {
        m_layoutValid = false;
    }
    return added;
}

GWCDeepIterator GWCPropertyListWnd::InsertItem(const GWCDeepIterator& position, GWCPropertyItem* item) {
    SettleNameColumn();
    if (m_viewMode == GWC_VIEW_CATEGORIZED)
        item->SetIndentLevel(position.GetDepth());
    if (m_hWnd)
        Invalidate();
    // A position without a list means the current top level, and one without a node adds at the
    // end, as in AppendItem.
    GWCPropertyItemList* list = position.GetList() ? position.GetList() : m_items;
    GWCDeepIterator added = list->Insert(position.GetNode(), item);
    if (m_topRow.IsEnd()) {
        m_topRow = m_items->Begin();
        m_topLine = 1;
    }
    // Unlike AppendItem, an insertion always asks for a recount.
    m_layoutValid = false;
    return added;
}

GWCDeepIterator GWCPropertyListWnd::AddCategory(int id, const CString& name, int flag) {
    auto* item = new GWCCategoryItem(id, name, flag);
    item->SetOwner(m_ctrl);
    if (m_hWnd)
        Invalidate();
    return AppendItem(m_items->GetEnd(), item);
}

GWCDeepIterator GWCPropertyListWnd::AddSubCategory(const GWCDeepIterator& parent, int id, const CString& name,
                                                   int flag) {
    auto* item = new GWCSubCategoryItem(id, name, flag);
    item->SetOwner(m_ctrl);
    GWCDeepIterator added = AppendItem(parent, item);
    // The ancestors are known only once the item is in the list, so its state can be adapted only
    // after AppendItem.
    if (HasDisabledAncestor(added))
        item->SetEnabled(added, false, false, true);
    UpdateScrollBars();
    return added;
}

GWCDeepIterator GWCPropertyListWnd::AddProperty(const GWCDeepIterator& parent, int id, const CString& name, int typeId,
                                                void* bound, const char* description) {
    auto* item = new GWCPropertyItem(id);
    // Values are made by the control. Without one the item has no value, which is why the value is
    // tested again below.
    if (m_ctrl)
        item->SetValue(m_ctrl->CreateValue(id, typeId, bound));
    item->SetName(name);
    item->SetDescription(description);
    item->SetOwner(m_ctrl);
    GWCDeepIterator added = AppendItem(parent, item);
    // A bound variable already holds data, so its text is passed on to the related rows at once.
    if (bound && !IsCategory(added))
        UpdateItem(added);
    // The value can be told its row only now, since the iterator comes into being with the
    // insertion.
    if (item->GetValue())
        item->GetValue()->SetRow(added);
    if (HasDisabledAncestor(added))
        item->SetEnabled(added, false, false, true);
    UpdateScrollBars();
    return added;
}

void GWCPropertyListWnd::DeleteAllItems() {
    SettleNameColumn();
    m_layoutValid = false;
    // The editor commits (its focus leaves) while its row still exists.
    HideInPlaceWnd();
    // The editors belong to the feels and outlive the rows. Each existing one is told that its row
    // is going while the row is still there.
    if (m_ctrl && m_hWnd)
        for (const auto& entry : m_ctrl->GetFeels())
            if (CWnd* editor = entry.second->GetInPlaceWnd(); editor && editor->GetSafeHwnd())
                editor->SendMessage(WM_GWCSELECTEDITEMDELETED, 0, 0);
    // These entries point into the lists, so they go before the lists are emptied. The top row and
    // the selection are then set to the end, so that nothing refers to a removed row.
    m_multiSelection.clear();
    m_flatItems.Clear();
    m_treeItems.Clear();
    m_topRow = m_items->GetVisibleEnd();
    m_selection = m_items->GetVisibleEnd();
    m_topLine = 1;
    if (m_hWnd) {
        Invalidate();
        if (GetStyle() & WS_VSCROLL) {
            SetScrollPos(SB_VERT, 0, TRUE);
            UpdateScrollBars();
        }
    }
}

// Searches only the list of the current view, so the same id gives a different iterator after
// SetViewMode. In the flat views categories are not found.
GWCDeepIterator GWCPropertyListWnd::FindItem(int id) { return m_items->FindItem(id); }

GWCVisibleDeepIterator GWCPropertyListWnd::GetLastItem() {
    GWCVisibleDeepIterator it = m_items->GetVisibleEnd();
    --it;
    return it;
}

// The tree is kept in all views, while the flat list is built anew from the same items. An
// iterator of one list is useless in the other, so the selection is carried over by its id.
void GWCPropertyListWnd::SetViewMode(int mode) {
    SettleNameColumn();
    if (mode == m_viewMode)
        return;
    HideInPlaceWnd();
    // Members of the multiple selection may point into the flat list about to be rebuilt.
    ClearMultiSelection();
    if (mode == GWC_VIEW_CATEGORIZED) {
        m_layoutValid = false;
        const int id = m_selection.IsEnd() ? 0 : m_selection.GetItem()->GetId();
        const bool had = !m_selection.IsEnd();
        m_viewMode = mode;
        m_items = &m_treeItems;
        m_selection = had ? GWCVisibleDeepIterator(m_treeItems.FindItem(id)) : m_treeItems.GetVisibleEnd();
        if (had)
            GWCPropertyItem::SetSelected(m_selection.GetItem(), true);
        m_topRow = m_items->Begin();
        m_topLine = 1;
        // Cleared only after m_items, the selection and the top row have moved to the tree, since
        // until then they point into this list.
        m_flatItems.Clear();
        if (m_hWnd)
            SetScrollPos(SB_VERT, 0, TRUE);
        UpdateScrollBars();
        EnsureVisible(m_selection);
    } else {
        const bool had = !m_selection.IsEnd();
        const int id = had ? m_selection.GetItem()->GetId() : 0;
        // Dropping the selection first removes its mark and its editor. The items are shared by
        // both lists, so the mark would otherwise show up in the new view.
        if (had)
            SelectItem(m_items->GetVisibleEnd());
        m_layoutValid = false;
        m_flatItems.Clear();
        m_items = &m_flatItems;
        m_viewMode = mode;
        m_topRow = m_flatItems.GetVisibleEnd();
        m_selection = m_flatItems.GetVisibleEnd();
        GWCDeepIterator currentTop = m_flatItems.GetEnd();
        bool found = false;
        for (GWCDeepIterator it = m_treeItems.GetDeepBegin(); !it.IsEnd(); ++it) {
            if (IsCategory(it))
                continue;
            GWCPropertyItem* item = it.GetItem();
            // A row without a parent, or directly under a category, becomes a top row; deeper ones
            // are hung on the latest top row. Category > A > B > C thus becomes A with the two
            // children B and C.
            const bool top = !it.HasParent() || IsCategory(it.GetParent());
            if (top)
                currentTop = m_flatItems.Insert(nullptr, item);
            else if (!currentTop.IsEnd())
                currentTop.GetNode()->AppendChild(item);
            // A category that was selected is never found, as it has no row here; the first row is
            // selected then.
            found = found || (had && item->GetId() == id);
        }
        if (mode == GWC_VIEW_FLAT_SORTED)
            m_flatItems.SortByName();
        m_topRow = m_flatItems.Begin();
        m_topLine = 1;
        if (found)
            SelectItem(GWCVisibleDeepIterator(FindItem(id)));
        else
            SelectItem(GetFirstItem());
        EnsureVisible(m_selection);
        if (m_hWnd)
            SetScrollPos(SB_VERT, 0, TRUE);
        UpdateScrollBars();
    }
    if (m_hWnd)
        Invalidate();
    if (m_ctrl)
        m_ctrl->OnViewModeChanged();
}

void GWCPropertyListWnd::SetItemExpanded(const GWCDeepIterator& row, bool expand) {
    SettleNameColumn();
    GWCPropertyItem* item = row.GetItem();
    if (!item || item->IsExpanded() == expand)
        return;
    m_layoutValid = false;
    if (!expand) {
        // Done while the branch is still open: the selection and the top row must not stay on rows
        // that are about to disappear, so both move to the row being collapsed.
        if (!m_selection.IsEnd() && IsInSubtree(m_selection, row))
            SelectItem(GWCVisibleDeepIterator(row));
        if (!m_topRow.IsEnd() && IsInSubtree(m_topRow, row)) {
            m_topRow = GWCVisibleDeepIterator(row);
            m_topLine = 1;
        }
    }
    item->SetExpanded(expand);
    if (m_ctrl)
        m_ctrl->OnItemExpanded(row, expand);
    if (m_hWnd) {
        CloseBottomGap();
        Invalidate();
    }
}

void GWCPropertyListWnd::SetItemVisible(const GWCDeepIterator& row, bool show) {
    SettleNameColumn();
    GWCPropertyItem* item = row.GetItem();
    if (!item)
        return;
    // Where the selection and the top row go, found while the row still shows.
    auto replacement = [&]() {
        // The next sibling that shows: a hidden one would send the selection on past the subtree.
        GWCDeepIterator next = row;
        next.NextSibling();
        while (!next.IsEnd() && !next.GetItem()->IsVisible())
            next.NextSibling();
        if (!next.IsEnd())
            return GWCVisibleDeepIterator(next);
        // With no later sibling showing, the row before is taken. The first row of a list then has
        // no replacement, which the empty iterator with its null list reports.
        if (row.GetNode() != row.GetList()->First()) {
            GWCVisibleDeepIterator previous(row);
            --previous;
            return previous;
        }
        return GWCVisibleDeepIterator();
    };
    if (!show) {
        ClearMultiSelection();
        const bool isSelection = m_selection == row;
        const bool isTop = m_topRow == row;
        // Found before the row is hidden, since the visible walk would no longer pass through it
        // afterwards.
        const GWCVisibleDeepIterator instead = replacement();
        item->SetVisible(false);
        m_layoutValid = false;
        if (isSelection && instead.GetList() != nullptr)
            SelectItem(instead);
        if (isTop && instead.GetList() != nullptr) {
            m_topRow = instead;
            m_topLine = 1;
        }
    } else {
        item->SetVisible(true);
        m_layoutValid = false;
    }
    if (m_hWnd) {
        CloseBottomGap();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

bool GWCPropertyListWnd::IsItemEnabled(const GWCDeepIterator& row) const {
    return row.GetItem() != nullptr && row.GetItem()->IsEnabledFlag();
}

// Looks at the ancestors only; the state of the row itself does not count.
bool GWCPropertyListWnd::HasDisabledAncestor(const GWCDeepIterator& row) const {
    for (GWCDeepIterator it = row; it.HasParent();) {
        it = it.GetParent();
        if (!it.GetItem()->IsEnabled())
            return true;
    }
    return false;
}

bool GWCPropertyListWnd::HasVisibleChildren(const GWCDeepIterator& row) const {
    return GWCPropertyItem::HasVisibleChildren(row);
}

// A row is not in its own subtree. Collapsing the selected row therefore leaves the selection as
// it is.
bool GWCPropertyListWnd::IsInSubtree(const GWCDeepIterator& row, const GWCDeepIterator& other) const {
    for (GWCDeepIterator it = row; it.HasParent();) {
        it = it.GetParent();
        if (it == other)
            return true;
    }
    return false;
}

void GWCPropertyListWnd::SetItemEnabled(const GWCDeepIterator& row, bool enabled) {
    GWCPropertyItem* item = row.GetItem();
    if (!item || item->IsEnabledFlag() == enabled)
        return;
    // Tells SetEnabled that an ancestor is disabled, so that switching the row's flag on can be
    // told apart from it really being usable.
    const bool keep = HasDisabledAncestor(row);
    if (HasVisibleChildren(row))
        SetSubtreeEnabled(row, enabled, keep, true);
    else
        item->SetEnabled(row, enabled, keep, true);
    // The editor follows the state the item really ends up with, not the one asked for: the two
    // can differ under a disabled ancestor.
    if (m_selection == row) {
        if (!item->IsEnabled() && EditorShown())
            HideInPlaceWnd();
        else if (item->IsEnabled() && !EditorShown())
            ShowInPlaceWnd(m_selection);
    }
    if (m_hWnd)
        Invalidate();
}

void GWCPropertyListWnd::SetSubtreeEnabled(const GWCDeepIterator& row, bool enabled, bool keep, bool updateBound) {
    GWCPropertyItem* item = row.GetItem();
    if (!item)
        return;
    item->SetEnabled(row, enabled, keep, updateBound);
    // Children get keep = false only if this row is now enabled and was itself passed keep =
    // false. In every other case they are treated as lying under a disabled row.
    const bool childKeep = !(item->IsEnabled() && !keep);
    GWCPropertyItemList* children = row.GetChildren();
    if (!children)
        return;
    // Moves from sibling to sibling, because the recursion handles deeper rows; a deep step would
    // visit them twice. Only the row the call started with may pass updateBound on as true.
    for (GWCDeepIterator child = children->GetDeepBegin(); !child.IsEnd(); child.NextSibling()) {
        GWCPropertyItemList* grandChildren = child.GetChildren();
        if (grandChildren && !grandChildren->IsEmpty())
            SetSubtreeEnabled(child, enabled, childKeep, false);
        else
            child.GetItem()->SetEnabled(child, enabled, childKeep, false);
    }
}

void GWCPropertyListWnd::ClearMultiSelection() {
    // A Shift range can contain the main row as well. Its mark must stay, because it remains
    // selected after the list is cleared.
    for (const GWCDeepIterator& member : m_multiSelection)
        if (member != m_selection)
            GWCPropertyItem::SetSelected(member.GetItem(), false);
    m_multiSelection.clear();
}

// Neither asks the control nor looks for duplicates. The keyboard and mouse code calls
// OnSelectionChanging before it comes here.
void GWCPropertyListWnd::AddToMultiSelection(const GWCDeepIterator& row) {
    GWCPropertyItem::SetSelected(row.GetItem(), true);
    m_multiSelection.push_back(row);
}

void GWCPropertyListWnd::RemoveFromMultiSelection(const GWCDeepIterator& row) {
    auto it = std::find(m_multiSelection.begin(), m_multiSelection.end(), row);
    if (it == m_multiSelection.end())
        return;
    GWCPropertyItem::SetSelected(row.GetItem(), false);
    m_multiSelection.erase(it);
}

void GWCPropertyListWnd::SelectItem(const GWCVisibleDeepIterator& row) {
    bool changed = false;
    // If other members were cleared, the call goes on even for the row already selected, so that
    // the control hears of the change.
    if (!m_keepMultiSelection && !m_multiSelection.empty()) {
        ClearMultiSelection();
        changed = true;
    }
    if (row == m_selection && !changed)
        return;
    if (!row.IsEnd()) {
        GWCPropertyItem::SetSelected(m_selection.GetItem(), false);
        // Set before the editor is shown, because OnInPlaceShow passes m_selection on to the
        // control.
        m_selection = row;
        if (m_hWnd) {
            CRect client;
            GetClientRect(&client);
            const CRect rect = GetItemRect(row);
            // An editor is created only for a row that is at least partly in view. Callers that
            // change the scroll position therefore do so before selecting.
            if (rect.top != -1 && rect.bottom > client.top && rect.top < client.bottom)
                ShowInPlaceWnd(row);
        }
        GWCPropertyItem::SetSelected(row.GetItem(), true);
    } else {
        if (m_hWnd && EditorShown())
            HideInPlaceWnd();
        GWCPropertyItem::SetSelected(m_selection.GetItem(), false);
        m_selection = row;
    }
    if (m_ctrl)
        m_ctrl->OnSelectionChanged(m_selection);
    if (m_hWnd)
        Invalidate();
    if (m_ctrl && m_ctrl->GetSafeHwnd())
        m_ctrl->Invalidate();
}

void GWCPropertyListWnd::PropagateValue(const GWCDeepIterator& row) {
    // Setting a child's or parent's text can report a change that leads back here. The flag ends
    // that at once, so values do not chase each other round.
    if (m_propagating)
        return;
    GWCPropertyItem* item = row.GetItem();
    if (!item || !item->GetValue())
        return;
    m_propagating = true;
    GWCPropertyValue* value = item->GetValue();
    GWCPropertyItemList* children = row.GetChildren();
    if (children && !children->IsEmpty()) {
        // The text is split at the separator and handed out to the children in order. With ';' the
        // text "10; 20; 30" gives "10", "20" and "30". White space before a piece is removed,
        // white space behind it stays.
        std::string rest = value->GetText(nullptr).str();
        const char separator = value->GetSeparator();
        bool done = false;
        for (GWCDeepIterator child = children->GetDeepBegin(); !child.IsEnd() && !done; child.NextSibling()) {
            rest.erase(0, rest.find_first_not_of(" \t\r\n\v\f") == std::string::npos
                              ? rest.size()
                              : rest.find_first_not_of(" \t\r\n\v\f"));
            GWCPropertyValue* childValue = child.GetItem()->GetValue();
            const size_t at = rest.find(separator);
            // The last piece ends the loop, so children beyond it keep their text. A child without
            // a value still uses up its piece, which keeps the others in step.
            if (at == std::string::npos) {
                if (childValue)
                    childValue->SetValueText(CString(rest));
                done = true;
            } else {
                if (childValue)
                    childValue->SetValueText(CString(rest.substr(0, at)));
                rest = rest.substr(at + 1);
            }
        }
        item->ComposeFromChildren(row);
    }
    // After the children only the direct parent is composed anew, and a category is left out
    // because it groups rows rather than holding their combined value.
    if (row.HasParent() && !IsCategory(row.GetParent()))
        row.GetParent().GetItem()->ComposeFromChildren(row.GetParent());
    m_propagating = false;
}

// The values are passed on even before a window exists, as AddProperty needs it. Only the
// repainting and the refresh of a shown editor depend on the window.
void GWCPropertyListWnd::UpdateItem(const GWCDeepIterator& row) {
    PropagateValue(row);
    if (!m_hWnd)
        return;
    Invalidate();
    if (EditorShown()) {
        m_inPlaceWnd->Invalidate();
        m_inPlaceWnd->SendMessage(WM_GWCINPLACE_UPDATEVALUE, 0, 0);
    }
}

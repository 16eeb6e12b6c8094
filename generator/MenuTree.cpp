#include "generator/MenuTree.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "document/ElementTree.h"
#include "generator/Utils.h"

// ---- TreeDescription ------------------------------------------------------

TreeDescription::TreeDescription() = default;

TreeDescription::TreeDescription(const CString& link, int depth, const CString& secondLink,
                                 const CString& textPrefix, const CString& text,
                                 const CString& icon, const CString& textSuffix,
                                 const CString& frame)
    : FileDescription(depth, 0, link, secondLink, text, textPrefix, textSuffix, icon, frame) {}

TreeDescription::~TreeDescription() {
    // Deletes the whole subtree without recursion: each folder's children are
    // taken out before it is deleted, so its own destructor has nothing to do.
    std::vector<TreeDescription*> pending;
    auto takeChildren = [&pending](TreeDescription& folder) {
        for (POSITION pos = folder.children.GetHeadPosition(); pos != nullptr;)
            pending.push_back(folder.children.GetNext(pos));
        folder.children.RemoveAll();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        TreeDescription* folder = pending.back();
        pending.pop_back();
        takeChildren(*folder);
        delete folder;
    }
    items.RemoveAll();
}

TreeDescription* TreeDescription::AddChild(int depth, int index, const CString& link,
                                           const CString& secondLink, const CString& text,
                                           const CString& textPrefix, const CString& textSuffix,
                                           const CString& icon, const CString& frame) {
    auto* child = new TreeDescription(link, depth, secondLink, textPrefix, text, icon, textSuffix,
                                      frame);
    child->index = index;
    child->parent = this;
    children.AddTail(child);
    return child;
}

TreeDescription::ChildIterator::ChildIterator(const TreeDescription& folder)
    : folder_(&folder),
      folderPos_(folder.children.GetHeadPosition()),
      itemPos_(folder.items.GetHeadPosition()) {}

FileDescription* TreeDescription::ChildIterator::Next(bool& isFolder, bool peek) {
    TreeDescription* nextFolder = folderPos_ ? folder_->children.GetAt(folderPos_) : nullptr;
    const FileDescription* nextItem = itemPos_ ? &folder_->items.GetAt(itemPos_) : nullptr;
    if (nextFolder == nullptr && nextItem == nullptr) {
        isFolder = false;
        return nullptr;
    }
    isFolder = nextItem == nullptr || (nextFolder != nullptr && nextFolder->index <= nextItem->index);
    if (isFolder) {
        if (!peek) folder_->children.GetNext(folderPos_);
        return nextFolder;
    }
    if (!peek) folder_->items.GetNext(itemPos_);
    // The iterator hands out entries for the writers to fill in, as the lists do.
    return const_cast<FileDescription*>(nextItem);
}

// ---- Building -------------------------------------------------------------

namespace {

CString Property(const CItemData& data, const char* name) {
    CString value;
    ElementTree::GetItemProperty(data, name, value);
    return value;
}

void SetProperties(FileDescription& entry, const CItemData& data) {
    entry.LeftIcon = Property(data, "LeftIcon");
    entry.RightIcon = Property(data, "RightIcon");
    entry.TextColor = Property(data, "TextColor");
    entry.BgColor = Property(data, "BgColor");
    entry.PopupBgColor = Property(data, "PopupBgColor");
    entry.PopupWidth = Property(data, "PopupWidth");
    entry.StatusText = Property(data, "StatusText");
    entry.TextStyle = Property(data, "TextStyle");
}

}  // namespace

bool BuildTreeDescription(const CElementDict& elements, int elementId, int depth,
                          TreeDescription& parent) {
    // A work list instead of recursion: the tree may be as deep as the readers
    // allow. Each element is expanded once, so a damaged dictionary that lists
    // an element twice cannot make the walk endless.
    std::vector<std::tuple<int, int, TreeDescription*>> pending{{elementId, depth, &parent}};
    std::set<int> expanded;
    while (!pending.empty()) {
        auto [id, level, folder] = pending.back();
        pending.pop_back();
        const CElementInfo* element = nullptr;
        if (!expanded.insert(id).second || !ElementTree::GetElement(id, elements, element)) continue;

        std::vector<std::tuple<int, int, TreeDescription*>> subfolders;
        int index = 0;
        for (POSITION pos = element->children.GetHeadPosition(); pos != nullptr;) {
            int childId = element->children.GetNext(pos);
            const CElementInfo* child = nullptr;
            if (!ElementTree::GetElement(childId, elements, child) || child->data.text.IsEmpty())
                continue;
            CString link = Property(child->data, "URL");
            CString frame = Property(child->data, "Frame");
            CString text = child->data.text;
            if (level > 0) {
                EscapeAttribute(link);
                EscapeAttribute(text);
            }
            if (ElementTree::HasItems(child->children, elements)) {
                TreeDescription* sub = folder->AddChild(level, index, link, link, text, CString(),
                                                        CString(), CString(), frame);
                SetProperties(*sub, child->data);
                sub->parent = folder;
                subfolders.emplace_back(childId, level + 1, sub);
            } else {
                FileDescription item(level, index, link, link, text, CString(), CString(),
                                     CString(), frame);
                SetProperties(item, child->data);
                item.parent = folder;
                folder->items.AddTail(item);
            }
            ++index;
        }
        // Reversed, so the first folder's subtree is built first.
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
    return true;
}

// ---- Walks ----------------------------------------------------------------

int GetTreeDepth(const TreeDescription& folder, int level) {
    int deepest = level;
    std::vector<std::pair<const TreeDescription*, int>> pending{{&folder, level}};
    while (!pending.empty()) {
        auto [current, currentLevel] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, currentLevel);
        for (POSITION pos = current->children.GetHeadPosition(); pos != nullptr;)
            pending.emplace_back(current->children.GetNext(pos), currentLevel + 1);
    }
    return deepest;
}

bool HasLeftIcons(const TreeDescription* folder) {
    if (folder == nullptr) return false;
    std::vector<const TreeDescription*> pending{folder};
    while (!pending.empty()) {
        const TreeDescription* current = pending.back();
        pending.pop_back();
        TreeDescription::ChildIterator children(*current);
        bool isFolder = false;
        while (FileDescription* child = children.Next(isFolder)) {
            if (!child->LeftIcon.IsEmpty()) return true;
            if (isFolder) pending.push_back(static_cast<const TreeDescription*>(child));
        }
    }
    return false;
}

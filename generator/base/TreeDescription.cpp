/*
 * Builds, walks and destroys the folder tree of a menu. A folder owns its sub-folders through raw
 * pointers and keeps its items in a second list; ChildIterator merges the two into one sequence
 * ordered by index. Destruction and both tree searches use an explicit stack, so a deeply nested
 * menu cannot exhaust the call stack.
 */
#include "generator/base/TreeDescription.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // Moves ownership of the sub-folders to the pending stack. RemoveAll then drops only the
    // pointers, not the folders themselves.
    auto takeChildren = [&pending](TreeDescription& folder) {
        for (POSITION pos = folder.children.GetHeadPosition(); pos != nullptr;)
            pending.push_back(folder.children.GetNext(pos));
        folder.children.RemoveAll();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        TreeDescription* folder = pending.back();
        pending.pop_back();
        // Must come before the delete: otherwise the folder's destructor would delete its
        // sub-folders itself, nesting one destructor call per level.
        takeChildren(*folder);
        delete folder;
    }
    items.RemoveAll();
}

TreeDescription* TreeDescription::AddChild(int depth, int index, const CString& link,
                                           const CString& secondLink, const CString& text,
                                           const CString& textPrefix, const CString& textSuffix,
                                           const CString& icon, const CString& frame) {
    // The new folder belongs to this one and is deleted with it, so callers must not delete the
    // returned pointer.
    auto* child = new TreeDescription(link, depth, secondLink, textPrefix, text, icon, textSuffix,
                                      frame);
    // The constructor passes index 0 to its base, so the real position is set here; ChildIterator
    // orders by it.
    child->index = index;
    child->parent = this;
    children.AddTail(child);
    return child;
}

// Holds positions into the folder's own lists, so the folder must outlive the iterator, and
// entries still to be visited must not be removed meanwhile.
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
    // Compares only the two heads, so both lists must already ascend by index. Folders at 1 and 3
    // with items at 0, 1 and 2 come out as item 0, folder 1, item 1, item 2, folder 3: on a tie
    // the folder goes first.
    isFolder = nextItem == nullptr || (nextFolder != nullptr && nextFolder->index <= nextItem->index);
    if (isFolder) {
        // Peeking leaves the position alone, so the next call returns the same entry.
        if (!peek) folder_->children.GetNext(folderPos_);
        return nextFolder;
    }
    if (!peek) folder_->items.GetNext(itemPos_);
    // The iterator hands out entries for the writers to fill in, as the lists do.
    return const_cast<FileDescription*>(nextItem);
}

// Items do not add depth: a folder without sub-folders answers the level passed in, and a chain of
// two below it answers level + 2.
int GetTreeDepth(const TreeDescription& folder, int level) {
    int deepest = level;
    std::vector<std::pair<const TreeDescription*, int>> pending{{&folder, level}};
    while (!pending.empty()) {
        // Taken by value, because pop_back destroys the stack element.
        auto [current, currentLevel] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, currentLevel);
        for (POSITION pos = current->children.GetHeadPosition(); pos != nullptr;)
            pending.emplace_back(current->children.GetNext(pos), currentLevel + 1);
    }
    return deepest;
}

// Checks items and sub-folders at every depth, but not the icon of the starting folder itself.
bool HasLeftIcons(const TreeDescription* folder) {
    if (folder == nullptr) return false;
    std::vector<const TreeDescription*> pending{folder};
    while (!pending.empty()) {
        const TreeDescription* current = pending.back();
        pending.pop_back();
        TreeDescription::ChildIterator children(*current);
        bool isFolder = false;
        while (FileDescription* child = children.Next(isFolder)) {
            if (!child->LeftIcon().IsEmpty()) return true;
            // The cast relies on isFolder, which Next has just set for this very child.
            if (isFolder) pending.push_back(static_cast<const TreeDescription*>(child));
        }
    }
    return false;
}

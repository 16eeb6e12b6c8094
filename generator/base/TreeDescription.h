#pragma once
// The writers' menu tree: folders (TreeDescription) holding their child folders
// and their items (FileDescription).
#include "generator/base/FileDescription.h"
#include "platform/mfc/CList.h"

class TreeDescription : public FileDescription {
public:
    using FolderList = CList<TreeDescription*, TreeDescription*>;
    using ItemList = CList<FileDescription, const FileDescription&>;

    // Visits a folder's children in child order: the folder and item lists
    // merged by index, a folder first when the indexes are equal.
    class ChildIterator {
    public:
        explicit ChildIterator(const TreeDescription& folder);
        // The next child, or null at the end; isFolder tells which list it is
        // from. With peek the iterator stays where it is.
        FileDescription* Next(bool& isFolder, bool peek = false);

    private:
        const TreeDescription* folder_;
        POSITION folderPos_;
        POSITION itemPos_;
    };

    // The default entry values and two empty lists.
    TreeDescription();
    // The entry with these values, index 0 and the defaults for the rest.
    TreeDescription(const CString& link, int depth, const CString& secondLink,
                    const CString& textPrefix, const CString& text, const CString& icon,
                    const CString& textSuffix, const CString& frame);
    // Deletes every child folder with its own children.
    ~TreeDescription() override;
    TreeDescription(const TreeDescription&) = delete;
    TreeDescription& operator=(const TreeDescription&) = delete;

    // A new child folder with these values, owned by and appended to this folder.
    TreeDescription* AddChild(int depth, int index, const CString& link, const CString& secondLink,
                              const CString& text, const CString& textPrefix,
                              const CString& textSuffix, const CString& icon,
                              const CString& frame);

    FolderList children{10};  // owned
    ItemList items{10};
};

// level for a folder without child folders, else the deepest child folder's
// GetTreeDepth(child, level + 1).
int GetTreeDepth(const TreeDescription& folder, int level);

// Whether any entry below the folder has a LeftIcon; false for no folder.
bool HasLeftIcons(const TreeDescription* folder);

// Splitting and joining paths.
#include "generator/base/Utils.h"

#include <algorithm>

namespace {

// Paths are handled purely as text, without asking the file system, and the index GetFolderPart
// reports can be passed to GetFileNamePart to save a second search.
bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// ReverseFind gives -1 for a missing character, so the larger index is the last separator of
// either kind: 3 for "a\b/c".
int LastSeparator(const CString& path) {
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
}

}  // namespace

CString JoinPath(const CString& folder, const CString& name, bool /*useSlash*/) {
    if (folder.IsEmpty())
        return name;
    bool folderEnds = IsSeparator(folder[folder.GetLength() - 1]);
    bool nameStarts = !name.IsEmpty() && IsSeparator(name[0]);
    // "a/" and "/b" give "a/b", not "a//b".
    if (folderEnds && nameStarts)
        return folder + name.Mid(1);
    if (folderEnds || nameStarts)
        return folder + name;
    return folder + "/" + name;
}

CString GetFolderPart(const CString& path, int* separatorIndex) {
    int index = LastSeparator(path);
    if (separatorIndex)
        *separatorIndex = index;
    // "/a" also gives an empty folder, but with index 0 instead of -1.
    return index < 0 ? CString() : path.Left(index);
}

CString GetFileNamePart(const CString& path, int separatorIndex) {
    int index = separatorIndex >= 0 ? separatorIndex : LastSeparator(path);
    if (index < 0)
        return path;
    return path.Mid(index + 1);
}

CString GetExtensionPart(const CString& path) {
    int dot = path.ReverseFind('.');
    return dot < 0 ? CString() : path.Mid(dot + 1);
}

// Only the last dot counts: "a.tar.gz" becomes "a.tar".
CString RemoveExtension(const CString& path) {
    int dot = path.ReverseFind('.');
    return dot < 0 ? path : path.Left(dot);
}

bool IsBareFileName(const CString& name) {
    return !name.IsEmpty() && name.FindOneOf("/\\:") < 0 && name != "." && name != "..";
}

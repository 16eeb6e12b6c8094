// Wildcard matching, file search and deletion by mask.
#include "generator/base/Utils.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "generator/base/UtilsSystemPath.h"
#include "platform/base/SystemPath.h"

namespace {

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }
unsigned char Upper(char ch) {
    return static_cast<unsigned char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
}

bool Match(const char* name, const char* nameEnd, const char* mask, const char* maskEnd) {
    for (;;) {
        if (name == nameEnd && mask == maskEnd)
            return true;
        if (mask == maskEnd)
            return false;
        if (*mask == '*') {
            for (const char* tail = name;; ++tail) {
                if (Match(tail, nameEnd, mask + 1, maskEnd))
                    return true;
                if (tail == nameEnd)
                    return false;
            }
        }
        if (name == nameEnd) {
            if (*mask != '?')
                return false;
            ++mask;  // "?" matches nothing at the name's end
            continue;
        }
        if (*mask != '?' && Lower(*mask) != Lower(*name))
            return false;
        ++name;
        ++mask;
    }
}

struct Entry {
    std::string name;
    std::string folded;  // the name with its letters in upper case, the sort key
    bool isFolder;   // a real folder, not a link to one
    bool isFile;     // anything else that is not a folder, links included
    bool readOnly;   // no write permission for the owner: kept by deletion
};

// Sorted as the names compare with letters folded to upper case, the order in
// which the original file system lists a folder; names equal but for case
// follow in byte order so the order is always the same.
bool NameOrder(const Entry& a, const Entry& b) {
    if (a.folded != b.folded)
        return a.folded < b.folded;
    return a.name < b.name;
}

std::string Folded(const std::string& name) {
    std::string folded(name.size(), '\0');
    std::transform(name.begin(), name.end(), folded.begin(), [](char ch) { return static_cast<char>(Upper(ch)); });
    return folded;
}

// With `permissions` false the entries' readOnly is left false: a search needs
// no more than the folder's own list tells of plain files and folders.
std::vector<Entry> ListFolder(const CString& folder, bool permissions) {
    std::vector<Entry> entries;
    DIR* dir = ::opendir(SystemPath(folder).c_str());
    if (dir == nullptr)
        return entries;
    while (dirent* item = ::readdir(dir)) {
        // A name the code page cannot hold could not be named again: skipped.
        std::string name;
        if (!platform::TryFromSystemPath(item->d_name, name) || name == "." || name == "..")
            continue;
        if (item->d_type == DT_DIR || (item->d_type == DT_REG && !permissions)) {
            const bool isFolder = item->d_type == DT_DIR;
            entries.push_back({name, Folded(name), isFolder, !isFolder, false});
            continue;
        }
        struct stat st;
        CString path = JoinPath(folder, CString(name));
        if (::lstat(SystemPath(path).c_str(), &st) != 0)
            continue;
        bool isFolder = S_ISDIR(st.st_mode);
        bool isFile = !isFolder;
        bool readOnly = !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
        // A link to a folder is neither searched nor listed as a file.
        struct stat target;
        if (S_ISLNK(st.st_mode) && ::stat(SystemPath(path).c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            isFile = false;
        entries.push_back({name, Folded(name), isFolder, isFile, readOnly});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), NameOrder);
    return entries;
}

bool Enterable(const Entry& entry) { return entry.isFolder && entry.name[0] != '.'; }

}  // namespace

bool MatchWildcard(const CString& name, const CString& mask) {
    const char* n = name.GetString();
    const char* m = mask.GetString();
    int maskLength = mask.GetLength();
    if (maskLength >= 2 && m[maskLength - 2] == '.' && (m[maskLength - 1] == '*' || m[maskLength - 1] == '?') &&
        Match(n, n + name.GetLength(), m, m + maskLength - 2))
        return true;
    return Match(n, n + name.GetLength(), m, m + maskLength);
}

void FindFiles(const CString& folder, const CString& mask, StrList& files, bool recursive) {
    for (const Entry& entry : ListFolder(folder, false)) {
        // Most entries match no mask: their paths are never made.
        if (Enterable(entry)) {
            if (recursive)
                FindFiles(JoinPath(folder, CString(entry.name)), mask, files, recursive);
        } else if (entry.isFile && MatchWildcard(CString(entry.name), mask)) {
            files.AddTail(JoinPath(folder, CString(entry.name)));
        }
    }
}

void DeleteFilesInFolder(const CString& folder, const CString& mask, bool recursive) {
    if (folder.IsEmpty())
        return;
    std::vector<Entry> entries = ListFolder(folder, true);
    for (const Entry& entry : entries) {
        if (!entry.isFolder && !entry.readOnly && MatchWildcard(CString(entry.name), mask))
            ::unlink(SystemPath(JoinPath(folder, CString(entry.name))).c_str());
    }
    if (!recursive)
        return;
    for (const Entry& entry : entries) {
        if (!Enterable(entry))
            continue;
        CString path = JoinPath(folder, CString(entry.name));
        DeleteFilesInFolder(path, mask, recursive);
        ::rmdir(SystemPath(path).c_str());  // stays when something is left in it
    }
}

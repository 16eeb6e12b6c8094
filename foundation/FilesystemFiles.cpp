// Whole files, relative paths, copies and removals.
#include "foundation/Filesystem.h"

#include "foundation/Quote.h"
#include "platform/base/LastError.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/SystemPath.h"
#include "platform/base/TextMode.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Utils {
namespace Filesystem {
namespace {

namespace fs = std::filesystem;

// Appends to bytes, so callers pass an empty string. On failure it returns false with errno
// telling why, and bytes may hold what was read until then.
bool ReadBytes(const std::string& systemPath, std::string& bytes) {
    int fd = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // close() can overwrite errno, and CopyFileBytes reports the value left by the read.
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// A leading separator gives an empty first part: "/a/b" becomes "", "a", "b". One trailing
// separator is ignored, so "a/b/" equals "a/b".
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char ch : path) {
        if (ch == '/' || ch == '\\')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    if (parts.back().empty()) parts.pop_back();
    return parts;
}


// A failed step of a copy or removal, with the system's text for it.
struct StepFailure {
    int error;
};

void Check(const std::error_code& error) {
    if (error) throw StepFailure{error.value()};
}

void CopyFileBytes(const fs::path& from, const fs::path& to) {
    std::string bytes;
    if (!ReadBytes(from.string(), bytes)) throw StepFailure{errno};
    if (!platform::SafeWriteFile(to.string(), bytes)) throw StepFailure{errno};
}

// Here `to` is the full path of the copy, not the folder that receives it. Folders are walked
// recursively, and entries that exist only in the target are left alone.
void CopyInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_directory(from, error)) {
        // is_directory is also false when the query fails, so the error is checked before the path
        // is taken for a file.
        Check(error);
        CopyFileBytes(from, to);
        return;
    }
    if (!fs::is_directory(to, error)) {
        fs::create_directory(to, error);
        Check(error);
    }
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
        CopyInto(it->path(), to / it->path().filename());
    // A failed step ends the loop just as the last entry does; this check tells the two apart.
    Check(error);
}

// GetLastErrorMessage reads the thread's last error, so the number is stored there first.
std::string ErrorText(int error) {
    platform::SetLastError(error);
    return GetLastErrorMessage();
}

}  // namespace

std::string ReadFile(const std::string& path, FileMode mode) {
    std::string bytes;
    if (!ReadBytes(platform::ToSystemPath(path), bytes))
        throw Exception(FormatMessage("unable to open \"%1%\" file for reading", path));
    return mode == Text ? platform::FromTextMode(bytes) : bytes;
}

void WriteFile(const std::string& path, const std::string& text, FileMode mode) {
    if (!platform::SafeWriteFile(platform::ToSystemPath(path), mode == Text ? platform::ToTextMode(text) : text))
        throw Exception(FormatMessage("unable to open \"%1%\" file for writing", path));
}

// For base "a/b/c" and target "a/d" one part is common, so two ".." and the rest give "../../d".
std::string GetRelativePath(const std::string& base, const std::string& target) {
    if (base.empty()) throw Exception("empty base path");
    if (target.empty()) throw Exception("empty target path");
    std::vector<std::string> from = SplitPath(base), to = SplitPath(target);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    // Paths that start with a slash share at least their empty first part; "C:/x" and "D:/x" share
    // nothing and end here.
    if (common == 0) throw Exception("paths don't have a common root");
    std::string relative;
    auto add = [&relative](const std::string& part) { relative += (relative.empty() ? "" : "/") + part; };
    for (std::size_t i = common; i < from.size(); ++i) add("..");
    for (std::size_t i = common; i < to.size(); ++i) add(to[i]);
    return relative;
}

void Copy(const std::string& source, const std::string& target) {
    fs::path from = platform::ToSystemPath(source);
    const fs::path into = platform::ToSystemPath(target);
    if (!from.has_filename()) from = from.parent_path();  // "folder/" copies the folder itself
    std::error_code error;
    // Found out before the try block because the message in the handler needs it.
    const bool folder = fs::is_directory(from, error);
    try {
        // exists() reports a plainly missing path without an error code, so ENOENT is filled in
        // for the message.
        if (!fs::exists(from, error)) throw StepFailure{error ? error.value() : ENOENT};
        fs::create_directories(into, error);
        Check(error);
        CopyInto(from, into / from.filename());
    } catch (const StepFailure& failure) {
        throw Exception(FormatMessage("Unable to copy %1% %2% to %3%. %4%", Quote(ToGenericPath(source)),
                                      folder ? "directory" : "file", Quote(ToGenericPath(target)), ErrorText(failure.error)));
    }
}

void Remove(const std::string& path) {
    const fs::path where = platform::ToSystemPath(path);
    std::error_code error;
    // Looks at a symbolic link itself, not its target, so a dangling link still counts as existing
    // and is deleted.
    fs::file_status status = fs::symlink_status(where, error);
    if (!fs::exists(status)) return;
    fs::remove_all(where, error);
    if (error)
        throw Exception(FormatMessage("Unable to delete %1% %2%. %3%", Quote(ToGenericPath(path)),
                                      fs::is_directory(status) ? "directory" : "file", ErrorText(error.value())));
}

}  // namespace Filesystem
}  // namespace Utils

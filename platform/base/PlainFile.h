#pragma once
// Files the programs read must be plain files (after symlinks): a device such
// as /dev/zero never ends and a pipe blocks until someone writes to it.
// Paths are in the system's form (see SystemPath.h).
#include <string>

namespace platform {

// Opens `path` read-only (close-on-exec) when it is a plain file. Answers the
// descriptor, or -1 with errno and the thread's last error set: EISDIR for a
// folder, EINVAL for any other kind of file. Opening never blocks on a pipe.
int OpenPlainFile(const std::string& path);

// 0 when `path` is a plain file, ENOENT when nothing is there, otherwise the
// errno OpenPlainFile answers (EISDIR, EINVAL, EACCES, ...).
int PlainFileError(const std::string& path);

}  // namespace platform

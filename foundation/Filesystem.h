#pragma once
#include "foundation/Exception.h"

#include <string>

namespace Utils {
namespace Filesystem {

LINTARO_EXCEPTION("Filesystem");

// The user's own temporary folder (created 0700 on first use), ending in "/".
// Every temporary file and folder of the system lives inside it.
std::string GetTempFolder();

// A special folder by its CSIDL number (35: the common application-data folder).
// Empty when there is no such folder: callers must check before building a path on it.
std::string GetSpecialFolder(int folderId);

// The generic form of a path: every "\" becomes "/".
std::string ToGenericPath(std::string path);

// How ReadFile and WriteFile treat line ends: as they are, or in the text mode
// of files shared with Windows programs (CR LF on disk, LF in memory).
enum FileMode { Binary = 0, Text = 1 };

// The whole file. Fails with "unable to open \"<path>\" file for reading".
std::string ReadFile(const std::string& path, FileMode mode);
// Replaces the file's content in one step (a new file beside it, renamed over
// it), so a failure leaves the old file whole. Fails with
// "unable to open \"<path>\" file for writing".
void WriteFile(const std::string& path, const std::string& text, FileMode mode);

// The path of `target` relative to the folder `base`, with "/" between its
// parts: ".." for each part of the base beyond the common start, then the rest
// of the target; empty for the same folder. Both split at "/" and "\", names
// compared exactly (letter case counts).
std::string GetRelativePath(const std::string& base, const std::string& target);

// Copies a file, or a folder with everything in it, into the folder `target`,
// which is created when missing; what is there already is merged with: files of
// the same name replaced, others kept. Each file is written beside its target
// and renamed over it, so no half-written file is left.
void Copy(const std::string& source, const std::string& target);
// Deletes a file, or a folder with everything in it; nothing when the path does
// not exist.
void Remove(const std::string& path);

}  // namespace Filesystem
}  // namespace Utils

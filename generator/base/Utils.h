#pragma once
// Free helpers shared by the generator, the document formats and the editor:
// paths, the program's folders, temporary folders and files, text files, quiet
// mode and message boxes, the message pump, wildcards, links and string lists.
// Everything runs on the user-interface thread, except that a preview may run
// on a worker: the generator's process-wide state is guarded by
// LockGeneratorState().
//
// Paths: both "\" and "/" count as separators when splitting (a "\" read from a
// file is a separator); joining always inserts "/". Path texts are passed to the
// file system as they are, as CFile does.
#include <cstdint>
#include <mutex>

#include "foundation/StrList.h"
#include "platform/mfc/CString.h"
#include "platform/win32/Types.h"

// ---- Paths

// Empty folder: the name alone. A separator at the folder's end and at the
// name's start: one is dropped. Otherwise "/" is put between them when neither
// has one. `useSlash` is kept for callers; both spellings join with "/".
CString JoinPath(const CString& folder, const CString& name, bool useSlash = false);
// The text before the last separator, empty when there is none; its index (-1
// when none) goes to *separatorIndex.
CString GetFolderPart(const CString& path, int* separatorIndex = nullptr);
// The text after the separator at `separatorIndex`, or after the last separator
// when the index is -1; the whole path when it has none.
CString GetFileNamePart(const CString& path, int separatorIndex = -1);
// The text after the last "."; empty when there is none or it ends the text.
CString GetExtensionPart(const CString& path);
// The text before the last "."; the whole text when there is none.
CString RemoveExtension(const CString& path);
// A name without any folder part: not empty, not "." or "..", and without "/",
// "\\" or ":" (a drive, or a stream on the system the files come from). A name
// read from a file becomes part of a path only when it is one.
bool IsBareFileName(const CString& name);

// ---- Folders and temporary files

// The folder of the running program.
CString GetAppFolder();
// The override when one is set, else "schemes" / "graphics" in the program folder.
CString GetSchemesFolder();
CString GetGraphicsFolder();
void SetSchemesFolderOverride(const CString& folder);
void SetGraphicsFolderOverride(const CString& folder);

// The user's own temporary root (Utils::Filesystem::GetTempFolder, ending in
// "/"); throws Utils::Filesystem::Exception when there is none.
CString GetSystemTempFolder();
// "<temp root>/Lintaro Studio/<number>", made for this run on the first call
// (a new folder, never one that already existed) and the same text afterwards;
// the first call removes the session folders of runs that are gone.
// Throws Utils::Filesystem::Exception when no folder can be made.
CString GetSessionTempFolder();
// The work subfolder of the session folder, created when missing.
CString GetWorkFolder();
// A new folder "<base>/QBTemp/~QBUP<number>" that did not exist before; throws
// Utils::Filesystem::Exception when none can be made. The first call for a base
// removes the leftovers of runs that are gone.
CString CreateUniqueTempFolder(const CString& baseFolder);
// A temporary folder stays locked by this process until released, so that a
// later run can tell its own leftovers (locked by nobody) from folders in use and
// remove them. CreateUniqueTempFolder and GetSessionTempFolder hold what they
// make; a folder made otherwise is held here. Release before removing it.
void HoldTempFolder(const CString& folder);
void ReleaseTempFolder(const CString& folder);
// Test seam: starts this thread's sequence of temporary names again.
void SeedTempNames(unsigned seed);
// A new, empty file "<temp root>/QBTemp/vlmXXXX.tmp" that did not exist before;
// throws Utils::Filesystem::Exception when none can be made. Callers delete it.
CString GetTempFilePath();
// Creates the folder and its missing parents; true when it exists afterwards or
// the path ends with a separator.
bool CreateFolderPath(const CString& path);
// Whether the path, with links and ".." resolved, names an entry below the
// folder (not the folder itself); false when either cannot be resolved.
bool IsInsideFolder(const CString& path, const CString& folder);

// The name of the work subfolder (initially "preview"); the output creator sets it.
const CString& GetWorkSubfolderName();
void SetWorkSubfolderName(const CString& name);

// ---- Files

// True when the path names an existing file or folder.
bool FileExists(const CString& path);
// Makes the file writable for its owner; false when it has no status or the
// change fails. Other permissions and the file times stay.
bool ClearReadOnly(const CString& path);
// Appends the file's text to `text` in text mode: CR LF arrives as LF, a lone CR
// stays, a Ctrl-Z ends the text. False when the file cannot be opened or read.
bool ReadTextFile(const CString& path, CString& text);
// Empties the text, then ReadTextFile.
bool ReadFileToString(const CString& path, CString& text);
// Writes the text in text mode (each LF as CR LF) as the whole file, replacing
// it in one step (SafeWrite.h); false on any file error, the old file then unchanged.
bool WriteTextFile(const char* text, const char* path);
bool WriteStringToFile(const CString& text, const CString& path);
// The same for a temporary file of this run (GetTempFilePath): written in place,
// with no flush to the disk or rename, since nothing keeps it past the run.
bool WriteTempFile(const CString& text, const CString& path);
// Copies the file's bytes, replacing the target in one step (SafeWrite.h); false
// on failure or when both name the same file.
bool CopyFileOverwrite(const CString& source, const CString& target);
// Deletes the files in the folder whose names match the mask; with `recursive`
// also in every subfolder not starting with ".", then removes the emptied
// subfolders. Failures are silent; the folder itself stays.
void DeleteFilesInFolder(const CString& folder, const CString& mask, bool recursive);
// Appends JoinPath(folder, name) of every file whose name matches the mask, in
// name order ignoring case; with `recursive` the subfolders not starting with
// "." are searched where they come in that order.
void FindFiles(const CString& folder, const CString& mask, StrList& files, bool recursive);
// Wildcard match ignoring case: "*" any run, "?" any one character (or none at
// the name's end); a mask ending in ".*" or ".?" also matches names without
// an extension.
bool MatchWildcard(const CString& name, const CString& mask);
// Local calendar parts of a time in seconds since 1970 (milliseconds 0); false,
// with `parts` untouched, when the time cannot be converted.
bool TimeToDateParts(std::int64_t time, SYSTEMTIME& parts);

// ---- Quiet mode, message boxes, message pump

// The generator's process-wide state (work subfolder, preview flag, quiet flag,
// image plug-in binding) sits behind this one recursive lock, so a preview run
// on another thread waits for the running one.
std::unique_lock<std::recursive_mutex> LockGeneratorState();
void SetQuietMode(bool quiet);
// The quiet flag, or a command-line argument that is exactly "/q" or "/g" or
// starts with "-q", "-g", "--q" or "--g".
bool IsQuietMode();
// The message box (platform/win32 MessageBox); callers test IsQuietMode first.
int ShowMessageBox(HWND owner, const CString& text, const CString& caption, UINT style);
// "Lintaro Studio".
CString GetProductCaption();
// Handles every waiting message of the thread and runs idle processing on the
// first call and every 51st call after. A quit message is posted again and ends
// the process with the stored exit code (1 when none). Does nothing when called
// from inside itself. Always true.
bool PumpMessages();

// ---- Texts, links and lists

// '"' becomes "&quot;", then '\' becomes "&#92;".
void EscapeAttribute(CString& text);
// A copy for an attribute value in either kind of quotes: '"' as "&quot;" and
// "'" as "&#39;". For folders, links and frames, which the browser then reads
// back as they were given.
CString AttributeValue(const CString& text);
// False for links starting with "/" or "\" or a scheme of an absolute link.
bool IsRelativeLink(const CString& link);
// Puts a link in the form the sitemap import compares: scheme, "www." and port
// removed; with `slashes`, "\" becomes "/".
void NormalizeUrl(CString& url, bool slashes);
// Finds the keyword from `start` on, ignoring case and skipping white space in
// the text; the indexes of its first and last matched characters go to
// matchStart and matchEnd (both 0 when not found).
bool FindNoCaseSkippingSpace(const CString& text, const CString& keyword, int start,
                             int& matchStart, int& matchEnd);
// The items separated by the separator and one blank.
CString JoinStringList(const StrList& list, char separator = ';');
// Appends the trimmed, non-empty items of the text; without a separator both
// ";" and "," separate.
void SplitStringList(StrList& list, const CString& text, char separator = 0);

// May change the UTF-16 form in place before it becomes UTF-8.
using Utf16Callback = void (*)(char16_t* buffer, int length, void* arg1, void* arg2);
// The text (length below 1: its own length) from the code page (0: the ANSI
// code page; 1200: UTF-16 bytes) in UTF-8. On any failure the text is returned
// unchanged.
CString ConvertToUtf8(const char* text, int length, unsigned codePage,
                      Utf16Callback callback = nullptr, void* arg1 = nullptr, void* arg2 = nullptr);

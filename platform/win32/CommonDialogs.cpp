/*
 * Turns the structures of the common dialogs into requests for the current answerer and writes the
 * answers back. The open and save dialogs share one path: check the structure, gather the request,
 * ask, complete the name, apply the flags and copy the result out. The thread's error code is
 * cleared at the start of each dialog call, so after FALSE it tells a refusal for a bad structure
 * or a short buffer from a plain cancel.
 */
#include "platform/win32/CommonDialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/base/CodePage.h"
#include "platform/win32/Answerer.h"

using platform::win32::CurrentAnswerer;

namespace {

thread_local DWORD lastError = 0;

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(platform::AnsiToUtf8(path).c_str(), &info) == 0;
}

// A bare name has no folder to check and passes. "/a.txt" checks "/", and "dir/a.txt" checks
// "dir".
bool FolderExists(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return true;
    struct stat info {};
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return ::stat(platform::AnsiToUtf8(folder).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

BOOL FileDialog(OPENFILENAMEA* dialog, bool save) {
    lastError = 0;
    // A smaller structure would lack fields that are read and written below; a larger one is
    // accepted.
    if (dialog == nullptr || dialog->lStructSize < sizeof(OPENFILENAMEA)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    platform::win32::FileDialogRequest request;
    request.save = save;
    request.owner = dialog->hwndOwner;
    if (dialog->lpstrTitle != nullptr)
        request.title = dialog->lpstrTitle;
    // Each pass takes one pair and steps over both NULs. "Text\0*.txt\0\0" gives the pair "Text"
    // and "*.txt", then stops at the empty text.
    for (const char* at = dialog->lpstrFilter; at != nullptr && *at != '\0';) {
        std::string description = at;
        at += description.size() + 1;
        std::string patterns = at;
        at += patterns.size() + 1;
        request.filters.emplace_back(description, patterns);
    }
    // Filters count from 1, so 0 falls back to the first.
    request.filterIndex = dialog->nFilterIndex > 0 ? static_cast<int>(dialog->nFilterIndex) : 1;
    if (dialog->lpstrInitialDir != nullptr)
        request.initialFolder = dialog->lpstrInitialDir;
    if (dialog->lpstrFile != nullptr)
        request.initialFile = dialog->lpstrFile;
    if (dialog->lpstrDefExt != nullptr)
        request.defaultExtension = dialog->lpstrDefExt;
    request.flags = dialog->Flags;

    std::string path;
    int filterIndex = request.filterIndex;
    if (!CurrentAnswerer().AnswerFileDialog(request, path, filterIndex) || path.empty())
        return FALSE;
    // A name without an extension gets the default one, as the dialog adds it.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    // The search starts at the name, so a dot in a folder does not count: "/a.b/file" with "txt"
    // becomes "/a.b/file.txt". This comes before the flag checks so that they test the final path.
    if (!request.defaultExtension.empty() && path.find('.', name) == std::string::npos)
        path += "." + request.defaultExtension;
    // The dialog never hands out what its flags forbid.
    if ((dialog->Flags & OFN_FILEMUSTEXIST) && !Exists(path))
        return FALSE;
    if ((dialog->Flags & OFN_PATHMUSTEXIST) && !FolderExists(path))
        return FALSE;
    // The buffer must hold the NUL too: a path of 10 bytes needs 11.
    if (dialog->lpstrFile == nullptr || dialog->nMaxFile < path.size() + 1) {
        lastError = FNERR_BUFFERTOOSMALL;
        if (dialog->lpstrFile != nullptr && dialog->nMaxFile >= 2) {
            // The size needed, in the first two bytes, as the dialog reports it.
            const WORD needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(dialog->lpstrFile, &needed, sizeof needed);
        }
        return FALSE;
    }
    std::memcpy(dialog->lpstrFile, path.c_str(), path.size() + 1);
    dialog->nFileOffset = static_cast<WORD>(name);
    const std::size_t dot = path.find_last_of('.');
    // For "/a/b.txt" the name starts at 3 and the extension at 5. Without a dot in the name this
    // is the path's length, the position of its NUL.
    dialog->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= name ? dot + 1 : path.size());
    dialog->nFilterIndex = static_cast<DWORD>(filterIndex);
    if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > 0) {
        const std::string title = path.substr(name);
        // Unlike the path, a title that is too long is cut rather than refused.
        const std::size_t copied = std::min<std::size_t>(title.size(), dialog->nMaxFileTitle - 1);
        std::memcpy(dialog->lpstrFileTitle, title.data(), copied);
        dialog->lpstrFileTitle[copied] = '\0';
    }
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) { return FileDialog(dialog, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) { return FileDialog(dialog, true); }

BOOL ChooseColorA(CHOOSECOLORA* dialog) {
    lastError = 0;
    if (dialog == nullptr || dialog->lStructSize < sizeof(CHOOSECOLORA)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    platform::win32::ColorDialogRequest request;
    request.owner = dialog->hwndOwner;
    request.initial = (dialog->Flags & CC_RGBINIT) ? dialog->rgbResult : 0;
    request.flags = dialog->Flags;
    COLORREF color = request.initial;
    if (!CurrentAnswerer().AnswerColorDialog(request, color))
        return FALSE;
    dialog->rgbResult = color & 0x00FFFFFF;
    return TRUE;
}

BOOL ChooseFontA(CHOOSEFONTA* dialog) {
    lastError = 0;
    if (dialog == nullptr || dialog->lStructSize < sizeof(CHOOSEFONTA) || dialog->lpLogFont == nullptr) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    platform::win32::FontDialogRequest request;
    request.owner = dialog->hwndOwner;
    if (dialog->Flags & CF_INITTOLOGFONTSTRUCT)
        request.initial = *dialog->lpLogFont;
    request.color = (dialog->Flags & CF_EFFECTS) ? dialog->rgbColors : 0;
    request.flags = dialog->Flags;
    // The answerer works on copies, so a cancel leaves the caller's font and colour as they were.
    LOGFONTA font = request.initial;
    COLORREF color = request.color;
    if (!CurrentAnswerer().AnswerFontDialog(request, font, color))
        return FALSE;
    *dialog->lpLogFont = font;
    // Tenths of a point at 96 pixels to the inch.
    const LONG pixels = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    // 720 is 72 points times ten, and adding 48 rounds to the nearest: 16 pixels give 11568 / 96 =
    // 120, which is 12 points.
    dialog->iPointSize = static_cast<INT>((pixels * 720 + 48) / 96);
    if (dialog->Flags & CF_EFFECTS)
        dialog->rgbColors = color & 0x00FFFFFF;
    return TRUE;
}

DWORD CommDlgExtendedError() { return lastError; }

#pragma once
// The one place that answers the questions the program asks its user. Product
// code never sees it: it calls MessageBox and the common dialogs (file, colour,
// font). The back end decides how an answer comes: a headless one (scripted or
// batch, platform/win32/headless) now, a display one later.
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/Types.h"
#include "platform/win32/gdi/Font.h"

namespace platform {
namespace win32 {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;     // as the program gave it, in the ANSI code page
    std::string caption;
    UINT type = 0;        // MB_* buttons, icon, default button, modality
};

// File open and save dialogs. Texts in the ANSI code page.
struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // (description, patterns)
    int filterIndex = 1;       // 1-based, as the dialog counts
    std::string initialFolder;
    std::string initialFile;
    std::string defaultExtension;
    DWORD flags = 0;           // OFN_*
};

struct ColorDialogRequest {
    HWND owner = nullptr;
    COLORREF initial = 0;
    DWORD flags = 0;  // CC_*
};

struct FontDialogRequest {
    HWND owner = nullptr;
    LOGFONTA initial{};
    COLORREF color = 0;
    DWORD flags = 0;  // CF_*
};

class Answerer {
public:
    virtual ~Answerer() = default;
    // One of the ID* answers the box's buttons allow.
    virtual int AnswerMessageBox(const MessageBoxRequest& request) = 0;
    // The chosen file (and the filter chosen with it); false: cancelled.
    virtual bool AnswerFileDialog(const FileDialogRequest& request, std::string& path, int& filterIndex) = 0;
    virtual bool AnswerColorDialog(const ColorDialogRequest& request, COLORREF& color) = 0;
    virtual bool AnswerFontDialog(const FontDialogRequest& request, LOGFONTA& font, COLORREF& color) = 0;
};

// The answerer the boxes and dialogs go to now (the back end's when none is
// installed).
Answerer& CurrentAnswerer();

// Installs the answerer for every thread and returns the one it replaces; null
// puts back the batch answerer. The caller keeps the answerer alive while it
// is installed.
Answerer* SetAnswerer(Answerer* answerer);

// Installs an answerer for a scope, then puts the previous one back.
class ScopedAnswerer {
public:
    explicit ScopedAnswerer(Answerer& answerer) : previous_(SetAnswerer(&answerer)) {}
    ~ScopedAnswerer() { SetAnswerer(previous_); }
    ScopedAnswerer(const ScopedAnswerer&) = delete;
    ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

private:
    Answerer* previous_;
};

}  // namespace win32
}  // namespace platform

#pragma once
// The one place that answers the questions the program asks its user. Product
// code never sees it: it calls MessageBox. The back end decides how an answer
// comes: a headless one (scripted or batch, platform/win32/headless) now, a
// display one later.
#include <string>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;     // as the program gave it, in the ANSI code page
    std::string caption;
    UINT type = 0;        // MB_* buttons, icon, default button, modality
};

class Answerer {
public:
    virtual ~Answerer() = default;
    // One of the ID* answers the box's buttons allow.
    virtual int AnswerMessageBox(const MessageBoxRequest& request) = 0;
};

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

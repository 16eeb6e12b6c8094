#include "platform/win32/MessageBox.h"

#include <atomic>
#include <vector>

#include "platform/win32/Answerer.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace platform {
namespace win32 {
namespace {

std::atomic<Answerer*> installed{nullptr};

Answerer& Current() {
    static BatchAnswerer batch;
    Answerer* answerer = installed.load();
    return answerer ? *answerer : batch;
}

// The box's buttons from left to right; empty for a type that names none.
std::vector<int> Buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

}  // namespace

Answerer* SetAnswerer(Answerer* answerer) { return installed.exchange(answerer); }

int DefaultMessageBoxAnswer(UINT type) {
    std::vector<int> buttons = Buttons(type);
    if (buttons.empty())
        return 0;
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

}  // namespace win32
}  // namespace platform

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    using namespace platform::win32;
    // A type without buttons shows no box.
    if (DefaultMessageBoxAnswer(type) == 0)
        return 0;
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : "";
    request.caption = caption ? caption : "Error";
    request.type = type;
    return Current().AnswerMessageBox(request);
}

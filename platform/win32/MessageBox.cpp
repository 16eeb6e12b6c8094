/*
 * Turns each message box call into a request and passes it to the answerer installed for the whole
 * process, or to the back end's default one while none is installed.
 */
#include "platform/win32/MessageBox.h"

#include <atomic>

#include "platform/win32/Answerer.h"
#include "platform/win32/Backend.h"

namespace platform {
namespace win32 {
namespace {

std::atomic<Answerer*> installed{nullptr};

}  // namespace

Answerer& CurrentAnswerer() {
    Answerer* answerer = installed.load();
    return answerer ? *answerer : CurrentBackend().DefaultAnswerer();
}

// Answers the previous answerer, null if none, so that a caller can restore it; nothing here
// deletes either.
Answerer* SetAnswerer(Answerer* answerer) { return installed.exchange(answerer); }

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
    return CurrentAnswerer().AnswerMessageBox(request);
}

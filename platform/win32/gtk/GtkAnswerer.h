#pragma once
// Questions to the user on the display: GTK's message dialog and its file,
// colour and font choosers, answering what the Win32 calls answer. Asked from
// a thread other than the display's, the headless answerer answers.
#include "platform/win32/Answerer.h"

namespace platform {
namespace win32 {
namespace gtk {

class GtkBackend;

class GtkAnswerer : public Answerer {
public:
    explicit GtkAnswerer(GtkBackend& backend) : backend_(backend) {}

    int AnswerMessageBox(const MessageBoxRequest& request) override;
    bool AnswerFileDialog(const FileDialogRequest& request, std::string& path, int& filterIndex) override;
    bool AnswerColorDialog(const ColorDialogRequest& request, COLORREF& color) override;
    // GTK's font chooser has no colour: the colour comes back as it went in.
    bool AnswerFontDialog(const FontDialogRequest& request, LOGFONTA& font, COLORREF& color) override;

private:
    Answerer& Headless();
    GtkBackend& backend_;
};

}  // namespace gtk
}  // namespace win32
}  // namespace platform

#pragma once
// Answerers for runs without a display.
#include <deque>
#include <mutex>
#include <vector>

#include "platform/win32/Answerer.h"

namespace platform {
namespace win32 {

// Batch runs: the box goes to stderr as "<caption>: <text>" and its default
// button answers; a dialog says on stderr that nothing was chosen, and is
// cancelled.
class BatchAnswerer : public Answerer {
public:
    int AnswerMessageBox(const MessageBoxRequest& request) override;
    bool AnswerFileDialog(const FileDialogRequest& request, std::string& path, int& filterIndex) override;
    bool AnswerColorDialog(const ColorDialogRequest& request, COLORREF& color) override;
    bool AnswerFontDialog(const FontDialogRequest& request, LOGFONTA& font, COLORREF& color) override;
};

// Tests: answers come from scripts in order, one script per kind of
// question, and every question is recorded. A box beyond its script gets its
// default button; a dialog beyond its script is cancelled.
class ScriptedAnswerer : public Answerer {
public:
    void Answer(int answer);
    // An empty path cancels the dialog.
    void AnswerFile(const std::string& path, int filterIndex = 0);
    void AnswerColor(COLORREF color);
    void AnswerFont(const LOGFONTA& font, COLORREF color);
    void CancelDialog();  // the next colour or font dialog

    int AnswerMessageBox(const MessageBoxRequest& request) override;
    bool AnswerFileDialog(const FileDialogRequest& request, std::string& path, int& filterIndex) override;
    bool AnswerColorDialog(const ColorDialogRequest& request, COLORREF& color) override;
    bool AnswerFontDialog(const FontDialogRequest& request, LOGFONTA& font, COLORREF& color) override;

    std::vector<MessageBoxRequest> Boxes() const;
    std::vector<FileDialogRequest> FileDialogs() const;
    std::vector<ColorDialogRequest> ColorDialogs() const;
    std::vector<FontDialogRequest> FontDialogs() const;
    // Scripted answers not used yet.
    size_t Pending() const;

private:
    struct DialogAnswer {
        bool ok = false;
        std::string path;
        int filterIndex = 0;
        COLORREF color = 0;
        LOGFONTA font{};
    };
    bool Next(std::deque<DialogAnswer>& script, DialogAnswer& answer);

    mutable std::mutex mutex_;
    std::deque<int> script_;
    std::deque<DialogAnswer> files_;
    std::deque<DialogAnswer> dialogs_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<ColorDialogRequest> colorRequests_;
    std::vector<FontDialogRequest> fontRequests_;
};

}  // namespace win32
}  // namespace platform

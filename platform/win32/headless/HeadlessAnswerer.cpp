/*
 * Answers message boxes and common dialogs without showing anything. The batch answerer writes
 * each question to stderr and gives the default button or a cancel. The scripted one records the
 * request, then takes the next prepared answer from the front of a queue. Its queues and records
 * share one mutex, so preparing answers, asking and reading the records may happen on different
 * threads. Answers must be queued before the question is asked, because nothing waits for one.
 */
#include "platform/win32/headless/HeadlessAnswerer.h"

#include <cstdio>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/win32/MessageBox.h"

namespace platform {
namespace win32 {

namespace {

// Converts from the ANSI code page and writes the text with its newline in one call; the flush
// makes it visible at once.
void Say(const std::string& line) {
    const std::string text = AnsiToUtf8(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

int BatchAnswerer::AnswerMessageBox(const MessageBoxRequest& request) {
    Say(request.caption + ": " + request.text);
    return DefaultMessageBoxAnswer(request.type);
}

// False means cancelled, and the path and filter index are left untouched. With an empty title and
// no save flag the line reads "Open: no file chosen (no display)".
bool BatchAnswerer::AnswerFileDialog(const FileDialogRequest& request, std::string&, int&) {
    Say((request.title.empty() ? std::string(request.save ? "Save As" : "Open") : request.title) +
        ": no file chosen (no display)");
    return false;
}

bool BatchAnswerer::AnswerColorDialog(const ColorDialogRequest&, COLORREF&) {
    Say("Color: no colour chosen (no display)");
    return false;
}

bool BatchAnswerer::AnswerFontDialog(const FontDialogRequest&, LOGFONTA&, COLORREF&) {
    Say("Font: no font chosen (no display)");
    return false;
}

// An empty path still takes a place in the queue, so it cancels exactly one file dialog and later
// answers keep their order.
void ScriptedAnswerer::AnswerFile(const std::string& path, int filterIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    DialogAnswer answer;
    answer.ok = !path.empty();
    answer.path = path;
    answer.filterIndex = filterIndex;
    files_.push_back(answer);
}

// Colour and font answers share one queue, so they must be added in the order in which the two
// kinds of dialog will be asked.
void ScriptedAnswerer::AnswerColor(COLORREF color) {
    std::lock_guard<std::mutex> lock(mutex_);
    DialogAnswer answer;
    answer.ok = true;
    answer.color = color;
    dialogs_.push_back(answer);
}

void ScriptedAnswerer::AnswerFont(const LOGFONTA& font, COLORREF color) {
    std::lock_guard<std::mutex> lock(mutex_);
    DialogAnswer answer;
    answer.ok = true;
    answer.font = font;
    answer.color = color;
    dialogs_.push_back(answer);
}

void ScriptedAnswerer::CancelDialog() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A default answer has ok false, which Next reports as a cancel once it has removed the entry.
    dialogs_.push_back(DialogAnswer{});
}

// Callers must hold mutex_, which cannot be locked twice by one thread. False covers both an empty
// script and a scripted cancel; only the latter uses up an entry.
bool ScriptedAnswerer::Next(std::deque<DialogAnswer>& script, DialogAnswer& answer) {
    if (script.empty())
        return false;
    answer = script.front();
    script.pop_front();
    return answer.ok;
}

bool ScriptedAnswerer::AnswerFileDialog(const FileDialogRequest& request, std::string& path, int& filterIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the script is consulted, so cancelled dialogs appear in the record too.
    fileRequests_.push_back(request);
    DialogAnswer answer;
    if (!Next(files_, answer))
        return false;
    path = answer.path;
    // Zero, the default of AnswerFile, keeps the filter the caller passed in.
    if (answer.filterIndex > 0)
        filterIndex = answer.filterIndex;
    return true;
}

bool ScriptedAnswerer::AnswerColorDialog(const ColorDialogRequest& request, COLORREF& color) {
    std::lock_guard<std::mutex> lock(mutex_);
    colorRequests_.push_back(request);
    DialogAnswer answer;
    if (!Next(dialogs_, answer))
        return false;
    color = answer.color;
    return true;
}

bool ScriptedAnswerer::AnswerFontDialog(const FontDialogRequest& request, LOGFONTA& font, COLORREF& color) {
    std::lock_guard<std::mutex> lock(mutex_);
    fontRequests_.push_back(request);
    DialogAnswer answer;
    if (!Next(dialogs_, answer))
        return false;
    font = answer.font;
    color = answer.color;
    return true;
}

// Returns a copy made under the lock, so the caller can go through it while further dialogs are
// recorded.
std::vector<FileDialogRequest> ScriptedAnswerer::FileDialogs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fileRequests_;
}

std::vector<ColorDialogRequest> ScriptedAnswerer::ColorDialogs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return colorRequests_;
}

std::vector<FontDialogRequest> ScriptedAnswerer::FontDialogs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fontRequests_;
}

void ScriptedAnswerer::Answer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(answer);
}

// With only IDNO scripted, the first box gets IDNO and the second gets the default button of its
// own type; both are recorded.
int ScriptedAnswerer::AnswerMessageBox(const MessageBoxRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back(request);
    if (script_.empty())
        return DefaultMessageBoxAnswer(request.type);
    int answer = script_.front();
    script_.pop_front();
    return answer;
}

std::vector<MessageBoxRequest> ScriptedAnswerer::Boxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

// Counts scripted cancels as well. After one box answer, one empty file path and one colour it
// gives 3, and 2 once a box has been asked.
size_t ScriptedAnswerer::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return script_.size() + files_.size() + dialogs_.size();
}

}  // namespace win32
}  // namespace platform

#include "platform/win32/headless/HeadlessAnswerer.h"

#include <cstdio>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/win32/MessageBox.h"

namespace platform {
namespace win32 {

int BatchAnswerer::AnswerMessageBox(const MessageBoxRequest& request) {
    std::string line = AnsiToUtf8(request.caption) + ": " + AnsiToUtf8(request.text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return DefaultMessageBoxAnswer(request.type);
}

void ScriptedAnswerer::Answer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(answer);
}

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

size_t ScriptedAnswerer::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return script_.size();
}

}  // namespace win32
}  // namespace platform

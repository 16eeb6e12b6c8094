#pragma once
// Answerers for runs without a display.
#include <deque>
#include <mutex>
#include <vector>

#include "platform/win32/Answerer.h"

namespace platform {
namespace win32 {

// Batch runs: the box goes to stderr as "<caption>: <text>" and its default
// button answers.
class BatchAnswerer : public Answerer {
public:
    int AnswerMessageBox(const MessageBoxRequest& request) override;
};

// Tests: answers come from a script in order, and every box is recorded. A box
// beyond the script gets its default button.
class ScriptedAnswerer : public Answerer {
public:
    void Answer(int answer);
    int AnswerMessageBox(const MessageBoxRequest& request) override;

    std::vector<MessageBoxRequest> Boxes() const;
    // Scripted answers not used yet.
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<int> script_;
    std::vector<MessageBoxRequest> boxes_;
};

}  // namespace win32
}  // namespace platform

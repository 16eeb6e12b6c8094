#pragma once
// What the tree menu tests share: the copy failures a run reports, through the
// generation log and (when the run is not quiet) the message boxes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/GenerationContext.h"
#include "generator/base/Utils.h"
#include "platform/win32/Answerer.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "generator/tests/writers_support.h"

namespace treemenu_test {

// Collects the log lines and the message boxes of one scope.
class Reports : public GenerationLog::Sink {
public:
    Reports() : scope_(boxes_) { previous_ = GenerationLog::SetSink(this); }
    ~Reports() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { lines.push_back(writers_test::Str(text)); }
    void Mark() override {}

    // The error lines of the log.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : lines)
            if (line.rfind("Error: could not copy", 0) == 0) errors.push_back(line);
        return errors;
    }

    // Every copy failure went to the log as `expected`, one after the other;
    // and, unless quiet mode suppresses boxes (test runners pass "--gtest..."
    // arguments, which count as a quiet switch), each came as an error box.
    void ExpectReported(const std::vector<std::string>& expected, bool shown) const {
        EXPECT_EQ(Errors(), expected);
        auto boxes = boxes_.Boxes();
        if (!shown || IsQuietMode()) {
            EXPECT_TRUE(boxes.empty());
            return;
        }
        ASSERT_EQ(boxes.size(), expected.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, expected[i]);
            EXPECT_EQ(boxes[i].caption, "Quorbin");
            EXPECT_EQ(boxes[i].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        }
    }

    std::vector<std::string> lines;

private:
    platform::win32::ScriptedAnswerer boxes_;
    platform::win32::ScopedAnswerer scope_;
    GenerationLog::Sink* previous_ = nullptr;
};

}  // namespace treemenu_test

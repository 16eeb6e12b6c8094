#pragma once
// Fault sweeps over the safe-write primitive: an operation runs again and again,
// its nth write, flush or rename failing on the nth run, until a run meets no
// failure. After every failed run the caller checks that nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/base/SafeWrite.h"

namespace testsupport {

struct FaultSweep {
    int failedRuns = 0;
    std::set<platform::safewrite::Step> failedSteps;  // the kinds of step that failed
    bool cleanRunSucceeded = false;                   // the last run, with no failure
};

// `run` performs the operation and answers whether it reports success;
// `checkUnchanged(n)` asserts the state after the run whose nth step failed.
template <typename Run, typename Check>
FaultSweep SweepSafeWriteFaults(Run run, Check checkUnchanged) {
    namespace sw = platform::safewrite;
    FaultSweep sweep;
    for (int n = 1; n < 100000; ++n) {
        sw::FailNth(n);
        bool succeeded = run();
        sw::Step step;
        bool fired = sw::Fired(&step);
        sw::FailNth(0);
        if (!fired) {
            sweep.cleanRunSucceeded = succeeded;
            break;
        }
        EXPECT_FALSE(succeeded) << "step " << n << " failed, yet the operation reported success";
        ++sweep.failedRuns;
        sweep.failedSteps.insert(step);
        checkUnchanged(n);
    }
    return sweep;
}

// Every kind of step failed at least once during the sweep, and the final run succeeded.
inline void ExpectEveryStepFailed(const FaultSweep& sweep) {
    using platform::safewrite::Step;
    EXPECT_EQ(sweep.failedSteps, (std::set<Step>{Step::Write, Step::Flush, Step::Rename}));
    EXPECT_TRUE(sweep.cleanRunSucceeded);
}

// The names in a folder, sorted: shows a temporary file left behind.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport

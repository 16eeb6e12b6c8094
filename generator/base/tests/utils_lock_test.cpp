// The generator's process-wide state shares one lock: a change of the quiet
// flag from another thread waits for the generation that holds it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "generator/base/Utils.h"

TEST(GeneratorStateLock, QuietFlagChangeWaitsForTheHolder) {
    std::atomic<bool> changed{false};
    std::thread other;
    {
        auto lock = LockGeneratorState();
        other = std::thread([&] {
            SetQuietMode(true);
            changed = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(changed.load());
        // Recursive: the holder itself may still read and change the flag.
        SetQuietMode(false);
    }
    other.join();
    EXPECT_TRUE(changed.load());
    EXPECT_TRUE(IsQuietMode());
    SetQuietMode(false);
}

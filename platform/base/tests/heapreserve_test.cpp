#include "platform/base/HeapReserve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Resident bytes of this process.
long long Resident() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(HeapReserve, GrowsTheFreeTopWithoutTouchingItAndKeepsItAfterFrees) {
    constexpr std::size_t kRoom = std::size_t(96) << 20;
    const long long before = Resident();
    const std::size_t room = platform::ReserveHeap(kRoom);
    if (!platform::kHeapReserveSupported) {
        EXPECT_EQ(room, 0u);
        return;
    }
    ASSERT_GE(room, kRoom);
    // Reserving is address space only: far less than the room becomes resident.
    EXPECT_LT(Resident() - before, static_cast<long long>(kRoom / 8));
#if defined(__GLIBC__)
    EXPECT_GE(mallinfo2().keepcost, kRoom);
    // Small blocks come out of the room, and freeing them keeps it on the heap
    // rather than giving it back to the system.
    const std::size_t arena = mallinfo2().arena;
    std::vector<void*> blocks;
    for (int i = 0; i < 20000; ++i) blocks.push_back(std::malloc(600));
    EXPECT_EQ(mallinfo2().arena, arena);
    for (void* block : blocks) std::free(block);
    EXPECT_EQ(mallinfo2().arena, arena);
#endif
}

}  // namespace

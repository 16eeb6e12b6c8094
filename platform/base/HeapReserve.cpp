#include "platform/base/HeapReserve.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(LINTARO_REPLACED_MALLOC)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <mutex>
#endif

namespace platform {

#if defined(__GLIBC__) && !defined(LINTARO_REPLACED_MALLOC)

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// glibc's largest mmap threshold: blocks up to it come from the heap.
constexpr int kMmapThreshold = 32 << 20;
constexpr std::size_t kMaxReserve = std::size_t(1) << 30;

std::mutex reserveMutex;

}  // namespace

// Defined when mimalloc has taken malloc's place: it keeps its own huge pages.
extern "C" int mi_version() __attribute__((weak));

std::size_t ReserveHeap(std::size_t bytes) {
    if (mi_version != nullptr) return 0;
    std::lock_guard<std::mutex> lock(reserveMutex);
    if (bytes > kMaxReserve) bytes = kMaxReserve;
    struct mallinfo2 before = mallinfo2();
    if (before.keepcost >= bytes) return before.keepcost;
    // The pad makes the next growth of the heap that large and keeps that much
    // free top when memory is given back; it also turns off glibc's moving mmap
    // threshold, so it is set where big strings and tables stay on the heap.
    if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 0 || mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0)
        return 0;
    // A block one byte larger than the free top makes the heap grow now.
    void* block = std::malloc(before.keepcost + 64);
    if (block == nullptr) return 0;
    auto start = (reinterpret_cast<std::uintptr_t>(block) + before.keepcost + 64 + kHugePage - 1) & ~(kHugePage - 1);
    auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
    return mallinfo2().keepcost;
}

#else

std::size_t ReserveHeap(std::size_t) { return 0; }

#endif

}  // namespace platform

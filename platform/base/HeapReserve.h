#pragma once
// Room on the heap for a large piece of work, asked for before the work starts.

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define LINTARO_REPLACED_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LINTARO_REPLACED_MALLOC 1
#endif

namespace platform {

#if defined(__GLIBC__) && !defined(LINTARO_REPLACED_MALLOC)
constexpr bool kHeapReserveSupported = true;
#else
constexpr bool kHeapReserveSupported = false;
#endif

// Whether memory a process still holds when it ends is reported as a leak (the
// sanitizers' allocator): only then must big structures be freed before exit.
#if defined(LINTARO_REPLACED_MALLOC)
constexpr bool kHeldMemoryReportedAtExit = true;
#else
constexpr bool kHeldMemoryReportedAtExit = false;
#endif

// Grows the heap's free top to at least `bytes` in one step and asks the kernel
// to back it with huge pages, so building many small objects later does not
// fault in one 4 KiB page at a time (on some virtual machines a first touch of
// a page costs tens of microseconds). Nothing is touched here: pages the work
// never uses cost address space only. The room is kept after frees. Does
// nothing where the allocator is not glibc's or is replaced (sanitizers,
// mimalloc).
// Answers the bytes of free top the heap holds afterwards (0 when unsupported).
std::size_t ReserveHeap(std::size_t bytes);

}  // namespace platform

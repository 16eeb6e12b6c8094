/*
 * Keeps memory blocks in a map from handle to bytes, under one mutex. Handles are counter values,
 * not addresses, so data is reached through GlobalLock.
 */
#include "platform/win32/GlobalMemory.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"

namespace {

std::mutex blocksMutex;
std::map<HGLOBAL, std::vector<BYTE>>& Blocks() {
    static auto* blocks = new std::map<HGLOBAL, std::vector<BYTE>>;
    return *blocks;
}
std::uintptr_t nextBlock = 0x00B00000;

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    HGLOBAL block = reinterpret_cast<HGLOBAL>(nextBlock);
    nextBlock += 0x10;
    try {
        // The map entry exists before its bytes are allocated, so a failed allocation has to erase
        // it again.
        Blocks()[block].assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        Blocks().erase(block);
        platform::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return block;
}

LPVOID GlobalLock(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    auto it = Blocks().find(block);
    if (it == Blocks().end()) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The pointer holds until GlobalFree, as nothing resizes a block and map entries do not move.
    return it->second.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    // No lock count is kept; the answer tells whether the block exists.
    return Blocks().count(block) != 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    auto it = Blocks().find(block);
    return it == Blocks().end() ? 0 : it->second.size();
}

HGLOBAL GlobalFree(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(blocksMutex);
    return Blocks().erase(block) != 0 ? nullptr : block;
}

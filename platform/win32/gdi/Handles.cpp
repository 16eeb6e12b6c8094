#include "platform/win32/gdi/Handles.h"

#include <mutex>
#include <unordered_map>

namespace platform::win32::gdi {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
    // Multiples of 4 from a start that no small integer or pointer-sized
    // constant (such as a stock object index) reaches by accident.
    std::uintptr_t next = 0x10000;
};

Table& TheTable() {
    static Table* table = new Table;  // handles may be released during exit
    return *table;
}

}  // namespace

std::uintptr_t AddHandle(std::shared_ptr<Object> object) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const std::uintptr_t handle = table.next;
    table.next += 4;
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<Object> FindHandle(std::uintptr_t handle) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.objects.find(handle);
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(std::uintptr_t handle) {
    std::shared_ptr<Object> gone;  // destroyed outside the lock
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.objects.find(handle);
    if (it == table.objects.end()) return false;
    if (it->second->stock) return true;
    gone = std::move(it->second);
    table.objects.erase(it);
    return true;
}

}  // namespace platform::win32::gdi

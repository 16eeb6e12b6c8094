#pragma once
// The table of GDI handles. A handle is a number the table hands out once and
// never again, so a deleted or made-up handle finds nothing instead of freed
// memory. Objects are shared: a device context keeps what it has selected alive
// even after the handle is deleted.
#include "platform/win32/Types.h"

#include <cstdint>
#include <memory>

namespace platform::win32::gdi {

// The published object type numbers (GetObjectType).
enum class Kind : DWORD {
    Pen = 1,
    Brush = 2,
    DC = 3,
    Font = 6,
    Bitmap = 7,
    Region = 8,
    MemDC = 10,
    Icon = 0x100,       // not a GDI object type; kept in the same table
    ImageList = 0x101,  // likewise
};

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;  // stock objects are never deleted
};

// Adds the object and returns its new handle value.
std::uintptr_t AddHandle(std::shared_ptr<Object> object);
// The object of a handle, or null when the handle is unknown or deleted.
std::shared_ptr<Object> FindHandle(std::uintptr_t handle);
// Forgets the handle; false when it was unknown. Stock objects stay.
bool RemoveHandle(std::uintptr_t handle);

template <typename T, typename H>
std::shared_ptr<T> Find(H handle) {
    std::shared_ptr<Object> object = FindHandle(reinterpret_cast<std::uintptr_t>(handle));
    if (!object) return nullptr;
    return std::dynamic_pointer_cast<T>(object);
}

template <typename H>
H Add(std::shared_ptr<Object> object) {
    return reinterpret_cast<H>(AddHandle(std::move(object)));
}

}  // namespace platform::win32::gdi

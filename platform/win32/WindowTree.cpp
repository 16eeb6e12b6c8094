// The handle table and the tree walks every other file uses.
#include "platform/win32/detail/WindowTree.h"

#include <algorithm>

#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/WindowClassInfo.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

// A handle is a table index in the low 16 bits and the slot's generation
// above them, so a handle of a destroyed window never names its successor.
struct Slot {
    // Shared so that a holder from Keep can outlast Erase. An empty pointer marks a slot that
    // names no window at present.
    std::shared_ptr<Window> window;
    std::uintptr_t generation = 0;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<std::size_t> free;
};

Table& TheTable() {
    static Table* table = new Table;  // outlives every thread's queue
    return *table;
}

constexpr std::uintptr_t kIndexBits = 16;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::uintptr_t kMaxGeneration = 0x7FFF;

// Index 2 in its first generation gives 0x10002, and the desktop's slot 1 gives 0x10001. With
// kMaxGeneration the largest handle is 0x7FFFFFFF, which stays positive as a signed 32-bit number.
HWND MakeHandle(std::size_t index, std::uintptr_t generation) {
    return reinterpret_cast<HWND>((generation << kIndexBits) | index);
}

std::shared_ptr<Window> MakeDesktop() {
    auto desktop = std::make_shared<Window>();
    desktop->cls = FindClass("#32769");
    desktop->proc = desktop->cls ? desktop->cls->proc : nullptr;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    desktop->window = {0, 0, width, height};
    desktop->client = desktop->window;
    return desktop;
}

}  // namespace

// Runs when the last shared pointer goes, which can be later than Erase if Keep handed one out.
Window::~Window() {
    if (update)
        lintaro_region_destroy(update);
    if (shape)
        lintaro_region_destroy(shape);
    if (surface)
        cairo_surface_destroy(surface);
}

// Recursive, so code that already holds it may call Keep, which locks again. Get, Insert and Erase
// touch the table without locking, so their caller must hold it.
std::recursive_mutex& Lock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

// The desktop is answered before the table lookup because it is made on first use and its slot may
// still be empty. For other handles both the index and the generation must match, so a stale
// handle gives null even when its slot has a new window. The pointer is borrowed and dies with the
// slot's window unless Keep holds it.
Window* Get(HWND hwnd) {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    const std::size_t index = value & kIndexMask;
    const std::uintptr_t generation = value >> kIndexBits;
    if (index == 0 && generation == 0)
        return nullptr;
    if (hwnd == DesktopHandle())
        return &Desktop();
    Table& table = TheTable();
    if (index >= table.slots.size())
        return nullptr;
    Slot& slot = table.slots[index];
    if (slot.generation != generation || !slot.window)
        return nullptr;
    return slot.window.get();
}

std::shared_ptr<Window> Keep(HWND hwnd) {
    Guard guard(Lock());
    if (hwnd == DesktopHandle()) {
        Desktop();
        return TheTable().slots[1].window;
    }
    if (Get(hwnd) == nullptr)
        return nullptr;
    return TheTable().slots[reinterpret_cast<std::uintptr_t>(hwnd) & kIndexMask].window;
}

HWND Insert(std::shared_ptr<Window> window) {
    Table& table = TheTable();
    if (table.slots.size() < 2)
        table.slots.resize(2);  // 0 is never a handle, 1 is the desktop's
    std::size_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        // Index 0xFFFF is the last that fits the low 16 bits. With 65536 slots in the table and
        // none free, the insert fails with a null handle.
        if (table.slots.size() > kIndexMask)
            return nullptr;
        index = table.slots.size();
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    // The generation moves on at reuse, not at Erase, and restarts at 1 after 0x7FFF. It skips 0,
    // so a used slot differs from a fresh one, whose generation is 0.
    slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
    slot.window = std::move(window);
    HWND hwnd = MakeHandle(index, slot.generation);
    slot.window->handle = hwnd;
    return hwnd;
}

void Erase(HWND hwnd) {
    Window* window = Get(hwnd);
    if (window == nullptr || hwnd == DesktopHandle())
        return;
    // The flag is set before the slot lets go, because a holder from Keep may go on using the
    // object and can tell from it that the window is gone. After the reset the raw pointer may
    // dangle.
    window->destroyed = true;
    const std::size_t index = reinterpret_cast<std::uintptr_t>(hwnd) & kIndexMask;
    TheTable().slots[index].window.reset();
    TheTable().free.push_back(index);
}

// Handles are copied out in slot order, which is not creation order once slots are reused. A
// caller can destroy windows while walking the result.
std::vector<HWND> WindowsOfThread(DWORD thread) {
    std::vector<HWND> windows;
    for (const Slot& slot : TheTable().slots) {
        if (slot.window && slot.window->thread == thread && slot.window->handle != DesktopHandle())
            windows.push_back(slot.window->handle);
    }
    return windows;
}

HWND DesktopHandle() { return MakeHandle(1, 1); }

Window& Desktop() {
    Table& table = TheTable();
    if (table.slots.size() < 2)
        table.slots.resize(2);
    Slot& slot = table.slots[1];
    if (!slot.window) {
        // Slot 1 gets its fixed generation here, so it matches DesktopHandle. Erase refuses the
        // desktop, so this slot never reaches the free list.
        slot.generation = 1;
        slot.window = MakeDesktop();
        slot.window->handle = DesktopHandle();
    }
    return *slot.window;
}

bool IsTopLevel(const Window& window) { return window.parent == DesktopHandle(); }

bool IsChildStyle(const Window& window) { return (window.style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

// Climbs until the parent is the desktop. The desktop itself, or a chain that ends at a missing
// parent, gives null.
Window* TopLevelOf(Window& window) {
    Window* current = &window;
    while (current != nullptr && current->handle != DesktopHandle()) {
        if (IsTopLevel(*current))
            return current;
        current = Get(current->parent);
    }
    return nullptr;
}

// A window is not its own descendant. The desktop counts as an ancestor of each window whose
// parent chain reaches it.
bool IsDescendant(HWND ancestor, HWND hwnd) {
    Window* current = Get(hwnd);
    while (current != nullptr && current->parent != nullptr) {
        if (current->parent == ancestor)
            return true;
        current = Get(current->parent);
    }
    return false;
}

// One hidden ancestor hides the window, and a chain that breaks before the desktop also counts as
// not visible.
bool IsVisibleOnScreen(const Window& window) {
    const Window* current = &window;
    while (current != nullptr && current->handle != DesktopHandle()) {
        if ((current->style & WS_VISIBLE) == 0)
            return false;
        current = Get(current->parent);
    }
    return current != nullptr;
}

// Client rectangles are relative to the parent's client area, so the origins are summed up to the
// top-level window. A child client at (10, 20) in a top-level client at (100, 100) lies at (110,
// 120) on the screen.
POINT ClientOrigin(const Window& window) {
    POINT origin{window.client.left, window.client.top};
    const Window* parent = Get(window.parent);
    if (parent != nullptr && parent->handle != DesktopHandle()) {
        POINT above = ClientOrigin(*parent);
        origin.x += above.x;
        origin.y += above.y;
    }
    return origin;
}

POINT WindowOrigin(const Window& window) {
    POINT origin{window.window.left, window.window.top};
    const Window* parent = Get(window.parent);
    if (parent != nullptr && parent->handle != DesktopHandle()) {
        POINT above = ClientOrigin(*parent);
        origin.x += above.x;
        origin.y += above.y;
    }
    return origin;
}

RECT WindowBox(const Window& window) {
    return {0, 0, window.window.right - window.window.left, window.window.bottom - window.window.top};
}

POINT ClientOffset(const Window& window) {
    return {window.client.left - window.window.left, window.client.top - window.window.top};
}

// The client area measured from the window's outer corner. A window {10, 10, 110, 60} with client
// {12, 30, 108, 58} gives {2, 20, 98, 48}.
RECT ClientBox(const Window& window) {
    POINT offset = ClientOffset(window);
    return {offset.x, offset.y, offset.x + window.client.right - window.client.left,
            offset.y + window.client.bottom - window.client.top};
}

POINT OffsetInTopLevel(const Window& window) {
    Window* top = TopLevelOf(const_cast<Window&>(window));
    POINT mine = WindowOrigin(window);
    if (top == nullptr)
        return mine;
    POINT theirs = WindowOrigin(*top);
    return {mine.x - theirs.x, mine.y - theirs.y};
}

bool IsRectEmptyish(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that are apart or only touch would give an inverted or zero-width result; it is
    // turned into all zeros so callers see one form of empty.
    if (IsRectEmptyish(r))
        return {};
    return r;
}

RECT Offset(RECT rect, int dx, int dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
    return rect;
}

// Right and bottom edges are outside, so a point on the border of two adjoining rectangles belongs
// to just one of them.
bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

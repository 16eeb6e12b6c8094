#pragma once
// Window classes as the window system's own files see them.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

struct ClassInfo {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;  // a resource number, or a pointer into menuNameText
    std::string menuNameText;
    std::vector<BYTE> extra;
    int windows = 0;  // live windows of the class
};

// The class of a name or atom (MAKEINTATOM), or null (window lock held).
std::shared_ptr<ClassInfo> FindClass(LPCSTR name);

}  // namespace detail
}  // namespace win32
}  // namespace platform

#pragma once
// The process's atom table: names (letter case ignored) numbered from 0xC000
// up. Registered messages, window classes and clipboard formats share it.
#include <string>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// The name's atom, added when new; 0 for an empty name or a full table.
ATOM AddAtom(const std::string& name);
// 0 when the name has no atom.
ATOM FindAtom(const std::string& name);
// The name as first added; empty for an unknown atom.
std::string AtomName(ATOM atom);

}  // namespace detail
}  // namespace win32
}  // namespace platform

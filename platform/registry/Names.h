#pragma once
// Names and texts inside the registry file (UTF-8).
#include <string>
#include <vector>

namespace platform {
namespace registry {

// The spelling that look-ups compare and subkeys are ordered by: lower case.
std::string FoldName(const std::string& utf8);

// The key names of a path written with "\" between them; empty names (doubled,
// leading or trailing "\") are skipped.
std::vector<std::string> SplitKeyPath(const std::string& path);

// Replaces each %NAME% by the environment variable NAME. An unknown NAME stays as
// written, "%" and all, and so does a "%" without a closing one.
std::string ExpandVariables(const std::string& text);

}  // namespace registry
}  // namespace platform

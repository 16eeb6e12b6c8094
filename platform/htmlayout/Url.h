#pragma once
// Addresses of a page's parts: references resolved against the page's base,
// and the file a local address names.
#include <optional>
#include <string>

namespace htmlayout {

// `reference` resolved against `base` (RFC 3986): a base without a trailing
// "/" names a file in its folder. A base that is a plain path gives plain
// paths; "\" counts as "/".
std::string ResolveUrl(const std::string& base, const std::string& reference);

// The local file an address names (a plain path or a file: URL, decoded),
// or nothing for other schemes.
std::optional<std::string> LocalPath(const std::string& url);

// The scheme in lower case ("http", "file"), empty for a plain path.
std::string SchemeOf(const std::string& url);

}  // namespace htmlayout

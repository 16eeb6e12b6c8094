/*
 * Turns the references in a page into full addresses, and local addresses into file paths, by
 * string work alone. ResolveUrl folds backslashes into slashes, cuts the base into a prefix and a
 * path, joins the reference to them and sends the path through RemoveDots. SchemeLength decides
 * whether a text is an address or a plain path, and LocalPath relies on it through SchemeOf.
 */
#include "platform/htmlayout/Url.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace htmlayout {
namespace {

bool IsSchemeChar(char c) {
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // can be in a signed char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Length of "scheme:" at the start, 0 when there is none. A single letter
// followed by ":" is a drive, not a scheme.
size_t SchemeLength(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
    size_t i = 1;
    while (i < url.size() && IsSchemeChar(url[i])) i++;
    if (i >= url.size() || url[i] != ':' || i < 2) return 0;
    return i + 1;
}

// Removes "." and ".." segments of an absolute or relative path.
std::string RemoveDots(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t start = absolute ? 1 : 0;
    bool trailing = false;
    // The loop still runs at start == size, so a path ending in "/" yields a last empty segment,
    // which adds no part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        trailing = false;
        if (part == ".") {
            trailing = true;
        } else if (part == "..") {
            // ".." takes back the last real segment. With none left, an absolute path drops it
            // ("/../a" gives "/a") and a relative one keeps it ("../a").
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
            trailing = true;
        } else if (!part.empty() || end < path.size()) {
            if (!part.empty()) parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); i++) {
        if (i) out += '/';
        out += parts[i];
    }
    // A path ending in a dot segment names a folder, so "a/b/.." becomes "a/". Without parts
    // nothing is added, or "/" would turn into "//".
    if ((trailing || (!path.empty() && path.back() == '/')) && !parts.empty()) out += '/';
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        // A "%" without two hex digits after it is copied as it stands. "%20" gives 2 * 16 + 0 =
        // 32, a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

std::string SchemeOf(const std::string& url) {
    const size_t n = SchemeLength(url);
    std::string scheme = n ? url.substr(0, n - 1) : std::string();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

std::string ResolveUrl(const std::string& baseIn, const std::string& referenceIn) {
    const std::string reference = Slashes(referenceIn);
    if (SchemeLength(reference)) return reference;
    const std::string base = Slashes(baseIn);
    if (base.empty()) return RemoveDots(reference);

    // Split the base into "scheme://authority" and the path (query and fragment dropped).
    const size_t schemeEnd = SchemeLength(base);
    size_t pathStart = schemeEnd;
    // Tested without a scheme too, so a base such as "//server/share/a.htm" keeps its server in
    // the prefix.
    if (base.compare(schemeEnd, 2, "//") == 0) {
        pathStart = base.find('/', schemeEnd + 2);
        if (pathStart == std::string::npos) pathStart = base.size();
    }
    const std::string prefix = base.substr(0, pathStart);
    std::string basePath = base.substr(pathStart);
    basePath = basePath.substr(0, basePath.find_first_of("?#"));

    if (reference.empty()) return prefix + basePath;
    if (reference.compare(0, 2, "//") == 0) return schemeEnd ? base.substr(0, schemeEnd) + reference : reference;
    if (reference[0] == '#' || reference[0] == '?') return prefix + basePath + reference;
    std::string path;
    if (reference[0] == '/') {
        path = reference;
    } else {
        const size_t slash = basePath.rfind('/');
        path = (slash == std::string::npos ? std::string() : basePath.substr(0, slash + 1)) + reference;
        if (path.empty() || (path[0] != '/' && !prefix.empty())) path = "/" + path;
    }
    const size_t tail = path.find_first_of("?#");
    std::string rest = tail == std::string::npos ? std::string() : path.substr(tail);
    path = path.substr(0, tail);
    return prefix + RemoveDots(path) + rest;
}

std::optional<std::string> LocalPath(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) return url.substr(0, url.find_first_of("?#"));
    if (scheme != "file") return std::nullopt;
    std::string rest = url.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        // Only an empty host or "localhost" counts as this machine.
        if (!host.empty() && host != "localhost") return std::nullopt;
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    // The cut comes before decoding, so an encoded "%23" ends up as a "#" in the file name instead
    // of ending it.
    return PercentDecode(rest.substr(0, rest.find_first_of("?#")));
}

}  // namespace htmlayout

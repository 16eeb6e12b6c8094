/*
 * Maps a load-data address to a resource in the module that contains this code and hands its bytes
 * to the page. LoadHtmlResource converts the address to ANSI text, ResourceNameOf splits that text
 * into name and type, and OwnModule supplies the module to search, opened on first use and shared
 * by later requests.
 */
#include "platform/htmlayout/ResourceRequest.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/resources/ResourceModule.h"

namespace htmlayout {
namespace {

const char moduleMarker = 0;

// The module that holds this code, read once.
const platform::ResourceModule* OwnModule() {
    // The result is kept even when the path is empty or the open gives nothing: later calls then
    // return null without trying again. The static owns the module, so callers must not delete the
    // pointer.
    static std::once_flag once;
    static std::unique_ptr<platform::ResourceModule> module;
    std::call_once(once, [] {
        const std::string path = platform::ModulePath(&moduleMarker);
        if (!path.empty()) module = platform::ResourceModule::Open(path);
    });
    return module.get();
}

}  // namespace

ResourceName ResourceNameOf(const std::string& address) {
    // The cut comes before the search for the dot, so an extension beyond 259 characters is not
    // seen. "a.b.html" splits at the last dot into name "a.b" with the default type.
    const std::string text = address.substr(0, 259);
    ResourceName out;
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        out.name = text;
        return out;
    }
    out.name = text.substr(0, dot);
    std::string extension = text.substr(dot + 1);
    std::string upper = extension;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper != "HTML") out.type = platform::ResourceId(extension);
    return out;
}

LRESULT LoadHtmlResource(HWND hwnd, LPCWSTR uri) {
    if (!uri || !*uri) return LOAD_DISCARD;
    const std::string address = platform::Utf16ToAnsi(uri);
    const ResourceName wanted = ResourceNameOf(address);
    const platform::ResourceModule* module = OwnModule();
    const platform::Resource* found =
        module ? module->Find(wanted.type, platform::ResourceId(wanted.name), 0) : nullptr;
    if (!found) return LOAD_OK;
    if (found->data.empty()) return LOAD_DISCARD;
    HTMLayoutDataReady(hwnd, uri, reinterpret_cast<LPCBYTE>(found->data.data()),
                       static_cast<DWORD>(found->data.size()));
    return LOAD_OK;
}

}  // namespace htmlayout

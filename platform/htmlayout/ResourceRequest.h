#pragma once
// Answers a page's load-data request from the program's own resources: the
// address cut at its last "." gives the resource name; no extension, or
// "html" in any letter case, is the HTML type (23), any other extension names
// the resource type.
#include <string>

#include "platform/htmlayout/HtmLayout.h"
#include "platform/resources/ResourceId.h"

namespace htmlayout {

struct ResourceName {
    std::string name;
    platform::ResourceId type{platform::kResourceTypeHtml};
};

// The name and type a load-data address asks for (text in the ANSI code page,
// at most 259 characters are taken).
ResourceName ResourceNameOf(const std::string& address);

// 1 (discard) for an absent or empty address or an empty resource; 0 after
// handing the resource's bytes to the page (HTMLayoutDataReady), and 0 when
// there is no such resource, so that the page loads the address itself.
LRESULT LoadHtmlResource(HWND hwnd, LPCWSTR uri);

}  // namespace htmlayout

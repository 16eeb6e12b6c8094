// The engine's programming interface on top of the views and their pages.
#include <memory>

#include "platform/base/CodePage.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/View.h"

using htmlayout::Document;
using htmlayout::Node;
using htmlayout::Utf16ToUtf8;
using htmlayout::Utf8ToUtf16;
using htmlayout::View;

namespace {

// Turns calls on window and element handles into work on a View, its Document and that page's
// Nodes. An element handle is the Node pointer itself; a window handle is looked up through
// View::ViewOf. Element calls other than the Use and Unuse pair begin with Resolve, which finds
// the page, then check their arguments and convert between the callers' UTF-16 and the pages'
// UTF-8. Reads of a computed style or a box flush the view first, if there is one. Text handed out
// as a pointer lives in the node or in a per-thread buffer, and a later call may replace it.
Node* NodeOf(HELEMENT he) { return static_cast<Node*>(he); }

// The live page and view of an element; HLDOM_PASSIVE_HANDLE when its page went away.
HLDOM_RESULT Resolve(HELEMENT he, Document** page, View** view = nullptr) {
    if (!he) return HLDOM_INVALID_HANDLE;
    *page = Document::Of(NodeOf(he));
    if (!*page) return HLDOM_PASSIVE_HANDLE;
    // The view can come back null although the result is HLDOM_OK. Callers that need one, such as
    // the value, state and handler calls, test for it and answer HLDOM_INVALID_PARAMETER; others,
    // such as HTMLayoutUpdateElement, skip the view's part and still succeed.
    if (view) *view = View::ViewOf(NodeOf(he));
    return HLDOM_OK;
}

// Null gives an empty string whatever the length. Without a length the text runs to its
// terminator; with one, exactly that many units are taken, so no terminator is needed and embedded
// zeros are kept.
std::u16string Wide(LPCWSTR text, size_t length = std::u16string::npos) {
    if (!text) return std::u16string();
    return length == std::u16string::npos ? std::u16string(text) : std::u16string(text, length);
}

// Tests whether lead bytes are followed by the number of continuation bytes they announce. Plain
// ASCII and empty input pass.
bool IsUtf8(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The high bits of the lead byte give the count of bytes to follow. 0xC3 >> 5 is 6, so one
        // more is expected; 0xE9 >> 4 is 14, so two; 0xA9 fits no pattern and gives -1, as a
        // continuation byte cannot start a character.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end fails here, before the loop below reads past it: a lone
        // 0xE9 has extra 2, and 0 + 2 >= 1. For a single byte the added 1 makes the bound
        // impossible to reach, so the last ASCII character passes.
        if (extra < 0 || i + extra >= bytes.size() + (extra ? 0 : 1)) return false;
        for (int k = 1; k <= extra; k++)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

BOOL HTMLayoutLoadHtmlEx(HWND hwnd, LPCBYTE html, UINT size, LPCWSTR baseUrl) {
    View* view = View::ViewOf(hwnd);
    // Null markup is accepted with size 0, which loads an empty page.
    if (!view || (!html && size)) return FALSE;
    std::string bytes(reinterpret_cast<const char*>(html), size);
    // Pages are UTF-8; markup made of the program's own text may be in its code page.
    if (!IsUtf8(bytes)) bytes = platform::AnsiToUtf8(bytes);
    return view->LoadHtml(bytes, Utf16ToUtf8(Wide(baseUrl))) ? TRUE : FALSE;
}

void HTMLayoutSetCallback(HWND hwnd, LPHTMLAYOUT_NOTIFY callback, LPVOID param) {
    if (View* view = View::ViewOf(hwnd)) view->SetCallback(callback, param);
}

BOOL HTMLayoutDataReady(HWND hwnd, LPCWSTR uri, LPCBYTE data, DWORD dataSize) {
    View* view = View::ViewOf(hwnd);
    // The uri is required, but null data with size 0 is let through as an empty resource.
    if (!view || !uri || (!data && dataSize)) return FALSE;
    return view->DataReady(Utf16ToUtf8(uri), std::string(reinterpret_cast<const char*>(data), dataSize)) ? TRUE
                                                                                                          : FALSE;
}

HLDOM_RESULT HTMLayoutGetRootElement(HWND hwnd, HELEMENT* root) {
    View* view = View::ViewOf(hwnd);
    if (!view) return HLDOM_INVALID_HWND;
    if (!root) return HLDOM_INVALID_PARAMETER;
    *root = view->Root();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetFocusElement(HWND hwnd, HELEMENT* he) {
    View* view = View::ViewOf(hwnd);
    if (!view) return HLDOM_INVALID_HWND;
    if (!he) return HLDOM_INVALID_PARAMETER;
    *he = view->Focus();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayout_UseElement(HELEMENT he) {
    if (!he) return HLDOM_INVALID_HANDLE;
    // Neither this call nor HTMLayout_UnuseElement goes through Resolve, so a holder can still
    // give back a handle whose page has gone away.
    NodeOf(he)->Use();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayout_UnuseElement(HELEMENT he) {
    if (!he) return HLDOM_INVALID_HANDLE;
    NodeOf(he)->Unuse();
    return HLDOM_OK;
}

// Finds the descendants of an element that match a selector and passes them to the callback in
// document order until it returns nonzero. The result is HLDOM_OK as well when nothing matched or
// the callback stopped early; a selector that does not parse gives HLDOM_INVALID_PARAMETER.
HLDOM_RESULT HTMLayoutSelectElements(HELEMENT he, LPCSTR selectorText, HTMLayoutElementCallback callback,
                                     LPVOID param) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!selectorText || !callback) return HLDOM_INVALID_PARAMETER;
    const auto selector = htmlayout::Selector::Parse(selectorText);
    if (!selector) return HLDOM_INVALID_PARAMETER;
    // Collected first: the callback may change the page.
    std::vector<Node*> matches;
    // A node is tested before its children, which gives document order. The lambda calls itself,
    // so it needs a std::function variable that it can capture by reference.
    std::function<void(Node*)> visit = [&](Node* node) {
        if (selector->Matches(*page, node)) matches.push_back(node);
        for (Node* child : page->ChildrenOf(node)) visit(child);
    };
    // The starting element is itself a candidate only when it is the page's root; from any other
    // element the search begins at its children.
    Node* from = NodeOf(he);
    if (from == page->Root()) {
        visit(from);
    } else {
        for (Node* child : page->ChildrenOf(from)) visit(child);
    }
    // Matches are held from before the first callback until after the last, because a callback may
    // remove nodes that are still to be visited. The list is not checked again, so a node taken
    // out by an earlier callback is still passed on.
    for (Node* node : matches) node->Use();
    bool stop = false;
    // Stopping sets a flag, and the release is a loop of its own, so an early stop still gives
    // every Use its Unuse.
    for (Node* node : matches) {
        if (!stop && callback(node, param)) stop = true;
    }
    for (Node* node : matches) node->Unuse();
    return HLDOM_OK;
}

// Finds descendants by tag, attribute and value, where a null argument leaves that test out.
// Unlike HTMLayoutSelectElements it does not test the starting element, even when that is the
// root.
HLDOM_RESULT HTMLayoutVisitElements(HELEMENT he, LPCSTR tagName, LPCSTR attributeName, LPCWSTR attributeValue,
                                    HTMLayoutElementCallback callback, LPVOID param, DWORD depth) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!callback) return HLDOM_INVALID_PARAMETER;
    const std::string wantedValue = attributeValue ? Utf16ToUtf8(attributeValue) : std::string();
    std::vector<Node*> matches;
    std::function<void(Node*, DWORD)> visit = [&](Node* node, DWORD level) {
        for (Node* child : page->ChildrenOf(node)) {
            bool match = !tagName || page->TagOf(child) == tagName;
            if (match && attributeName) {
                const std::string* value = page->AttributeOf(child, attributeName);
                // Without a wanted value the attribute's presence is enough; an empty wanted value
                // matches only an attribute that is present and empty.
                match = value && (!attributeValue || *value == wantedValue);
            }
            if (match) matches.push_back(child);
            // Children are level 1. Depth 1 therefore stops at the children, depth 2 goes on to
            // the grandchildren, and depth 0 sets no limit.
            if (depth == 0 || level < depth) visit(child, level + 1);
        }
    };
    visit(NodeOf(he), 1);
    for (Node* node : matches) node->Use();
    bool stop = false;
    for (Node* node : matches)
        if (!stop && callback(node, param)) stop = true;
    for (Node* node : matches) node->Unuse();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetParentElement(HELEMENT he, HELEMENT* parent) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!parent) return HLDOM_INVALID_PARAMETER;
    *parent = page->ParentOf(NodeOf(he));
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetChildrenCount(HELEMENT he, UINT* count) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!count) return HLDOM_INVALID_PARAMETER;
    *count = static_cast<UINT>(page->ChildrenOf(NodeOf(he)).size());
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetNthChild(HELEMENT he, UINT n, HELEMENT* child) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    const auto children = page->ChildrenOf(NodeOf(he));
    // Counting starts at 0: with three children, 2 is the last valid index and 3 gives
    // HLDOM_INVALID_PARAMETER.
    if (!child || n >= children.size()) return HLDOM_INVALID_PARAMETER;
    *child = children[n];
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementType(HELEMENT he, LPCSTR* tag) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!tag) return HLDOM_INVALID_PARAMETER;
    // One buffer per thread serves all elements, so the returned pointer holds until the next call
    // on the same thread, even one for a different element. Callers comparing two tags must copy
    // the first.
    static thread_local std::string last;
    last = page->TagOf(NodeOf(he));
    *tag = last.c_str();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* value) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!name || !value) return HLDOM_INVALID_PARAMETER;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Node* node = NodeOf(he);
    const std::string* attribute = page->AttributeOf(node, lower);
    // A missing attribute is not an error: the result is HLDOM_OK with a null value, while a
    // present but empty one gives a pointer to an empty string. HasAttribute in Behaviors.cpp
    // relies on this difference.
    if (!attribute) {
        *value = nullptr;
        return HLDOM_OK;
    }
    // The UTF-16 copy is kept in the node under the lower-case name, so reading one attribute does
    // not overwrite the text returned for another.
    auto& wide = node->wideAttributes[lower];
    const std::u16string now = Utf8ToUtf16(*attribute);
    if (wide != now) wide = now;  // an unchanged attribute keeps the pointer handed out before
    *value = wide.c_str();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR value) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!name || !*name) return HLDOM_INVALID_PARAMETER;
    // Null is passed on as null to remove the attribute, whereas an empty string sets it with an
    // empty value.
    if (value) {
        const std::string text = Utf16ToUtf8(value);
        page->SetAttribute(NodeOf(he), name, &text);
    } else {
        page->SetAttribute(NodeOf(he), name, nullptr);
    }
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR value) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!name || !*name) return HLDOM_INVALID_PARAMETER;
    Node* node = NodeOf(he);
    // Null and the empty string both drop the run-time setting, unlike
    // HTMLayoutSetAttributeByName, where they differ. The page is told in either case, even if
    // there was nothing to erase.
    if (value && *value) node->runtimeStyle[name] = Utf16ToUtf8(value);
    else node->runtimeStyle.erase(name);
    page->StylesChanged(node);
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetStyleAttribute(HELEMENT he, LPCSTR name, LPCSTR* value) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!name || !value) return HLDOM_INVALID_PARAMETER;
    Node* node = NodeOf(he);
    // Pending changes are brought up to date first, so that a style set just before is reflected
    // in the answer.
    if (View* view = View::ViewOf(node)) view->Flush();
    // The node has one such cache for all properties: reading a second style of the same element
    // replaces the text of the first.
    node->computedStyleCache = page->StyleOf(node, name);
    *value = node->computedStyleCache.c_str();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetElementHtml(HELEMENT he, LPCBYTE html, DWORD htmlLength, UINT where) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    // Replacing the element's content, where == 0, is the one mode accepted.
    if (where != 0 || (!html && htmlLength)) return HLDOM_INVALID_PARAMETER;
    // The view hears of the change while the old children are still in place;
    // HTMLayoutSetElementInnerText16 keeps the same order.
    if (view) view->ContentChanged(NodeOf(he));
    page->SetInnerHtml(NodeOf(he), std::string(reinterpret_cast<const char*>(html), htmlLength));
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutSetElementInnerText16(HELEMENT he, LPCWSTR text, UINT length) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!text && length) return HLDOM_INVALID_PARAMETER;
    if (view) view->ContentChanged(NodeOf(he));
    page->SetInnerText(NodeOf(he), Utf16ToUtf8(Wide(text, length)));
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementInnerText16(HELEMENT he, std::u16string* text) {
    Document* page = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page); r != HLDOM_OK) return r;
    if (!text) return HLDOM_INVALID_PARAMETER;
    *text = Utf8ToUtf16(page->InnerText(NodeOf(he)));
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutUpdateElement(HELEMENT he, BOOL remeasure) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (view) view->Update(NodeOf(he), remeasure != FALSE);
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementLocation(HELEMENT he, RECT* box) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!box) return HLDOM_INVALID_PARAMETER;
    // The box is read after the flush, so that it reflects changes made since the last layout.
    if (view) view->Flush();
    *box = page->BorderBox(NodeOf(he));
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutControlGetValue(HELEMENT he, VALUE* value) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!value || !view) return HLDOM_INVALID_PARAMETER;
    *value = view->ControlValue(NodeOf(he));
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutControlSetValue(HELEMENT he, const VALUE* value) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!value || !view) return HLDOM_INVALID_PARAMETER;
    view->SetControlValue(NodeOf(he), *value);
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutGetElementState(HELEMENT he, UINT* state) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!state || !view) return HLDOM_INVALID_PARAMETER;
    *state = view->StateOf(NodeOf(he));
    return HLDOM_OK;
}

// The final argument is ignored. The view is flushed before returning, so the caller need not ask
// for an update.
HLDOM_RESULT HTMLayoutSetElementState(HELEMENT he, UINT stateToSet, UINT stateToClear, BOOL) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!view) return HLDOM_INVALID_PARAMETER;
    view->SetState(NodeOf(he), stateToSet, stateToClear);
    view->Flush();
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutAttachEventHandlerEx(HELEMENT he, ElementEventProc proc, LPVOID tag, UINT subscription) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!proc || !view) return HLDOM_INVALID_PARAMETER;
    view->AttachHandler(NodeOf(he), proc, tag, subscription, false);
    return HLDOM_OK;
}

HLDOM_RESULT HTMLayoutDetachEventHandler(HELEMENT he, ElementEventProc proc, LPVOID tag) {
    Document* page = nullptr;
    View* view = nullptr;
    if (HLDOM_RESULT r = Resolve(he, &page, &view); r != HLDOM_OK) return r;
    if (!view) return HLDOM_INVALID_PARAMETER;
    // A proc and tag pair that the view does not detach gives HLDOM_OK_NOT_HANDLED rather than an
    // error code.
    return view->DetachHandler(NodeOf(he), proc, tag) ? HLDOM_OK : HLDOM_OK_NOT_HANDLED;
}

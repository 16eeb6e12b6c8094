/*
 * Hosts a page window and turns what it reports into virtual calls. Page notifications arrive
 * through the registered callback, pass NotifyCallback and are sorted by code in OnNotify;
 * behaviour notifications arrive as a window message, which WindowProc hands to OnBehaviorNotify.
 * Codes that OnNotify does not know go on to the parent window, while unknown behaviour codes are
 * answered with 0. The callback holds a raw pointer to this object, so it is registered once the
 * window exists and removed when the window is destroyed. The selector helpers look their element
 * up afresh on each call.
 */
#include "platform/htmlayout/HTMLayoutCtrl.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/base/CodePage.h"
#include "platform/htmlayout/EventHandler.h"
#include "platform/htmlayout/ResourceRequest.h"
#include "platform/process/Process.h"

namespace htmlayout {
namespace {

// A null window and a failed look-up both give null, so callers have one case to test.
HELEMENT Root(HWND hwnd) {
    HELEMENT root = nullptr;
    return hwnd && HTMLayoutGetRootElement(hwnd, &root) == HLDOM_OK ? root : nullptr;
}

HELEMENT First(HWND hwnd, const char* selector) {
    HELEMENT root = Root(hwnd);
    if (!root || !selector) return nullptr;
    HELEMENT found = nullptr;
    HTMLayoutSelectElements(
        root, selector,
        [](HELEMENT he, LPVOID param) {
            *static_cast<HELEMENT*>(param) = he;
            // TRUE ends the selection, so the first match in document order is kept; without it a
            // later match would overwrite it.
            return TRUE;
        },
        &found);
    return found;
}

// Null becomes an empty text, so the c_str() passed on to the engine is never null.
std::u16string Wide(const char* text) { return text ? platform::AnsiToUtf16(text) : std::u16string(); }

// Only links a desktop opener shows as documents: nothing that runs a program
// or could be read as one of the opener's options.
bool OpensAsDocument(const std::string& link) {
    std::string lower;
    std::transform(link.begin(), link.end(), std::back_inserter(lower),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* scheme : {"http://", "https://", "file://"})
        if (lower.rfind(scheme, 0) == 0) return lower.size() > std::char_traits<char>::length(scheme);
    return false;
}

// Starts the desktop's opener for the link, as an argument and never through a
// shell, and reaps it when it ends.
void OpenLink(const std::string& link) {
    // Shared with the detached thread below, which outlives this function and has to keep the
    // child object alive until the opener ends.
    auto opener = std::make_shared<platform::ChildProcess>();
    platform::SpawnOptions options;
    options.stdoutFd = platform::SpawnOptions::kNullDevice;
    options.stderrFd = platform::SpawnOptions::kNullDevice;
    if (!opener->Start({"xdg-open", link}, options)) return;
    std::thread([opener] {
        int code = platform::kStillActive;
        // Ends when the exit code is no longer the still-active value or can't be had; the wait
        // keeps the loop from spinning. Since this runs on its own thread, the page is not held up
        // by the opener.
        while (opener->GetExitCode(code) && code == platform::kStillActive)
            opener->WaitForExitOr(-1, 1000);
    }).detach();
}

}  // namespace

BEGIN_MESSAGE_MAP(CHTMLayoutCtrl, CWnd)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CHTMLayoutCtrl::~CHTMLayoutCtrl() { DestroyWindow(); }

BOOL CHTMLayoutCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The callback needs a window handle, so it can only be set after creation; notifications
    // raised during creation don't reach this object.
    if (!CWnd::Create(HTMLayoutClassNameA(), nullptr, style, rect, parent, id)) return FALSE;
    HTMLayoutSetCallback(m_hWnd, &CHTMLayoutCtrl::NotifyCallback, this);
    return TRUE;
}

BOOL CHTMLayoutCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // A pop-up stays one, owned by the parent's top-level window; Create would make it a child.
    if (style & WS_POPUP) {
        // The id is not used on this path: 0 is passed in its place, as a pop-up has no child id.
        if (!CWnd::CreateEx(exStyle, HTMLayoutClassNameA(), nullptr, style, rect, parent, 0)) return FALSE;
        HTMLayoutSetCallback(m_hWnd, &CHTMLayoutCtrl::NotifyCallback, this);
        return TRUE;
    }
    // Create is virtual, so a derived window's own Create also runs for child windows. It takes no
    // extended style, which is why that is added once the window exists.
    const BOOL created = Create(style, rect, parent, id);
    if (created) ModifyStyleEx(0, exStyle);
    return created;
}

void CHTMLayoutCtrl::OnNcDestroy() {
    // Unhooked before the base class finishes with the window, so no later page notification can
    // reach this object through the stored pointer.
    HTMLayoutSetCallback(m_hWnd, nullptr, nullptr);
    CWnd::OnNcDestroy();
}

bool CHTMLayoutCtrl::LoadHtml(const void* bytes, size_t size, const char* baseUrl) {
    const std::u16string base = Wide(baseUrl);
    return HTMLayoutLoadHtmlEx(m_hWnd, static_cast<LPCBYTE>(bytes), static_cast<UINT>(size), base.c_str()) != FALSE;
}

std::string CHTMLayoutCtrl::ReadHtmlFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Error: file not found '" + path + "'");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool CHTMLayoutCtrl::LoadHtmlFile(const std::string& path) {
    // The file is read completely before the engine is called, so a read that throws leaves the
    // current page in place.
    const std::string bytes = ReadHtmlFile(path);
    return LoadHtml(bytes.data(), bytes.size(), path.c_str());
}

dom::element CHTMLayoutCtrl::GetRootElement() const { return dom::element(Root(m_hWnd)); }

dom::element CHTMLayoutCtrl::FindFirstElement(const char* selector) const {
    // First returns a bare handle; the wrapper takes a use count on it, so the caller can keep it
    // even after the element leaves the page.
    return dom::element(First(m_hWnd, selector));
}

void CHTMLayoutCtrl::SetAttribute(const char* selector, const char* name, const char* value) {
    // A null value arrives as an empty text and therefore sets the attribute empty. Only
    // RemoveAttribute passes the null that takes it away.
    const std::u16string wide = Wide(value);
    HTMLayoutSetAttributeByName(First(m_hWnd, selector), name, wide.c_str());
}

void CHTMLayoutCtrl::RemoveAttribute(const char* selector, const char* name) {
    HTMLayoutSetAttributeByName(First(m_hWnd, selector), name, nullptr);
}

void CHTMLayoutCtrl::SetStyleAttribute(const char* selector, const char* name, const char* value) {
    // Here a null value, made empty, removes the element's own property, unlike in SetAttribute,
    // where it leaves an empty attribute.
    const std::u16string wide = Wide(value);
    HTMLayoutSetStyleAttribute(First(m_hWnd, selector), name, wide.c_str());
}

std::string CHTMLayoutCtrl::GetControlValue(const char* selector) const {
    VALUE value;
    // No match, a missing window and an element without a value all give an empty string, so
    // callers can't tell these from an empty input.
    if (HTMLayoutControlGetValue(First(m_hWnd, selector), &value) != HLDOM_OK) return std::string();
    return platform::Utf16ToAnsi(value.ToText());
}

LRESULT CHTMLayoutCtrl::NotifyCallback(UINT message, WPARAM wParam, LPARAM lParam, LPVOID param) {
    auto* self = static_cast<CHTMLayoutCtrl*>(param);
    // The parameter is the object given to HTMLayoutSetCallback. The window is checked as well,
    // since the handlers go on to use m_hWnd.
    if (!self || !::IsWindow(self->m_hWnd)) return 0;
    return self->OnNotify(message, wParam, lParam);
}

// The namespace must be spelled out: the bare name would find this member again and recurse
// without end.
LRESULT CHTMLayoutCtrl::LoadHtmlResource(HWND hwnd, LPCWSTR uri) { return htmlayout::LoadHtmlResource(hwnd, uri); }

LRESULT CHTMLayoutCtrl::OnNotify(UINT message, WPARAM wParam, LPARAM lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A null header counts as code 0, which matches no case and is forwarded; so is HLN_UPDATE_UI,
    // which has no handler here.
    switch (header ? header->code : 0) {
    case HLN_CREATE_CONTROL:
        return OnCreateControl(reinterpret_cast<NMHL_CREATE_CONTROL*>(lParam));
    case HLN_LOAD_DATA:
        return OnLoadData(reinterpret_cast<NMHL_LOAD_DATA*>(lParam));
    case HLN_CONTROL_CREATED:
        return OnControlCreated(reinterpret_cast<NMHL_CONTROL_CREATED*>(lParam));
    case HLN_DATA_LOADED:
        return OnDataLoaded(reinterpret_cast<NMHL_DATA_LOADED*>(lParam));
    case HLN_DOCUMENT_COMPLETE:
        return OnDocumentComplete();
    case HLN_DESTROY_CONTROL:
        return OnDestroyControl(reinterpret_cast<NMHL_DESTROY_CONTROL*>(lParam));
    case HLN_ATTACH_BEHAVIOR:
        return OnAttachBehavior(reinterpret_cast<NMHL_ATTACH_BEHAVIOR*>(lParam));
    default:
        return ForwardToParent(message, wParam, lParam);
    }
}

LRESULT CHTMLayoutCtrl::OnCommandEvent(NMHL_COMMAND_CLICK*) { return 0; }

LRESULT CHTMLayoutCtrl::OnBehaviorNotify(UINT, WPARAM, LPARAM lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header ? header->code : 0) {
    case BEHAVIOR_COMMAND_CLICK:
        return OnCommandEvent(reinterpret_cast<NMHL_COMMAND_CLICK*>(lParam));
    case BEHAVIOR_HYPERLINK:
        return OnHyperlinkNotify(reinterpret_cast<NMHL_HYPERLINK*>(lParam));
    default:
        return 0;
    }
}

LRESULT CHTMLayoutCtrl::ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam) {
    // The parent's answer becomes the answer to the page; without a parent it is 0.
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return parent ? ::SendMessage(parent, message, wParam, lParam) : 0;
}

LRESULT CHTMLayoutCtrl::OnCreateControl(NMHL_CREATE_CONTROL*) { return 0; }
LRESULT CHTMLayoutCtrl::OnControlCreated(NMHL_CONTROL_CREATED*) { return 0; }
LRESULT CHTMLayoutCtrl::OnDestroyControl(NMHL_DESTROY_CONTROL*) { return 0; }

LRESULT CHTMLayoutCtrl::OnHyperlinkNotify(NMHL_HYPERLINK* notification) {
    switch (notification->action) {
    case HYPERLINK_ENTER:
        return OnHyperlinkEnter(notification);
    case HYPERLINK_LEAVE:
        return OnHyperlinkLeave(notification);
    case HYPERLINK_CLICK:
        return OnHyperlink(notification);
    default:
        return 0;
    }
}

LRESULT CHTMLayoutCtrl::OnHyperlinkEnter(NMHL_HYPERLINK*) { return 0; }
LRESULT CHTMLayoutCtrl::OnHyperlinkLeave(NMHL_HYPERLINK*) { return 0; }

LRESULT CHTMLayoutCtrl::OnHyperlink(NMHL_HYPERLINK* notification) {
    const std::string link = notification->szHREF ? platform::Utf16ToAnsi(notification->szHREF) : std::string();
    // The target comes as written in the page, so a relative link such as "page2.htm" has no
    // scheme and does nothing here. A missing target becomes an empty string and fails the same
    // test.
    if (OpensAsDocument(link)) OpenLink(link);
    return 0;
}

LRESULT CHTMLayoutCtrl::OnLoadData(NMHL_LOAD_DATA* notification) {
    // This names the static member, which passes the request on to the namespace function.
    return LoadHtmlResource(m_hWnd, notification->uri);
}

LRESULT CHTMLayoutCtrl::OnDataLoaded(NMHL_DATA_LOADED*) { return 0; }
LRESULT CHTMLayoutCtrl::OnDocumentComplete() { return 0; }

LRESULT CHTMLayoutCtrl::OnAttachBehavior(NMHL_ATTACH_BEHAVIOR* notification) {
    // The result is dropped: 0 is returned whether or not a behaviour of that name was found.
    behavior::attach_to(notification);
    return 0;
}

LRESULT CHTMLayoutCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken out before the base class sees it, so this message doesn't go through the message map.
    if (message == WM_BEHAVIOR_NOTIFY) return OnBehaviorNotify(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace htmlayout

/*
 * Registers the grid's private messages and carries rows along with posted ones.
 * PostPropertyChanged stores a copy of the row in a process-wide table and posts its token; the
 * receiver trades the token for the copy through TakePostedRow, which empties the entry. A mutex
 * guards the table and the next token.
 */
#include "propertygrid/GWCMessages.h"

#include <map>
#include <mutex>

#include "propertygrid/PropertyItem.h"

// The ids are assigned at run time, so they cannot serve as case labels, and initialisers of
// globals in other files must not rely on them.
const UINT WM_PROPERTY_CHANGED = RegisterWindowMessageA("WM_PROPERTY_CHANGED");
const UINT WM_PROPERTYBUTTON_CLICKED = RegisterWindowMessageA("WM_PROPERTYBUTTON_CLICKED");
const UINT WM_GWCPROPERTYBUTTONBKG_CLICKED = RegisterWindowMessageA("WM_GWCPROPERTYBUTTONBKG_CLICKED");
const UINT WM_GWCINPLACE_LOOSEFOCUS = RegisterWindowMessageA("WM_GWCINPLACE_LOOSEFOCUS");
const UINT WM_GWCINPLACE_GAINFOCUS = RegisterWindowMessageA("WM_GWCINPLACE_GAINFOCUS");
const UINT WM_GWCINPLACE_SHOW = RegisterWindowMessageA("WM_GWCINPLACE_SHOW");
const UINT WM_GWCREQUESTLISTBOX = RegisterWindowMessageA("WM_GWCREQUESTLISTBOX");
const UINT WM_GWCHOTLINK_CLICKED = RegisterWindowMessageA("WM_GWCHOTLINK_CLICKED");
const UINT WM_GWCSELECTEDITEMDELETED = RegisterWindowMessageA("WM_GWCSELECTEDITEMDELETED");
const UINT WM_GWCINPLACE_FORBIDCLICKTHROUGH = RegisterWindowMessageA("WM_GWCINPLACE_FORBIDCLICKTHROUGH");
const UINT WM_GWCINPLACE_UPDATEVALUE = RegisterWindowMessageA("WM_GWCINPLACE_UPDATEVALUE");
const UINT WM_GWCPROPERTY_UPDOWN = RegisterWindowMessageA("WM_GWCPROPERTY_UPDOWN");
const UINT WM_GWCPROPERTY_BEGINEDIT = RegisterWindowMessageA("WM_GWCPROPERTY_BEGINEDIT");
const UINT WM_GWCFEEL_LIST_SETHEIGHT = RegisterWindowMessageA("WM_GWCFEEL_LIST_SETHEIGHT");
const UINT WM_GWC_WANTFOCUS = RegisterWindowMessageA("WM_GWC_WANTFOCUS");
const UINT WM_GWC_NOTIFYPARENT_ARROWKEY = RegisterWindowMessageA("WM_GWC_NOTIFYPARENT_ARROWKEY");

namespace gwc {
namespace {

// Tokens stay below the first page, where no object pointer can lie.
constexpr WPARAM kFirstToken = 1;
constexpr WPARAM kLastToken = 0xFFF;

// Holds the rows still waiting for their receiver; next stays between the first and last token.
struct PostedRows {
    std::mutex mutex;
    std::map<WPARAM, GWCDeepIterator> rows;
    WPARAM next = kFirstToken;
};

// Built on first use, so it does not depend on the order in which globals are initialised.
PostedRows& Posted() {
    static PostedRows posted;
    return posted;
}

}  // namespace

BOOL PostPropertyChanged(HWND to, const GWCDeepIterator& row) {
    PostedRows& posted = Posted();
    WPARAM token = 0;
    {
        std::lock_guard<std::mutex> lock(posted.mutex);
        // Refuses once all 4095 tokens are in use; without this the search below would never end.
        if (posted.rows.size() > kLastToken - kFirstToken)
            return FALSE;
        while (posted.rows.count(posted.next) != 0)
            posted.next = posted.next >= kLastToken ? kFirstToken : posted.next + 1;
        token = posted.next;
        posted.next = posted.next >= kLastToken ? kFirstToken : posted.next + 1;
        // Stored before posting, because a receiver on another thread could ask for the row at
        // once.
        posted.rows.emplace(token, row);
    }
    if (::PostMessage(to, WM_PROPERTY_CHANGED, token, 0))
        return TRUE;
    // No message carries the token after a failed post, so its copy is dropped.
    std::lock_guard<std::mutex> lock(posted.mutex);
    posted.rows.erase(token);
    return FALSE;
}

// On false, row is left untouched. A token works once: a second call with it finds nothing.
bool TakePostedRow(WPARAM wParam, GWCDeepIterator& row) {
    if (wParam < kFirstToken || wParam > kLastToken)
        return false;
    PostedRows& posted = Posted();
    std::lock_guard<std::mutex> lock(posted.mutex);
    auto it = posted.rows.find(wParam);
    if (it == posted.rows.end())
        return false;
    row = it->second;
    posted.rows.erase(it);
    return true;
}

BOOL PostGainFocus(HWND to, HWND editor) {
    return ::PostMessage(to, WM_GWCINPLACE_GAINFOCUS, reinterpret_cast<WPARAM>(editor), 0);
}

bool DropQueuedChar(HWND hwnd, WPARAM key) {
    MSG msg{};
    // Looks without removing first, so a different character stays in the queue.
    if (!::PeekMessage(&msg, hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) || msg.wParam != key)
        return false;
    return ::PeekMessage(&msg, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE) != FALSE;
}

}  // namespace gwc

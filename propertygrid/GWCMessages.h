#pragma once
// The window messages between the grid's list window, its control and the
// in-place editors, registered by name once per process.
#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

class GWCDeepIterator;

extern const UINT WM_PROPERTY_CHANGED;
extern const UINT WM_PROPERTYBUTTON_CLICKED;
extern const UINT WM_GWCPROPERTYBUTTONBKG_CLICKED;
extern const UINT WM_GWCINPLACE_LOOSEFOCUS;
extern const UINT WM_GWCINPLACE_GAINFOCUS;
extern const UINT WM_GWCINPLACE_SHOW;
extern const UINT WM_GWCREQUESTLISTBOX;
extern const UINT WM_GWCHOTLINK_CLICKED;
extern const UINT WM_GWCSELECTEDITEMDELETED;
extern const UINT WM_GWCINPLACE_FORBIDCLICKTHROUGH;
extern const UINT WM_GWCINPLACE_UPDATEVALUE;
extern const UINT WM_GWCPROPERTY_UPDOWN;
extern const UINT WM_GWCPROPERTY_BEGINEDIT;
extern const UINT WM_GWCFEEL_LIST_SETHEIGHT;
extern const UINT WM_GWC_WANTFOCUS;
extern const UINT WM_GWC_NOTIFYPARENT_ARROWKEY;

namespace gwc {

// Posts WM_PROPERTY_CHANGED for a row. A posted message is handled after the
// editor may have been re-bound to another row, so it carries a token for a
// copy of the row that the receiver takes (TakePostedRow) instead of a
// pointer to the editor's member.
BOOL PostPropertyChanged(HWND to, const GWCDeepIterator& row);
// The row copy a posted WM_PROPERTY_CHANGED named by wParam, removed from the
// table; false when wParam is no token (a sent message's row pointer).
bool TakePostedRow(WPARAM wParam, GWCDeepIterator& row);

// Posts WM_GWCINPLACE_GAINFOCUS with the editor's window handle; the
// receiver checks that the handle is still a window inside it.
BOOL PostGainFocus(HWND to, HWND editor);

// Removes a WM_CHAR of `key` for `hwnd` when one is the next character
// message queued for that window; nothing else is taken from the queue.
bool DropQueuedChar(HWND hwnd, WPARAM key);

}  // namespace gwc

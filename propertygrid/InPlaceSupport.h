#pragma once
// What the in-place editors share: a flicker-free paint context and the few
// questions every editor asks about its row and about where the focus went.
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWnd.h"
#include "propertygrid/PropertyItem.h"

class GWCCustomDrawManager;

// Paints into a bitmap of the target's clip box and copies it to the target
// when it goes.
class GWCMemDC : public CDC {
public:
    explicit GWCMemDC(CDC* target);
    ~GWCMemDC() override;
    GWCMemDC(const GWCMemDC&) = delete;
    GWCMemDC& operator=(const GWCMemDC&) = delete;

private:
    CBitmap bitmap_;
    CBitmap* oldBitmap_ = nullptr;
    CDC* target_;
    CRect rect_;
    bool memory_ = false;
};

namespace gwc {

GWCPropertyValue* ValueOf(const GWCDeepIterator& row);
GWCCustomDrawManager* DrawManagerOf(const GWCDeepIterator& row);
// The row's draw-manager background colour (the window colour without one).
COLORREF BackColorOf(const GWCDeepIterator& row);
void FillBackground(const GWCDeepIterator& row, CDC* dc, const CRect& rect);
// A solid brush of the row's background colour, kept in `brush` (the old one
// deleted), with the context's background colour set to it.
HBRUSH BackBrush(HBRUSH& brush, CDC* dc, const GWCDeepIterator& row);

bool KeyHeld(int key);
// WM_NEXTDLGCTL to `to`: backwards while Shift is held.
void PostNextDlgCtl(CWnd* to);
// The focus moving to `next` stays with the editor whose parent is `parent`:
// `next` is the parent or a window owned by it (or, without owner, its child).
bool FocusStaysWith(CWnd* parent, CWnd* next);
// Sends WM_GWCINPLACE_LOOSEFOCUS to the parent unless the focus stays with it.
void ReportLeaving(CWnd* parent, CWnd* next);
// Starts the row's edit cycle, once, when the editor's text first differs from the value.
void BeginEditOnTextChange(CWnd* editor, GWCDeepIterator& row, bool& editCycle);
// The window has the focus, or a window inside it has.
bool HasFocusWithin(const CWnd* wnd);
// tmHeight of the font in the window's context.
int FontHeight(CWnd* wnd, HFONT font);

}  // namespace gwc

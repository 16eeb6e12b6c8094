/*
 * Two flat system controls that edit a key combination and a date and time in place. A shared
 * template paints the strip and background around the control and posts the change notice. Leaving
 * is what commits: Return and Escape merely move the focus to the parent, and the focus loss then
 * compares the control with the row's stored value, writes a difference, posts it and tells the
 * parent. The date editor puts this off while the focus is in its calendar. The row must be set
 * before editing, because the storage is reached through it.
 */
#include "propertygrid/InPlaceHotKey.h"

#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Input.h"
#include "platform/win32/controls/Locale.h"
#include "propertygrid/Factories.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"

// ---- Shared part

template <typename Control>
int GWCFlatInPlaceControl<Control>::FlatCreate(LPCREATESTRUCT cs) {
    if (Control::OnCreate(cs) == -1)
        return -1;
    // SWP_FRAMECHANGED makes Windows work out the non-client area again, so the client edge goes
    // at once.
    this->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return 0;
}

template <typename Control>
void GWCFlatInPlaceControl<Control>::FlatNcCalcSize(NCCALCSIZE_PARAMS* params) {
    // The left side is narrowed before the default handling, so the client area starts that much
    // further right. FlatNcPaint fills exactly this strip; the two widths must stay equal or a gap
    // or overlap shows.
    params->rgrc[0].left += GWCGetTextMargin() - 2;
    this->Default();
}

template <typename Control>
void GWCFlatInPlaceControl<Control>::FlatNcPaint() {
    CRect client;
    this->GetClientRect(&client);
    CWindowDC dc(this);
    gwc::FillBackground(row_, &dc, CRect(0, 0, GWCGetTextMargin() - 2, client.Height()));
}

template <typename Control>
void GWCFlatInPlaceControl<Control>::FlatErase(CDC* dc) {
    CRect client;
    this->GetClientRect(&client);
    gwc::FillBackground(row_, dc, client);
}

template <typename Control>
void GWCFlatInPlaceControl<Control>::FlatSetFocus(CWnd* old) {
    this->Default();
    // A null old window means the focus came from outside this thread's windows, for example on a
    // switch back to the application. The parent is told by a posted message, after this focus
    // change has finished.
    if (old == nullptr)
        if (CWnd* parent = this->GetParent())
            gwc::PostGainFocus(parent->GetSafeHwnd(), this->m_hWnd);
}

template <typename Control>
void GWCFlatInPlaceControl<Control>::PostChanged() {
    // Posted with a copy of the row: by the time the list window reads it
    // this editor may serve another row, or have a new window.
    if (CWnd* parent = this->GetParent())
        gwc::PostPropertyChanged(parent->GetSafeHwnd(), row_);
}

namespace {
bool SwallowReturnOrEscape(CWnd* editor, MSG* msg) {
    // The window test leaves keys meant for child windows alone. Moving the focus to the parent
    // sends WM_KILLFOCUS to the editor, so both keys end in its normal commit path.
    if (msg->message != WM_KEYDOWN || msg->hwnd != editor->GetSafeHwnd() ||
        (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
        return false;
    gwc::DropQueuedChar(msg->hwnd, msg->wParam);
    if (CWnd* parent = editor->GetParent())
        parent->SetFocus();
    return true;
}
}  // namespace

// ---- Hot key

BEGIN_MESSAGE_MAP(GWCInPlaceHotKey, CHotKeyCtrl)
ON_WM_CREATE()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_KILLFOCUS()
ON_REGISTERED_MESSAGE(WM_GWCSELECTEDITEMDELETED, OnRowDeleted)
END_MESSAGE_MAP()

GWCInPlaceHotKey::~GWCInPlaceHotKey() = default;

DWORD GWCInPlaceHotKey::StoredForm(DWORD controlHotKey) {
    // Ctrl+A comes from the control as 0x0241 and is stored as 0x00020041: the modifier byte 0x02
    // moves up to bit 16, the key byte 0x41 stays.
    return (static_cast<DWORD>(HIBYTE(LOWORD(controlHotKey))) << 16) | LOBYTE(LOWORD(controlHotKey));
}

DWORD* GWCInPlaceHotKey::Storage() const {
    // The cast gives null when the row holds another kind of value, so callers must test the
    // result before reading or writing.
    auto* value = dynamic_cast<GWCHotKeyPropertyValue*>(gwc::ValueOf(row_));
    return value ? value->GetHotKey() : nullptr;
}

BOOL GWCInPlaceHotKey::PreTranslateMessage(MSG* msg) {
    if (SwallowReturnOrEscape(this, msg))
        return TRUE;
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        // Every other key is the control's: no accelerator or parent takes it.
        ::TranslateMessage(msg);
        ::DispatchMessage(msg);
        // TRUE tells the message loop that the key is done; otherwise it would be dispatched a
        // second time.
        return TRUE;
    }
    return CHotKeyCtrl::PreTranslateMessage(msg);
}

BOOL GWCInPlaceHotKey::OnEraseBkgnd(CDC* dc) {
    FlatErase(dc);
    dc->SetBkMode(TRANSPARENT);
    return TRUE;
}

void GWCInPlaceHotKey::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // OnGetDlgCode claims all keys, so the dialog manager does not move on Tab and the step to the
    // next control is asked for here.
    if (key == VK_TAB) {
        gwc::PostNextDlgCtl(GetParent());
        return;
    }
    if (key == VK_RETURN)
        return;
    CHotKeyCtrl::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceHotKey::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    DWORD* storage = Storage();
    // The control answers with the modifiers in its high byte, the value
    // keeps them in its high word: compared as stored, or every key with a
    // modifier would look like a change.
    if (!editCycle_ && storage && StoredForm(GetHotKey()) != *storage) {
        // Set before the message, so the parent hears of the edit once until the focus loss clears
        // the flag. The storage is not written yet; that waits for OnKillFocus.
        editCycle_ = true;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row_), 0);
    }
    CHotKeyCtrl::OnKeyUp(key, repeat, flags);
}

void GWCInPlaceHotKey::OnPaint() {
    // Just the key byte decides, so modifiers alone (0x0200) also count as no hot key.
    // ValidateRect replaces the BeginPaint of the default handler; without it Windows would go on
    // sending WM_PAINT.
    if (LOBYTE(LOWORD(GetHotKey())) == 0) {
        // The system's text for no hot key is not shown; only the caret.
        ValidateRect(nullptr);
        ::SetCaretPos(0, 1);
        return;
    }
    Default();
}

BOOL GWCInPlaceHotKey::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

void GWCInPlaceHotKey::OnKillFocus(CWnd* next) {
    // The control finishes its own focus handling first. The change is posted but the leaving is
    // sent, so the parent handles the leaving before the change.
    Default();
    if (DWORD* storage = Storage()) {
        const DWORD now = StoredForm(GetHotKey());
        if (now != *storage) {
            *storage = now;
            PostChanged();
        }
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_GWCINPLACE_LOOSEFOCUS, reinterpret_cast<WPARAM>(next), 0);
    editCycle_ = false;
}

LRESULT GWCInPlaceHotKey::OnRowDeleted(WPARAM, LPARAM) {
    // An empty row keeps a later focus loss from writing into the deleted item.
    row_ = GWCDeepIterator();
    return 0;
}

// ---- Date and time

BEGIN_MESSAGE_MAP(GWCInPlaceDateTime, CDateTimeCtrl)
ON_WM_CREATE()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KEYDOWN()
ON_NOTIFY_REFLECT(DTN_DATETIMECHANGE, OnDateTimeChange)
ON_NOTIFY_REFLECT(DTN_CLOSEUP, OnCloseUp)
ON_WM_KILLFOCUS()
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_GWCSELECTEDITEMDELETED, OnRowDeleted)
END_MESSAGE_MAP()

BOOL GWCInPlaceDateTime::PreTranslateMessage(MSG* msg) {
    if (SwallowReturnOrEscape(this, msg))
        return TRUE;
    return CDateTimeCtrl::PreTranslateMessage(msg);
}

BOOL GWCInPlaceDateTime::OnEraseBkgnd(CDC* dc) {
    FlatErase(dc);
    return TRUE;
}

void GWCInPlaceDateTime::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_TAB)
        gwc::PostNextDlgCtl(GetParent());
    CDateTimeCtrl::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceDateTime::OnDateTimeChange(NMHDR*, LRESULT* result) {
    *result = 0;
    gwc::BeginEditOnTextChange(this, row_, editCycle_);
}

void GWCInPlaceDateTime::OnCloseUp(NMHDR*, LRESULT* result) {
    *result = 0;
    const HWND focus = ::GetFocus();
    if (focus == m_hWnd) {
        if (CWnd* parent = GetParent())
            parent->SetFocus();  // which commits
    } else if (!row_.IsEnd()) {
        // The calendar closed because the user went elsewhere with it open:
        // the picker lost the focus to it before, so it commits now.
        Commit(CWnd::FromHandle(focus));
    }
}

void GWCInPlaceDateTime::OnKillFocus(CWnd* next) {
    Default();
    const HWND calendar = Calendar();
    const HWND to = next ? next->GetSafeHwnd() : nullptr;
    // The drop-down takes the focus (passing through no window while it
    // becomes active): editing goes on.
    if (calendar && (to == nullptr || to == calendar)) {
        editCycle_ = false;
        return;
    }
    Commit(next);
}

HWND GWCInPlaceDateTime::Calendar() const { return reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL)); }

// The single place where the date is written, reached from OnKillFocus and from a calendar closing
// after the focus had gone. A calendar still open is closed by a posted Escape.
void GWCInPlaceDateTime::Commit(CWnd* next) {
    if (const HWND calendar = Calendar())
        ::PostMessage(calendar, WM_KEYDOWN, VK_ESCAPE, 0);
    auto* value = dynamic_cast<GWCDateTimePropertyValue*>(gwc::ValueOf(row_));
    if (GWCDateTime* stored = value ? value->GetDateTime() : nullptr) {
        GWCDateTime read;
        SYSTEMTIME time{};
        const DWORD answer = GetTime(&time);
        // Status 0 is a usable date, 2 is the picker's "none" state, and 1 covers a failed read or
        // conversion.
        if (answer == GDT_VALID) {
            DATE date = 0;
            read.status = SystemTimeToVariantTime(&time, &date) ? 0 : 1;
            read.date = date;
        } else {
            read.status = answer == GDT_NONE ? 2 : 1;
        }
        // Two "none" states are equal whatever their dates. Status 1 on either side never counts
        // as equal, so it is stored and posted.
        const bool same = (stored->status == 0 && read.status == 0 && stored->date == read.date) ||
                          (stored->status == 2 && read.status == 2);
        if (!same) {
            *stored = read;
            PostChanged();
        }
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_GWCINPLACE_LOOSEFOCUS, reinterpret_cast<WPARAM>(next), 0);
    editCycle_ = false;
}

LRESULT GWCInPlaceDateTime::OnWantFocus(WPARAM wParam, LPARAM) {
    // Shift or Ctrl alone answers -1; any other key answers 0.
    return wParam == VK_SHIFT || wParam == VK_CONTROL ? -1 : 0;
}

LRESULT GWCInPlaceDateTime::OnRowDeleted(WPARAM, LPARAM) {
    row_ = GWCDeepIterator();
    return 0;
}

// The template bodies live in this source file, so they must be instantiated here for both
// controls. A further control type needs its own line or its editor will not link.
template class GWCFlatInPlaceControl<CHotKeyCtrl>;
template class GWCFlatInPlaceControl<CDateTimeCtrl>;

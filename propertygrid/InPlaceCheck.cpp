/*
 * Paints and drives three self-drawn editors that write to the row's value at the key press or
 * click itself, with no commit step. A handler picks an option, Toggle or Select writes it with
 * SetEditedText, and Changed then reports to the parent, preceded by a begin-edit message for the
 * first change of an edit cycle. OnPaint lays out the lines and has DrawLine read the value
 * afresh, so no checked state is cached here. A cycle lasts until the focus leaves, and the row
 * iterator is emptied when the rows are deleted.
 */
#include "propertygrid/InPlaceCheck.h"

#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Input.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"
#include "propertygrid/PropertyValue.h"

namespace {
const UINT kLabel = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// A square whose side is the line height less 4. A line with left 0, top 0 and bottom 17 and an
// inset of 3 gives top 2 and bottom 15, so the box runs from x 3 to 16.
CRect BoxOf(const CRect& line, int inset) {
    CRect box(line.left + inset, line.top + 2, 0, line.bottom - 2);
    box.right = box.left + box.Height();
    return box;
}
}  // namespace

// ---- Common part

BEGIN_MESSAGE_MAP(GWCInPlaceCheckBase, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_GETDLGCODE()
ON_WM_SETCURSOR()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_GWCSELECTEDITEMDELETED, OnRowDeleted)
END_MESSAGE_MAP()

LPCSTR GWCInPlaceCheckBase::ClassName() {
    static const LPCSTR name = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return name;
}

// A missing value counts as no options, so the classes with lines then draw none and hit none.
int GWCInPlaceCheckBase::OptionCount() const {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    return value ? value->GetOptionCount() : 0;
}

int GWCInPlaceCheckBase::LineHeight() const {
    const int count = LineCount();
    // Without options there is nothing to divide by.
    if (count <= 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    // The extra pixel lets the last line end just below the client. A height of 59 with 3 options
    // gives 60 / 3 = 20; without it the lines would be 19 high and leave two pixels over.
    return (client.Height() + 1) / count;
}

int GWCInPlaceCheckBase::LineAt(CPoint point) const {
    const int h = LineHeight();
    // A zero height would divide by zero below. A negative y needs its own test because -5 / 20
    // truncates to 0 and would hit the first line.
    if (h == 0 || point.y < 0)
        return -1;
    const int line = point.y / h;
    return line < LineCount() ? line : -1;
}

// OnEraseBkgnd erases nothing, so the background has to be filled here before any line is drawn.
void GWCInPlaceCheckBase::OnPaint() {
    CPaintDC paint(this);
    GWCMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    CRect fill = client;
    // Matches the pixel that LineHeight adds, so the last line lies on filled ground.
    fill.bottom += 1;
    gwc::FillBackground(row_, &dc, fill);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const auto oldFont = font_ ? ::SelectObject(dc.GetSafeHdc(), font_) : nullptr;
    const int count = LineCount();
    const int h = LineHeight();
    // The check box gets the whole client instead of a computed line, and draws even where the
    // line height is of no use.
    if (!HasLines()) {
        DrawLine(&dc, 0, client);
    } else if (h > 0) {
        for (int i = 0; i < count; ++i)
            DrawLine(&dc, i, CRect(client.left, client.top + i * h, client.right, client.top + (i + 1) * h));
    }
    // The font is only borrowed, so it must not stay selected in a device context that is about to
    // go.
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
    dc.SetBkMode(mode);
}

BOOL GWCInPlaceCheckBase::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // The window class has no cursor, so the arrow is set above; the base call still lets the
    // parent have its say.
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

LRESULT GWCInPlaceCheckBase::OnSetFontMessage(WPARAM wParam, LPARAM) {
    // Only the handle is kept. It stays the sender's property and has to outlive its use in
    // OnPaint.
    font_ = reinterpret_cast<HFONT>(wParam);
    Invalidate();
    return 0;
}

LRESULT GWCInPlaceCheckBase::OnWantFocus(WPARAM wParam, LPARAM) {
    // Only Return and Tab get 0. The text edit answers the other way round, with -1 for Shift and
    // Ctrl alone.
    return wParam == VK_RETURN || wParam == VK_TAB ? 0 : -1;
}

LRESULT GWCInPlaceCheckBase::OnRowDeleted(WPARAM, LPARAM) {
    // A key, click or paint that comes later would otherwise reach the deleted row through the old
    // iterator.
    row_ = GWCDeepIterator();
    return 0;
}

void GWCInPlaceCheckBase::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    // No line index equals -1, so the focus frame disappears with the next paint.
    if (HasLines())
        currentLine_ = -1;
    Invalidate();
    CWnd* parent = GetParent();
    if (parent)
        parent->Invalidate();
    gwc::ReportLeaving(parent, next);
    // The next change after the focus returns announces a new edit.
    editCycle_ = false;
}

void GWCInPlaceCheckBase::StartCycle() {
    if (editCycle_)
        return;
    // Set before the send, because SendMessage runs the parent's handler at once and a change made
    // from there must not announce a second begin.
    editCycle_ = true;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row_), 0);
}

// Callers write the value first, so the parent finds the new value in place even when it handles
// the begin-edit message.
void GWCInPlaceCheckBase::Changed() {
    StartCycle();
    Invalidate();
    if (CWnd* parent = GetParent()) {
        parent->Invalidate();
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
    }
}

void GWCInPlaceCheckBase::PostGainFocusIfFromNowhere(CWnd* old) {
    // A null window means that no window known here gave up the focus, as when the user comes back
    // from another program.
    if (old == nullptr)
        if (CWnd* parent = GetParent())
            gwc::PostGainFocus(parent->GetSafeHwnd(), m_hWnd);
}

// ---- Check box

BEGIN_MESSAGE_MAP(GWCInPlaceCheckBox, GWCInPlaceCheckBase)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL GWCInPlaceCheckBox::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // Ends the handling here: unlike in the base handler, the parent is not asked and cannot
    // change the arrow.
    return TRUE;
}

void GWCInPlaceCheckBox::Toggle() {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (!value)
        return;
    // The comparison is exact, so every text other than "True", an empty one included, counts as
    // unchecked and turns into "True".
    value->SetEditedText(value->GetText(nullptr).Compare("True") == 0 ? "False" : "True");
    Changed();
}

void GWCInPlaceCheckBox::DrawLine(CDC* dc, int, const CRect& line) {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    GWCCustomDrawManager* manager = gwc::DrawManagerOf(row_);
    if (!value)
        return;
    const int margin = GWCGetTextMargin();
    const CRect box = BoxOf(line, margin);
    if (manager)
        manager->DrawCheckBox(dc, &box, value->GetDisplayText().Compare("True") == 0,
                              row_.GetItem()->IsEnabledFlag());
    CRect label(box.right + margin - 1, line.top, line.right, line.bottom);
    dc->DrawText(value->GetCaption(), &label, kLabel);
    // This editor keeps no focus line, so the real focus is asked. Without a caption there is no
    // label to frame.
    if (::GetFocus() == m_hWnd && !value->GetCaption().IsEmpty()) {
        CRect focus(label.left - 2, label.top + 1, label.right, label.bottom - 1);
        dc->DrawFocusRect(&focus);
    }
}

// OnGetDlgCode claims all keys, so the dialog does not handle Tab by itself and the move to the
// next control is requested here.
void GWCInPlaceCheckBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SPACE)
        Toggle();
    else if (key == VK_TAB)
        gwc::PostNextDlgCtl(GetParent());
    CWnd::OnKeyDown(key, repeat, flags);
}

// A click anywhere in the client toggles, label included, and the click that brings the focus
// already counts.
void GWCInPlaceCheckBox::OnLButtonDown(UINT flags, CPoint point) {
    Toggle();
    SetFocus();
    CWnd::OnLButtonDown(flags, point);
}

void GWCInPlaceCheckBox::OnSetFocus(CWnd* old) {
    PostGainFocusIfFromNowhere(old);
    Invalidate();
    CWnd::OnSetFocus(old);
}

// ---- Multi-check

BEGIN_MESSAGE_MAP(GWCInPlaceMultiCheckBox, GWCInPlaceCheckBase)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void GWCInPlaceMultiCheckBox::Toggle(int index) {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    // OnKeyDown passes the focus line unchecked, so -1 can arrive here and is ignored.
    if (!value || index < 0 || index >= value->GetOptionCount())
        return;
    // Each option is a value with its own "True" or "False"; the parent is told of the row, not of
    // the option.
    GWCPropertyValue* option = value->GetOption(index);
    option->SetEditedText(option->GetText(nullptr).Compare("True") == 0 ? "False" : "True");
    Changed();
}

void GWCInPlaceMultiCheckBox::DrawLine(CDC* dc, int index, const CRect& line) {
    // Needs no null test, since OnPaint asks only for lines below LineCount, which is 0 without a
    // value.
    GWCPropertyValue* option = gwc::ValueOf(row_)->GetOption(index);
    const int margin = GWCGetTextMargin();
    const CRect box = BoxOf(line, margin);
    if (GWCCustomDrawManager* manager = gwc::DrawManagerOf(row_))
        manager->DrawCheckBox(dc, &box, option->GetText(nullptr).Compare("True") == 0,
                              row_.GetItem()->IsEnabledFlag());
    CRect label(box.right + margin - 1, line.top, line.right, line.bottom);
    dc->DrawText(option->GetCaption(), &label, kLabel);
    if (index == currentLine_) {
        CRect focus(label.left - 2, label.top + 1, label.right, label.bottom - 1);
        dc->DrawFocusRect(&focus);
    }
}

void GWCInPlaceMultiCheckBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const int count = OptionCount();
    switch (key) {
    case VK_SPACE:
        if (count > 0)
            Toggle(currentLine_);
        break;
    case VK_RETURN:
        currentLine_ = 0;
        Invalidate();
        break;
    case VK_ESCAPE:
        // Escape gives up the focus but takes nothing back: the toggles were written when they
        // were made.
        if (CWnd* parent = GetParent())
            parent->SetFocus();
        break;
    case VK_TAB:
        gwc::PostNextDlgCtl(GetParent());
        break;
    case VK_UP:
        if (count > 0) {
            currentLine_ = currentLine_ <= 0 ? count - 1 : currentLine_ - 1;
            Invalidate();
        }
        break;
    case VK_DOWN:
        if (count > 0) {
            // Wraps at the bottom: with 3 options, 2 leads to 0, and -1 also starts at 0.
            currentLine_ = currentLine_ >= count - 1 ? 0 : currentLine_ + 1;
            Invalidate();
        }
        break;
    default:
        break;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceMultiCheckBox::OnLButtonDown(UINT flags, CPoint point) {
    if (OptionCount() > 0) {
        const int line = LineAt(point);
        if (line >= 0) {
            // Set before SetFocus, since OnSetFocus picks the first line only when none is marked.
            currentLine_ = line;
            Toggle(line);
        }
        SetFocus();
    }
    CWnd::OnLButtonDown(flags, point);
}

void GWCInPlaceMultiCheckBox::OnSetFocus(CWnd* old) {
    PostGainFocusIfFromNowhere(old);
    if (currentLine_ == -1)
        currentLine_ = 0;
    Invalidate();
    CWnd::OnSetFocus(old);
}

// ---- Radio buttons

BEGIN_MESSAGE_MAP(GWCInPlaceRadioButtons, GWCInPlaceCheckBase)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

int GWCInPlaceRadioButtons::CurrentOption() const {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (!value)
        return -1;
    if (value->GetType() == GWCType_Enum) {
        int data = -1;
        value->GetText(&data);
        return data;
    }
    // Not an enum: no option number comes with the text, so the option
    // showing the same text is the current one.
    const CString text = value->GetText(nullptr);
    // With duplicate texts the first option wins.
    for (int i = 0; i < value->GetOptionCount(); ++i)
        if (value->GetOption(i)->GetText(nullptr).Compare(text) == 0)
            return i;
    return -1;
}

void GWCInPlaceRadioButtons::Select(int index) {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (!value || index < 0 || index >= value->GetOptionCount())
        return;
    // The option's text is written, not its number; CurrentOption finds the number again from the
    // value.
    value->SetEditedText(value->GetOption(index)->GetText(nullptr));
    currentLine_ = index;
    Changed();
}

void GWCInPlaceRadioButtons::DrawLine(CDC* dc, int index, const CRect& line) {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    const int margin = GWCGetTextMargin();
    // The circle sits one pixel left of where a check box would, and its label one pixel further
    // off, so labels line up: with margin 4 and side 13 both start at x 20.
    const CRect box = BoxOf(line, margin - 1);
    if (GWCCustomDrawManager* manager = gwc::DrawManagerOf(row_))
        manager->DrawRadioButton(dc, &box, CurrentOption() == index, row_.GetItem()->IsEnabledFlag());
    CRect label(box.right + margin, line.top, line.right, line.bottom);
    dc->DrawText(value->GetOption(index)->GetText(nullptr), &label, kLabel);
    if (index == currentLine_) {
        CRect focus(label.left - 2, label.top + 1, label.right, label.bottom - 1);
        dc->DrawFocusRect(&focus);
    }
}

void GWCInPlaceRadioButtons::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const int count = OptionCount();
    // The arrows move from the option the value holds, not from the focus line, and select at
    // once.
    const int current = CurrentOption();
    switch (key) {
    case VK_RETURN:
        currentLine_ = current;
        Invalidate();
        break;
    case VK_TAB:
        gwc::PostNextDlgCtl(GetParent());
        break;
    case VK_UP:
        // With 3 options, 0 and -1 both go up to 2.
        if (count > 0)
            Select(current <= 0 ? count - 1 : current - 1);
        break;
    case VK_DOWN:
        if (count > 0)
            Select(current < 0 || current >= count - 1 ? 0 : current + 1);
        break;
    default:
        break;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceRadioButtons::OnLButtonDown(UINT flags, CPoint point) {
    if (OptionCount() > 0) {
        const int line = LineAt(point);
        // A click on the chosen option sends no change message.
        if (line >= 0 && line != CurrentOption())
            Select(line);
        SetFocus();
    }
    CWnd::OnLButtonDown(flags, point);
}

void GWCInPlaceRadioButtons::OnSetFocus(CWnd* old) {
    PostGainFocusIfFromNowhere(old);
    // If no option matches, this is -1 and no line is framed.
    currentLine_ = CurrentOption();
    Invalidate();
    CWnd::OnSetFocus(old);
}

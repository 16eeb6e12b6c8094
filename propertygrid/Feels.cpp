/*
 * Makes, places and fills the editor windows that appear over a row's value. The first
 * CreateInPlaceWnd call of a derived feel makes its editor, and Adopt stores it in inPlaceWnd_
 * with the control's font; later calls reuse that object for other rows. After AnnounceShow the
 * editor is bound to the row and moved over the value, in an order that differs between feels, and
 * Show makes it visible and returns it. MoveInPlaceWnd is virtual, so the shared helpers reach the
 * placement of the feel in use.
 */
#include "propertygrid/Feels.h"

#include <algorithm>

#include "platform/mfc/CPaintDC.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceButton.h"
#include "propertygrid/InPlaceCheck.h"
#include "propertygrid/InPlaceEdit.h"
#include "propertygrid/InPlaceHotKey.h"
#include "propertygrid/InPlaceList.h"
#include "propertygrid/InPlaceSlider.h"
#include "propertygrid/InPlaceSpin.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"
#include "propertygrid/Factories.h"
#include "platform/win32/controls/Locale.h"

// The list window is read from the owner once, here, and kept as the parent of the editors made
// later.
GWCPropertyFeel::GWCPropertyFeel(GWCPropertiesCtrl* owner) : list_(owner->GetListWnd()), owner_(owner) {}

GWCPropertyFeel::~GWCPropertyFeel() {
    if (inPlaceWnd_) {
        // The window goes before the object, so that its destroy messages still reach the complete
        // derived editor.
        if (inPlaceWnd_->GetSafeHwnd())
            inPlaceWnd_->DestroyWindow();
        delete inPlaceWnd_;
    }
}

// The base version makes nothing: it shows an editor that already exists, where it stands, and
// returns null when there is none.
CWnd* GWCPropertyFeel::CreateInPlaceWnd(int, int, int, int, GWCDeepIterator*) {
    if (inPlaceWnd_ && inPlaceWnd_->GetSafeHwnd())
        inPlaceWnd_->ShowWindow(SW_SHOW);
    return inPlaceWnd_;
}

void GWCPropertyFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator*) {
    if (!inPlaceWnd_ || !inPlaceWnd_->GetSafeHwnd())
        return;
    // The bottom pixel row stays free for the grid line.
    inPlaceWnd_->SetWindowPos(nullptr, left, top, right - left, bottom - 1 - top,
                              SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    // SWP_NOREDRAW kept the move from painting, so the frame, the background and the child windows
    // are painted here at once.
    inPlaceWnd_->RedrawWindow(nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Passes the control's present font to an editor that already has a window; one made later gets it
// in Adopt. A null handle makes a standard control fall back to the system font.
void GWCPropertyFeel::SetFont() {
    if (inPlaceWnd_ && inPlaceWnd_->GetSafeHwnd()) {
        CFont* font = owner_->GetFont();
        inPlaceWnd_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr),
                                 TRUE);
    }
}

int GWCPropertyFeel::FontHeight() {
    CClientDC dc(inPlaceWnd_);
    CFont* old = dc.SelectObject(owner_->GetFont());
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    // The old font must be back in the DC before the DC is released at the end of the scope.
    dc.SelectObject(old);
    return metrics.tmHeight;
}

// The window must exist by now, because the font is sent to it as a message. From here on the
// destructor destroys and deletes the editor.
void GWCPropertyFeel::Adopt(CWnd* editor) {
    inPlaceWnd_ = editor;
    CFont* font = owner_->GetFont();
    editor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), TRUE);
}

// Sent, not posted, so the list window has handled the message before the editor is moved or
// shown.
void GWCPropertyFeel::AnnounceShow() {
    list_->SendMessage(WM_GWCINPLACE_SHOW, reinterpret_cast<WPARAM>(inPlaceWnd_), 0);
}

CWnd* GWCPropertyFeel::Show() {
    inPlaceWnd_->ShowWindow(SW_SHOW);
    return inPlaceWnd_;
}

// The window starts with an empty rectangle and gets its real place from MoveInPlaceWnd.
bool GWCPropertyFeel::CreateGeneric(CWnd* editor, DWORD style, const char* title) {
    return editor->Create(nullptr, title, style, CRect(0, 0, 0, 0), list_, id_) != FALSE;
}

// ---- Text edit feels

CWnd* GWCPropertyEditFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* edit = static_cast<GWCInPlaceEdit*>(inPlaceWnd_);
    if (edit == nullptr) {
        edit = new GWCInPlaceEdit;
        // The password style is chosen when the window is made and holds for as long as the feel
        // keeps this editor.
        edit->Create(WS_CHILD | ES_AUTOHSCROLL | (password_ ? static_cast<DWORD>(ES_PASSWORD) : 0u), CRect(0, 0, 0, 0), list_, id_);
        Adopt(edit);
    }
    return ShowTextEditor(edit, left, top, right, bottom, row);
}

// Shared by the single-line and multi-line feels. The row must not be null, since it is copied
// into the editor; a row without an item or value leaves the editor's text as it was.
CWnd* GWCPropertyFeel::ShowTextEditor(GWCInPlaceEdit* edit, int left, int top, int right, int bottom,
                                      GWCDeepIterator* row) {
    AnnounceShow();
    MoveInPlaceWnd(left, top, right, bottom, row);
    edit->SetRow(*row);
    GWCPropertyValue* value = row->GetItem() ? row->GetItem()->GetValue() : nullptr;
    // What is being typed stays.
    if (value && ::GetFocus() != edit->GetSafeHwnd()) {
        const CString text = value->GetDisplayText();
        CString current;
        edit->GetWindowText(current);
        // Writing equal text would still reset the caret and the undo state, so only a difference
        // is written.
        if (current.Compare(text) != 0)
            edit->SetWindowText(text);
    }
    return Show();
}

// Lays the edit out so that its text falls where the row paints the value: the value itself
// computes the text rectangle, measured with the control's font.
void GWCPropertyEditFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    if (!inPlaceWnd_ || !inPlaceWnd_->GetSafeHwnd())
        return;
    const int margin = GWCGetTextMargin();
    CRect value(left, top, right, bottom);
    CRect text = value;
    GWCPropertyValue* v = row && row->GetItem() ? row->GetItem()->GetValue() : nullptr;
    const int fontHeight = FontHeight();
    if (v) {
        CClientDC dc(inPlaceWnd_);
        CFont* old = dc.SelectObject(owner_->GetFont());
        text = v->CalcTextRect(&dc, nullptr, &value);
        dc.SelectObject(old);
    } else {
        // This margin is taken off again below, so without a value the edit starts exactly at
        // left.
        text.left += margin;
    }
    const int x = text.left - margin;
    // Centres one line of text between the rectangle's edges, each drawn in by a pixel. With text
    // from 20 to 40 and a font height of 13, y is 21 + (39 - 21 - 13) / 2 = 23 and the edit is 39
    // - 23 = 16 high.
    const int y = (text.top + 1) + ((text.bottom - 1) - (text.top + 1) - fontHeight) / 2;
    inPlaceWnd_->MoveWindow(x, y, right - x, (text.bottom - 1) - y, TRUE);
}

// ---- Multi-line edit

CWnd* GWCPropertyMultilineEditFeel::CreateInPlaceWnd(int left, int top, int right, int bottom,
                                                    GWCDeepIterator* row) {
    auto* edit = static_cast<GWCInPlaceMultilineEdit*>(inPlaceWnd_);
    if (edit == nullptr) {
        edit = new GWCInPlaceMultilineEdit;
        // ES_WANTRETURN lets Enter start a new line in the text even when the grid sits in a
        // dialog with a default button.
        edit->Create(WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(0, 0, 0, 0), list_, id_);
        Adopt(edit);
    }
    return ShowTextEditor(edit, left, top, right, bottom, row);
}

// Unlike the single-line edit, the text is not centred: it starts two pixels below the text
// rectangle's top and fills the row down to its last pixel row but one. A row from 20 to 80 gives
// y = 22 and a height of 57.
void GWCPropertyMultilineEditFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    if (!inPlaceWnd_ || !inPlaceWnd_->GetSafeHwnd())
        return;
    CRect value(left, top, right, bottom);
    CRect text = value;
    if (GWCPropertyValue* v = row && row->GetItem() ? row->GetItem()->GetValue() : nullptr) {
        CClientDC dc(inPlaceWnd_);
        CFont* old = dc.SelectObject(owner_->GetFont());
        text = v->CalcTextRect(&dc, nullptr, &value);
        dc.SelectObject(old);
    } else {
        text.left += GWCGetTextMargin();
    }
    const int x = text.left - GWCGetTextMargin();
    const int y = text.top + 2;
    inPlaceWnd_->MoveWindow(x, y, right - x, (bottom - 1) - y, TRUE);
}

// ---- List feels

CWnd* GWCPropertyListFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    // Both flags reach the editor through its constructor only, so they hold for the feel's whole
    // life.
    auto* editor = GenericEditor<GWCInPlaceList>(WS_CHILD, "", editable_, ownerList_);
    return BindAndShow(editor, left, top, right, bottom, row);
}

// ---- Spin

CWnd* GWCPropertySpinEditFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* editor = GenericEditor<GWCInPlaceSpinEdit>(WS_CHILD | WS_CLIPCHILDREN, "");
    return BindAndShow(editor, left, top, right, bottom, row);
}

// ---- Buttons

CWnd* GWCPropertyButtonFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* editor = GenericEditor<GWCInPlaceButton>(WS_CHILD | WS_CLIPCHILDREN, "...", editable_, popup_);
    // Set again for every row, before the move, because the button's width is measured from its
    // caption.
    editor->SetWindowText("...");
    return BindAndShow(editor, left, top, right, bottom, row);
}

CWnd* GWCPropertyFontButtonFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* editor = GenericEditor<GWCInPlaceFontButton>(WS_CHILD, "...");
    AnnounceShow();
    // The move comes before the binding here, the reverse of BindAndShow.
    MoveInPlaceWnd(left, top, right, bottom, row);
    editor->SetRow(*row);
    return Show();
}

// ---- Check boxes and radio buttons

namespace {
// Check editors use a window class of their own instead of the framework's default one, so they
// cannot go through GenericEditor. The cast is unchecked: an existing window must already be of
// type Editor.
template <typename Editor>
Editor* MakeCheckEditor(CWnd* existing, CWnd* list, UINT id) {
    if (existing)
        return static_cast<Editor*>(existing);
    auto* editor = new Editor;
    editor->CreateEx(0, GWCInPlaceCheckBase::ClassName(), nullptr, WS_CHILD, CRect(0, 0, 0, 0), list, id);
    return editor;
}
}  // namespace

// Defines the whole CreateInPlaceWnd of a check feel. The static_cast holds because a feel adopts
// only the editor type named in its own expansion. The window is moved first and bound to the row
// afterwards.
#define GWC_CHECK_FEEL(Feel, Editor)                                                                \
    CWnd* Feel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) { \
        if (inPlaceWnd_ == nullptr)                                                                 \
            Adopt(MakeCheckEditor<Editor>(nullptr, list_, id_));                                    \
        AnnounceShow();                                                                             \
        MoveInPlaceWnd(left, top, right, bottom, row);                                              \
        static_cast<Editor*>(inPlaceWnd_)->SetRow(*row);                                            \
        return Show();                                                                              \
    }

GWC_CHECK_FEEL(GWCPropertyCheckBoxFeel, GWCInPlaceCheckBox)
GWC_CHECK_FEEL(GWCPropertyMultiCheckBoxFeel, GWCInPlaceMultiCheckBox)
GWC_CHECK_FEEL(GWCPropertyRadioButtonFeel, GWCInPlaceRadioButtons)

// ---- Sliders

CWnd* GWCPropertySliderFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* editor = GenericEditor<GWCInPlaceSlider>(WS_CHILD | WS_CLIPCHILDREN, "", withEdit_);
    return BindAndShow(editor, left, top, right, bottom, row);
}

void GWCPropertySliderFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    // With its own edit the slider takes the whole value rectangle, as the base class lays it out.
    if (withEdit_) {
        GWCPropertyFeel::MoveInPlaceWnd(left, top, right, bottom, row);
        return;
    }
    auto* editor = static_cast<GWCInPlaceSlider*>(inPlaceWnd_);
    if (!editor || !editor->GetSafeHwnd())
        return;
    // The row's own value text stays visible left of the track bar; the
    // track bar ends at the value's right edge, where its maximum is.
    const int x = left + editor->GetLabelWidth();
    // With left at 100, a label width of 40 and right at 200, the track bar starts at 140 and is
    // 60 wide. A column narrower than the label gives a width of 0 instead of a negative one.
    editor->SetWindowPos(nullptr, x, top, std::max(0, right - x), bottom - 1 - top,
                         SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    editor->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Hot key

CWnd* GWCPropertyHotKeyFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* editor = static_cast<GWCInPlaceHotKey*>(inPlaceWnd_);
    if (editor == nullptr) {
        editor = new GWCInPlaceHotKey;
        editor->Create(WS_CHILD, CRect(0, 0, 0, 0), list_, id_);
        Adopt(editor);
    }
    AnnounceShow();
    // A row without an item or value, or with a value of another type, yields null here and so an
    // empty hot key of 0.
    auto* value = dynamic_cast<GWCHotKeyPropertyValue*>(row->GetItem() ? row->GetItem()->GetValue() : nullptr);
    const DWORD stored = value && value->GetHotKey() ? *value->GetHotKey() : 0;
    // The stored value packs two words: 0x00020041 is passed on as 0x0041 and 0x0002.
    editor->SetHotKey(LOWORD(stored), HIWORD(stored));
    editor->SetRow(*row);
    MoveInPlaceWnd(left, top, right, bottom, row);
    return Show();
}

void GWCPropertyHotKeyFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator*) {
    if (!inPlaceWnd_ || !inPlaceWnd_->GetSafeHwnd())
        return;
    // Centres by font height above the grid line: a row from 20 to 40 with a font height of 13
    // gives y = 20 + (39 - 20 - 13) / 2 = 23 and a height of 16.
    const int y = top + ((bottom - 1) - top - FontHeight()) / 2;
    // Starting one pixel further right with one pixel less width keeps the right edge in place.
    // SWP_SHOWWINDOW means that a move alone also makes the editor visible.
    inPlaceWnd_->SetWindowPos(nullptr, left + 1, y, right - left - 1, (bottom - 1) - y,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// ---- Date and time

CWnd* GWCPropertyDateTimeFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* value = dynamic_cast<GWCDateTimePropertyValue*>(row->GetItem() ? row->GetItem()->GetValue() : nullptr);
    // The style follows the row (time or date), so the window is made anew;
    // the editor object stays, so whatever still names it stays sound.
    auto* editor = static_cast<GWCInPlaceDateTime*>(inPlaceWnd_);
    if (editor == nullptr) {
        editor = new GWCInPlaceDateTime;
        // Stored directly because Adopt sends a font message and there is no window yet to receive
        // it.
        inPlaceWnd_ = editor;
    }
    if (editor->GetSafeHwnd())
        editor->DestroyWindow();
    const DWORD style = WS_CHILD | (value && value->IsTime() ? static_cast<DWORD>(DTS_TIMEFORMAT) : 0u);
    editor->Create(style, CRect(0, 0, 0, 0), list_, id_);
    // Needed on each call, not just the first, since a newly made window does not have the
    // control's font.
    Adopt(editor);
    AnnounceShow();
    if (value) {
        const GWCDateTime* stored = value->GetDateTime();
        SYSTEMTIME time{};
        // The time is set only when the stored status is 0 and the conversion succeeds; otherwise
        // the new picker keeps the time it started with.
        if (stored && stored->status == 0 && VariantTimeToSystemTime(stored->date, &time))
            editor->SetTime(&time);
        editor->SetFormat(value->IsTime() ? GWCDateTimePropertyValue::GetTimeFormat().c_str()
                                          : GWCDateTimePropertyValue::GetDateFormat().c_str());
    }
    editor->SetRow(*row);
    MoveInPlaceWnd(left, top, right, bottom, row);
    return Show();
}

// The edit control.
#include "platform/win32/controls/Edit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// WM_GETDLGCODE answers.
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantAllKeys = 0x0004;
constexpr LRESULT kHasSetSel = 0x0008;
constexpr LRESULT kWantChars = 0x0080;

constexpr size_t kDefaultLimit = 32767;

// A line as shown: where it starts in the text, how many characters it shows
// and how many break characters follow ("\r\n": 2; a wrap: 0).
struct Line {
    // The breaks are counted apart, so one line's start, length and breakLength add up to the
    // start of the next: "ab\r\ncd" gives {0, 2, 2} and {4, 2, 0}. Relayout keeps the lines free
    // of gaps, and LineOf relies on it.
    size_t start = 0;
    size_t length = 0;
    size_t breakLength = 0;
};

// One edit window. The text is a single string of bytes, and positions everywhere are byte offsets
// into it. Edits by key, clipboard or EM_REPLACESEL go through Replace, which changes text_, calls
// Relayout to rebuild lines_, and then Changed to scroll, repaint and move the caret. Whoever
// alters text_, the font, the margins or the size must call Relayout before anything that reads
// lines_, since the positions in it would otherwise be stale.
class Edit {
public:
    Edit(HWND hwnd, const CREATESTRUCTA& cs) : hwnd_(hwnd), target_(NotifyTarget(cs)), style_(static_cast<DWORD>(cs.style)) {
        if (style_ & ES_PASSWORD)
            password_ = '*';
        // A resource ordinal in lpszName is a number and not a pointer to characters, so it must
        // not be read as text.
        if (cs.lpszName != nullptr && !IS_INTRESOURCE(cs.lpszName))
            text_ = cs.lpszName;
        // A plain border is the control's own, drawn inside the client area.
        if ((style_ & WS_BORDER) && !(cs.dwExStyle & WS_EX_CLIENTEDGE)) {
            border_ = true;
            // The bit is taken off the window as well, or the frame would be drawn a second time
            // outside the client area. From here on border_ alone remembers it.
            style_ &= ~static_cast<DWORD>(WS_BORDER);
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style_));
        }
        // A memory DC kept for the life of the control, so that text can be measured outside of
        // painting. It must exist before ApplyFont selects a font into it. The lines themselves
        // are first built on WM_CREATE.
        measure_ = CreateCompatibleDC(nullptr);
        ApplyFont(nullptr);
    }
    ~Edit() {
        // The caret is shared between windows and belongs to the one with the focus, so it is
        // destroyed only when that is this control.
        if (GetFocus() == hwnd_)
            DestroyCaret();
        DeleteDC(measure_);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Multi() const { return (style_ & ES_MULTILINE) != 0; }
    // Wrapping and horizontal scrolling exclude each other: ES_AUTOHSCROLL lets a line run past
    // the right edge instead of being broken there.
    bool Wraps() const { return Multi() && !(style_ & ES_AUTOHSCROLL); }
    // The caret may stand before the anchor after a selection made leftwards, so code that needs
    // the range in order asks SelStart and SelEnd.
    size_t SelStart() const { return std::min(anchor_, caret_); }
    size_t SelEnd() const { return std::max(anchor_, caret_); }

    // Layout
    void ApplyFont(HFONT font);
    void Relayout();
    RECT FormatRect() const;
    std::string Shown(size_t start, size_t length) const;
    // x of every position 0..length of a stretch of the text, from its start.
    std::vector<int> Extents(size_t start, size_t length) const;
    int TextX(size_t lineIndex, size_t pos) const;
    size_t LineOf(size_t pos) const;
    // The caret's line: at a wrap it may stand at the end of the upper line.
    size_t CaretLine() const;
    POINT PosFromChar(size_t pos, size_t line) const;
    POINT PosFromChar(size_t pos) const { return PosFromChar(pos, LineOf(pos)); }
    size_t CharFromPoint(POINT point, size_t* lineOut = nullptr) const;
    int VisibleLines() const;
    bool ScrollCaret();

    // Moving within the text
    size_t Next(size_t pos) const;
    size_t Prev(size_t pos) const;
    size_t WordLeft(size_t pos) const;
    size_t WordRight(size_t pos) const;

    // Changes
    bool Replace(std::string insert, bool undoable, bool typing);
    void SetText(const char* text);
    void Undo();
    void Notify(WORD code);
    void MoveCaret(size_t pos, bool extend);
    void Changed();  // after any change of text, selection or scrolling

    // Input
    void KeyDown(WPARAM key);
    void Char(WPARAM ch);
    void ButtonDown(LPARAM lParam, bool doubleClick);
    void Copy();
    void Paste();

    // Drawing
    void Paint(HDC dc);
    void PaintLine(HDC dc, size_t index, int y, COLORREF text, COLORREF back);
    void PlaceCaret();

    HWND hwnd_;
    HWND target_;  // where notifications go
    // Decisions are taken from this copy, so EM_SETREADONLY and EM_SETPASSWORDCHAR change both it
    // and the style kept by the window.
    DWORD style_;
    std::string text_;
    // The selection runs between the two; equal values mean no selection. The anchor stays put
    // while the caret moves with Shift or the mouse.
    size_t anchor_ = 0, caret_ = 0;
    // Counted in bytes and enforced by Replace only; SetText may store a longer text.
    size_t limit_ = kDefaultLimit;
    char password_ = 0;
    int leftMargin_ = 0, rightMargin_ = 0;
    HFONT font_ = nullptr;
    HDC measure_ = nullptr;
    int lineHeight_ = 0, aveCharWidth_ = 0;
    bool border_ = false;  // WS_BORDER, drawn by the control inside its client area
    bool modified_ = false;
    bool tracking_ = false;
    // A wrap has no characters of its own, so the end of the upper line and the start of the lower
    // one are the same position. This flag says the caret is shown at the upper one; CaretLine is
    // where it takes effect.
    bool afterWrap_ = false;
    // Pixels by which the text is shifted to the left; 0 while the text wraps.
    int xOffset_ = 0;
    size_t firstLine_ = 0;
    std::vector<Line> lines_;
    // One level of undo: the text and selection before the last change.
    bool canUndo_ = false;
    // True while typed characters follow each other without a caret move or another edit between
    // them; Replace then keeps the undo state from the start of the run.
    bool typingRun_ = false;
    std::string undoText_;
    size_t undoAnchor_ = 0, undoCaret_ = 0;
};

// ---------------------------------------------------------------- layout

void Edit::ApplyFont(HFONT font) {
    // Null stands for the system font and is stored as null, which is also what WM_GETFONT then
    // answers. The font stays the caller's: it is never deleted here. Only the metrics are
    // refreshed, so callers lay out the text themselves.
    font_ = font;
    SelectObject(measure_, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    TEXTMETRICA tm{};
    GetTextMetrics(measure_, &tm);
    // At least 1, because rows are found by dividing by it.
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    aveCharWidth_ = tm.tmAveCharWidth;
}

// The area the text is laid out in, in client coordinates: the client area less the border and the
// margins. A single-line edit gets a rectangle one line high.
RECT Edit::FormatRect() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    RECT r = client;
    if (!Multi())
        r.bottom = r.top + lineHeight_;
    if (border_) {
        const int bw = GetSystemMetrics(SM_CXBORDER) + 1;
        const int bh = GetSystemMetrics(SM_CYBORDER) + 1;
        r.left += bw;
        r.right -= bw;
        if (Multi()) {
            r.top += bh;
            // The single line moves down past the border only if there is room for it at both
            // edges. With a line height of 16 and bh of 2, a client height of 20 shifts it by 2,
            // while 19 leaves it at the top so that its lower part is not cut off further.
            r.bottom -= bh;
        } else if (client.bottom - client.top >= lineHeight_ + 2 * bh) {
            r.top += bh;
            r.bottom += bh;
        }
    }
    r.left += leftMargin_;
    r.right -= rightMargin_;
    r.bottom = std::min(r.bottom, client.bottom);
    return r;
}

// The characters to measure and draw. A password gives one mask character for each byte, so
// offsets into the result match offsets into text_.
std::string Edit::Shown(size_t start, size_t length) const {
    if (password_ != 0)
        return std::string(length, password_);
    return text_.substr(start, length);
}

// The result has length + 1 entries, the first being 0, so x[i] is the left edge of character i
// and x[length] the full width. Measuring the stretch as a whole, and not character by character,
// keeps the positions in step with the drawn string.
std::vector<int> Edit::Extents(size_t start, size_t length) const {
    std::vector<int> x(length + 1, 0);
    if (length == 0)
        return x;
    const std::string shown = Shown(start, length);
    std::vector<int> dx(length, 0);
    SIZE size;
    // With a null fit pointer the maximum width is ignored and dx is filled for the whole stretch
    // with running widths, each up to the right edge of its character.
    GetTextExtentExPointA(measure_, shown.data(), static_cast<int>(length), 0, nullptr, dx.data(), &size);
    for (size_t i = 0; i < length; i++)
        x[i + 1] = dx[i];
    return x;
}

// Splits the text at "\r\n" into paragraphs and, when Wraps() holds, each paragraph into lines
// that fit the width. At least one line is pushed even for an empty text, which is why other
// methods may use lines_.size() - 1 unchecked.
void Edit::Relayout() {
    lines_.clear();
    const RECT format = FormatRect();
    // Kept above zero for a window too small to hold its margins.
    const int width = std::max<int>(1, format.right - format.left);
    size_t start = 0;
    while (true) {
        size_t end = Multi() ? text_.find("\r\n", start) : std::string::npos;
        const size_t paragraphEnd = end == std::string::npos ? text_.size() : end;
        // Wrapping: each line takes what fits, broken after the last space.
        size_t lineStart = start;
        while (Wraps() && paragraphEnd - lineStart > 0) {
            const size_t length = paragraphEnd - lineStart;
            std::vector<int> x = Extents(lineStart, length);
            if (x[length] <= width)
                break;
            size_t fit = 0;
            while (fit < length && x[fit + 1] <= width)
                fit++;
            // One character is taken even when none fits; otherwise a very narrow window would
            // never advance lineStart and the loop would not end.
            fit = std::max<size_t>(fit, 1);
            size_t cut = fit;
            // Looks back from the last fitting character for a space on either side of the cut. In
            // "aa bb cc" with room for 4 characters, i = 4 has no space beside it, i = 3 follows
            // the space, so the line is "aa ". With room for 5, text_[5] is a space, so the cut is
            // 5 and the next loop stretches it to 6. With no space found, the word is cut at fit.
            for (size_t i = fit; i > 0; i--) {
                if (text_[lineStart + i - 1] == ' ' || text_[lineStart + i] == ' ') {
                    cut = i;
                    break;
                }
            }
            // Spaces at the break stay on the line they end.
            while (lineStart + cut < paragraphEnd && text_[lineStart + cut] == ' ')
                cut++;
            // Only trailing spaces were too wide, or a lone character: the rest is pushed below as
            // the paragraph's last line, which carries the break length.
            if (lineStart + cut >= paragraphEnd)
                break;
            lines_.push_back(Line{lineStart, cut, 0});
            lineStart += cut;
        }
        // A text that ends in "\r\n" comes round once more and gets an empty last line, where the
        // caret can stand.
        lines_.push_back(Line{lineStart, paragraphEnd - lineStart, end == std::string::npos ? 0u : 2u});
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    // The text may have become shorter than the scrolled position.
    if (firstLine_ >= lines_.size())
        firstLine_ = lines_.size() - 1;
}

size_t Edit::LineOf(size_t pos) const {
    for (size_t i = 0; i + 1 < lines_.size(); i++) {
        const Line& line = lines_[i];
        if (pos < line.start + line.length + line.breakLength || (line.breakLength > 0 && pos <= line.start + line.length))
            return i;
    }
    return lines_.size() - 1;
}

size_t Edit::CaretLine() const {
    const size_t line = LineOf(caret_);
    // The flag counts only if the caret really stands at the start of a line that follows a wrap,
    // so it has no effect at a true line break or at the end of the last line.
    if (afterWrap_ && line > 0 && lines_[line - 1].breakLength == 0 && lines_[line].start == caret_)
        return line - 1;
    return line;
}

int Edit::TextX(size_t lineIndex, size_t pos) const {
    const Line& line = lines_[lineIndex];
    // The position must not lie before the line. One within the break characters is drawn at the
    // end of the visible text.
    const size_t within = std::min(pos - line.start, line.length);
    return Extents(line.start, within)[within];
}

// The line is passed in because at a wrap the position alone does not decide it. The result is in
// client coordinates and may lie outside the window, even at negative values, when that line is
// scrolled away.
POINT Edit::PosFromChar(size_t pos, size_t line) const {
    const RECT format = FormatRect();
    const int row = static_cast<int>(line) - static_cast<int>(firstLine_);
    return POINT{format.left - xOffset_ + TextX(line, pos), format.top + row * lineHeight_};
}

size_t Edit::CharFromPoint(POINT point, size_t* lineOut) const {
    const RECT format = FormatRect();
    // A point above the text counts as the row before the first visible one, so dragging out of
    // the top edge scrolls back a line with each mouse message. The index is then held within the
    // existing lines.
    long row = point.y < format.top ? -1 : (point.y - format.top) / lineHeight_;
    long index = static_cast<long>(firstLine_) + row;
    index = std::max(0L, std::min(index, static_cast<long>(lines_.size()) - 1));
    const Line& line = lines_[static_cast<size_t>(index)];
    if (lineOut)
        *lineOut = static_cast<size_t>(index);
    const std::vector<int> x = Extents(line.start, line.length);
    const int at = point.x - format.left + xOffset_;
    size_t best = 0;
    // Passes a character once the point is beyond its middle, which picks the nearer gap. With
    // edges 0, 10, 20 a point at 4 gives position 0 and one at 6 gives position 1.
    while (best < line.length && at > (x[best] + x[best + 1] + 1) / 2)
        best++;
    size_t pos = line.start + best;
    // Never inside a character of several bytes.
    while (pos > line.start && pos < text_.size() && platform::AnsiCodePage() == 65001 &&
           (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80)
        pos--;
    return pos;
}

int Edit::VisibleLines() const {
    const RECT format = FormatRect();
    return std::max(1, static_cast<int>((format.bottom - format.top) / lineHeight_));
}

// Changes the scroll position just enough to show the caret and tells whether it moved. It does
// not repaint; the callers do.
bool Edit::ScrollCaret() {
    const RECT format = FormatRect();
    const int oldOffset = xOffset_;
    const size_t oldFirst = firstLine_;
    const size_t line = CaretLine();
    if (Multi()) {
        if (line < firstLine_)
            firstLine_ = line;
        else if (line >= firstLine_ + static_cast<size_t>(VisibleLines()))
            firstLine_ = line - static_cast<size_t>(VisibleLines()) + 1;
    }
    if (!Wraps()) {
        const int width = format.right - format.left;
        const int x = TextX(line, caret_);
        // Jumps by a third of the width and not by a pixel or two, so that typing at the edge does
        // not scroll with each character. With a width of 90 and the caret at 100, the offset goes
        // from 0 to 40 and the caret shows at 60.
        if (x - xOffset_ < 0)
            xOffset_ = std::max(0, x - width / 3);
        else if (x - xOffset_ > width)
            xOffset_ = x - width + width / 3;
    } else {
        xOffset_ = 0;
    }
    return oldOffset != xOffset_ || oldFirst != firstLine_;
}

// ---------------------------------------------------------------- moving

size_t Edit::Next(size_t pos) const {
    if (pos >= text_.size())
        return text_.size();
    if (text_.compare(pos, 2, "\r\n") == 0)
        return pos + 2;
    pos++;
    if (platform::AnsiCodePage() == 65001)
        while (pos < text_.size() && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80)
            pos++;
    return pos;
}

size_t Edit::Prev(size_t pos) const {
    if (pos == 0)
        return 0;
    if (pos >= 2 && text_.compare(pos - 2, 2, "\r\n") == 0)
        return pos - 2;
    pos--;
    if (platform::AnsiCodePage() == 65001)
        while (pos > 0 && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80)
            pos--;
    return pos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Goes back over the spaces first and then over the word: in "one two " position 8 gives 4. Line
// breaks count as spaces, so it can reach the line above.
size_t Edit::WordLeft(size_t pos) const {
    while (pos > 0 && IsSpace(text_[pos - 1]))
        pos--;
    while (pos > 0 && !IsSpace(text_[pos - 1]))
        pos--;
    return pos;
}

size_t Edit::WordRight(size_t pos) const {
    while (pos < text_.size() && !IsSpace(text_[pos]))
        pos++;
    while (pos < text_.size() && IsSpace(text_[pos]) && text_[pos] != '\r')
        pos++;
    return pos;
}

// ---------------------------------------------------------------- changes

void Edit::Notify(WORD code) { NotifyCommand(hwnd_, target_, code); }

// ScrollCaret comes first because PlaceCaret works out the caret's point from the scroll position.
// Both read lines_, which must already fit the text.
void Edit::Changed() {
    ScrollCaret();
    InvalidateRect(hwnd_, nullptr, TRUE);
    PlaceCaret();
}

void Edit::MoveCaret(size_t pos, bool extend) {
    caret_ = std::min(pos, text_.size());
    if (!extend)
        anchor_ = caret_;
    // Ends the run, so that characters typed at the new place become an undo step of their own.
    typingRun_ = false;
    afterWrap_ = false;
    Changed();
}

// Replaces the selection by the given text, or inserts at the caret if there is none; an empty
// text deletes. The new text is put in and laid out on trial, and taken back if the window cannot
// hold it. False means that nothing was changed.
bool Edit::Replace(std::string insert, bool undoable, bool typing) {
    if (!Multi()) {
        // One line only: what follows a line break is dropped.
        const size_t brk = insert.find_first_of("\r\n");
        if (brk != std::string::npos)
            insert.erase(brk);
    }
    const size_t start = SelStart(), end = SelEnd();
    const size_t kept = text_.size() - (end - start);
    if (kept + insert.size() > limit_) {
        Notify(EN_MAXTEXT);
        // Takes as much as there is room for. With a limit of 10, a text of 9 and 2 of them
        // selected, kept is 7, so an insert of 5 is cut to 3.
        insert.erase(limit_ > kept ? limit_ - kept : 0);
        if (insert.empty() && start == end)
            return false;
    }
    // A copy of the old text serves both ways out: it is put back if the new one does not fit, or
    // becomes the undo state if it does.
    std::string before = text_;
    const size_t beforeAnchor = anchor_, beforeCaret = caret_;
    text_.replace(start, end - start, insert);
    caret_ = anchor_ = start + insert.size();
    afterWrap_ = false;
    // The test for a fit counts the new lines, so the layout has to be rebuilt before it.
    Relayout();
    // Without scrolling, the text must fit the window.
    const bool fits = Multi() ? ((style_ & ES_AUTOVSCROLL) || lines_.size() <= static_cast<size_t>(VisibleLines()))
                              : ((style_ & ES_AUTOHSCROLL) || TextX(0, text_.size()) <= FormatRect().right - FormatRect().left);
    if (!fits) {
        text_ = std::move(before);
        anchor_ = beforeAnchor;
        caret_ = beforeCaret;
        Relayout();
        return false;
    }
    // Within a run of typing the state saved by its first character is kept, so typing "abc" is
    // undone in one step.
    if (undoable && !(typing && typingRun_)) {
        undoText_ = std::move(before);
        undoAnchor_ = beforeAnchor;
        undoCaret_ = beforeCaret;
        canUndo_ = true;
    }
    typingRun_ = typing;
    modified_ = true;
    Changed();
    // Sent last, when the text, layout, caret and undo state agree, since the parent may read or
    // set the text while handling it.
    Notify(EN_CHANGE);
    return true;
}

// Starts afresh: null counts as empty, the caret and the scrolling return to the beginning, and
// the undo state and the modified mark are dropped, as the old positions mean nothing in the new
// text.
void Edit::SetText(const char* text) {
    text_ = text != nullptr ? text : "";
    anchor_ = caret_ = 0;
    afterWrap_ = false;
    xOffset_ = 0;
    firstLine_ = 0;
    modified_ = false;
    canUndo_ = false;
    typingRun_ = false;
    Relayout();
    Changed();
    // A multi-line edit reports no change for a text set from outside.
    if (!Multi())
        Notify(EN_CHANGE);
}

void Edit::Undo() {
    if (!canUndo_)
        return;
    // The states are exchanged, so a second undo brings the change back. After "c" is typed behind
    // "ab", the first undo shows "ab" and keeps "abc", and the next one shows "abc" again.
    // canUndo_ stays set for this reason.
    std::swap(text_, undoText_);
    const size_t anchor = anchor_, caret = caret_;
    anchor_ = std::min(undoAnchor_, text_.size());
    caret_ = std::min(undoCaret_, text_.size());
    afterWrap_ = false;
    undoAnchor_ = anchor;
    undoCaret_ = caret;
    typingRun_ = false;
    modified_ = true;
    Relayout();
    Changed();
    Notify(EN_CHANGE);
}

// ---------------------------------------------------------------- input

void Edit::Copy() {
    // A password never reaches the clipboard, and an empty selection leaves what is already there.
    if (password_ != 0 || SelStart() == SelEnd())
        return;
    WriteClipboardText(hwnd_, text_.substr(SelStart(), SelEnd() - SelStart()));
}

void Edit::Paste() {
    std::string text;
    if (ReadClipboardText(hwnd_, text))
        Replace(text, true, false);
}

void Edit::KeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool readOnly = (style_ & ES_READONLY) != 0;
    switch (key) {
    case VK_LEFT:
        // Without Shift a selection is collapsed to its left end, not moved from: with anchor 2
        // and caret 5, Left goes to 2 and Right to 5.
        MoveCaret(control ? WordLeft(caret_) : (!shift && anchor_ != caret_ ? SelStart() : Prev(caret_)), shift);
        break;
    case VK_RIGHT:
        MoveCaret(control ? WordRight(caret_) : (!shift && anchor_ != caret_ ? SelEnd() : Next(caret_)), shift);
        break;
    case VK_UP:
    case VK_DOWN: {
        if (!Multi()) {
            MoveCaret(key == VK_UP ? Prev(caret_) : Next(caret_), shift);
            break;
        }
        const size_t line = CaretLine();
        if ((key == VK_UP && line == 0) || (key == VK_DOWN && line + 1 >= lines_.size())) {
            // There is no line to go to, but the call still drops the selection when Shift is up.
            MoveCaret(caret_, shift);
            break;
        }
        const size_t target = key == VK_UP ? line - 1 : line + 1;
        const RECT format = FormatRect();
        const int x = format.left - xOffset_ + TextX(line, caret_);
        const int y = format.top + (static_cast<int>(target) - static_cast<int>(firstLine_)) * lineHeight_;
        // The row may lie outside the window: pick in the line directly.
        const Line& to = lines_[target];
        // Finds the position in the target line whose x is nearest to the caret's, with the same
        // middle-of-the-character rule as CharFromPoint.
        const std::vector<int> xs = Extents(to.start, to.length);
        const int at = x - format.left + xOffset_;
        size_t best = 0;
        while (best < to.length && at > (xs[best] + xs[best + 1] + 1) / 2)
            best++;
        (void)y;
        MoveCaret(to.start + best, shift);
        break;
    }
    case VK_HOME:
        MoveCaret(control || !Multi() ? 0 : lines_[CaretLine()].start, shift);
        break;
    case VK_END: {
        const Line& line = lines_[CaretLine()];
        MoveCaret(control || !Multi() ? text_.size() : line.start + line.length, shift);
        // Set after MoveCaret, which clears it. At a wrapped line the caret would otherwise appear
        // at the start of the next one, so it is placed again.
        afterWrap_ = !control && Multi() && line.breakLength == 0;
        PlaceCaret();
        break;
    }
    case VK_DELETE:
        if (readOnly)
            break;
        if (shift) {
            Copy();
            Replace("", true, false);
        } else {
            // With nothing selected, the next character is selected first and then removed like
            // any selection. At the end of the text Next does not move and nothing happens.
            if (anchor_ == caret_)
                caret_ = Next(caret_);
            if (anchor_ != caret_)
                Replace("", true, false);
        }
        break;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift && !readOnly)
            Paste();
        break;
    default:
        break;
    }
}

void Edit::Char(WPARAM ch) {
    const bool readOnly = (style_ & ES_READONLY) != 0;
    switch (ch) {
    case 0x03:  // Ctrl+C
        Copy();
        return;
    case 0x16:  // Ctrl+V
        if (!readOnly)
            Paste();
        return;
    case 0x18:  // Ctrl+X
        if (!readOnly) {
            Copy();
            // Copy refuses a password, so cutting it would lose the text without putting it on the
            // clipboard.
            if (password_ == 0)
                Replace("", true, false);
        }
        return;
    case 0x1A:  // Ctrl+Z
        if (!readOnly)
            Undo();
        return;
    case 0x08:  // Backspace
        if (readOnly)
            return;
        // Selects the character before the caret for Replace to delete. Replace saves that
        // selection with the undo state, so an undo shows the character again as selected.
        if (anchor_ == caret_)
            anchor_ = Prev(caret_);
        if (anchor_ != caret_)
            Replace("", true, false);
        return;
    case '\r':
    case '\n':
        // Both codes insert the full "\r\n", the only line break that Relayout recognises.
        if (Multi() && !readOnly)
            Replace("\r\n", true, false);
        return;
    case '\t':
        if (Multi() && !readOnly)
            Replace("\t", true, true);
        return;
    default:
        if (ch < 0x20 || ch == 0x7F || readOnly)
            return;
        // One byte per message, marked as typing so that it joins the current undo run.
        Replace(std::string(1, static_cast<char>(ch)), true, true);
        return;
    }
}

void Edit::ButtonDown(LPARAM lParam, bool doubleClick) {
    if (GetFocus() != hwnd_)
        SetFocus(hwnd_);
    // The focus may not have arrived, for instance if a handler passed it on; the click is then
    // ignored.
    if (GetFocus() != hwnd_)
        return;
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    size_t line = 0;
    const size_t pos = CharFromPoint(point, &line);
    if (doubleClick) {
        // Selects the word around the position, bounded by spaces or line breaks. In "ab cd" both
        // 1 and 2 select 0 to 2. No drag is begun, so moving the mouse afterwards leaves the word
        // selected.
        size_t start = pos, end = pos;
        while (start > 0 && !IsSpace(text_[start - 1]))
            start--;
        while (end < text_.size() && !IsSpace(text_[end]))
            end++;
        anchor_ = start;
        caret_ = end;
        typingRun_ = false;
        Changed();
        return;
    }
    MoveCaret(pos, GetKeyState(VK_SHIFT) < 0);
    // A click right of a wrapped line puts the caret at that line's end.
    afterWrap_ = lines_[line].breakLength == 0 && line + 1 < lines_.size() && pos == lines_[line + 1].start;
    PlaceCaret();
    tracking_ = true;
    // With the capture, moves and the button's release arrive even from outside the window, so a
    // drag can go on there and still be ended.
    SetCapture(hwnd_);
}

// ---------------------------------------------------------------- drawing

void Edit::PlaceCaret() {
    // Without the focus the caret belongs to another window and must not be moved.
    if (GetFocus() != hwnd_)
        return;
    const POINT at = PosFromChar(caret_, CaretLine());
    SetCaretPos(at.x, at.y);
}

void Edit::PaintLine(HDC dc, size_t index, int y, COLORREF text, COLORREF back) {
    const Line& line = lines_[index];
    if (line.length == 0)
        return;
    const RECT format = FormatRect();
    const std::vector<int> x = Extents(line.start, line.length);
    const bool showSelection = GetFocus() == hwnd_ || (style_ & ES_NOHIDESEL);
    // Limits the selection to this line. For a line from 10 to 20 and a selection from 15 to 30
    // the parts are 10 to 15, 15 to 20 and an empty one. If they do not meet, or the selection is
    // hidden, the range is emptied at line.start and the third part draws the whole line.
    size_t selStart = showSelection ? std::max(SelStart(), line.start) : line.start;
    size_t selEnd = showSelection ? std::min(SelEnd(), line.start + line.length) : line.start;
    if (selEnd < selStart)
        selStart = selEnd = line.start;
    const std::string shown = Shown(line.start, line.length);
    const int left = format.left - xOffset_;
    struct Part {
        size_t from, to;
        bool selected;
    };
    const Part parts[] = {{line.start, selStart, false}, {selStart, selEnd, true}, {selEnd, line.start + line.length, false}};
    const int mode = GetBkMode(dc);
    for (const Part& part : parts) {
        if (part.to <= part.from)
            continue;
        const size_t a = part.from - line.start, b = part.to - line.start;
        if (part.selected) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetBkMode(dc, OPAQUE);
        } else {
            SetTextColor(dc, text);
            SetBkColor(dc, back);
            SetBkMode(dc, mode);
        }
        // Each part starts at its place in the measured whole line, so characters do not shift as
        // the selection grows or shrinks.
        TextOut(dc, left + x[a], y, shown.data() + a, static_cast<int>(b - a));
    }
    SetBkMode(dc, mode);
}

void Edit::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // This must run before the text and background colours are read below, because the parent may
    // set them on the DC when asked for its colours. A read-only or disabled edit asks as a static
    // control does.
    HBRUSH brush = ControlColor(hwnd_, target_, dc, (style_ & ES_READONLY) || !IsWindowEnabled(hwnd_) ? WM_CTLCOLORSTATIC
                                                                                            : WM_CTLCOLOREDIT);
    FillRect(dc, &client, brush);
    if (border_)
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    COLORREF text = IsWindowEnabled(hwnd_) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF back = GetBkColor(dc);
    HFONT old = SelectObject(dc, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    const RECT format = FormatRect();
    const int saved = SaveDC(dc);
    // Keeps scrolled text out of the side margins and the border. The full height is left open so
    // that a partly visible last row can show, which is also why one row more than VisibleLines is
    // drawn.
    IntersectClipRect(dc, format.left, client.top, format.right, client.bottom);
    const size_t rows = static_cast<size_t>(VisibleLines()) + 1;
    for (size_t i = firstLine_; i < lines_.size() && i < firstLine_ + rows; i++)
        PaintLine(dc, i, format.top + static_cast<int>(i - firstLine_) * lineHeight_, text, back);
    // Removes the clipping; the font was selected before SaveDC and is put back separately.
    RestoreDC(dc, saved);
    SelectObject(dc, old);
}

// ---------------------------------------------------------------- messages

LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The first layout, before which lines_ is empty and no position can be looked up.
        Relayout();
        return 0;
    case WM_SETTEXT:
        SetText(reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(text_, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.size());
    case WM_SETFONT: {
        ApplyFont(reinterpret_cast<HFONT>(wParam));
        // Margins follow the font, half an average character wide, and replace any set before by
        // EM_SETMARGINS.
        leftMargin_ = rightMargin_ = aveCharWidth_ / 2;
        Relayout();
        ScrollCaret();
        if (GetFocus() == hwnd_) {
            // The caret's height is fixed when it is created, so a new line height needs a new
            // caret.
            DestroyCaret();
            CreateCaret(hwnd_, nullptr, 1, lineHeight_);
            PlaceCaret();
            ShowCaret(hwnd_);
        }
        if (LOWORD(static_cast<DWORD>(lParam)))
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        // A new width changes where lines wrap, and the caret may have fallen outside the window.
        Relayout();
        ScrollCaret();
        InvalidateRect(hwnd_, nullptr, TRUE);
        PlaceCaret();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        CreateCaret(hwnd_, nullptr, 1, lineHeight_);
        PlaceCaret();
        ShowCaret(hwnd_);
        // The selection is drawn only with the focus unless ES_NOHIDESEL is set, so gaining or
        // losing the focus calls for a repaint.
        if (!(style_ & ES_NOHIDESEL))
            InvalidateRect(hwnd_, nullptr, TRUE);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        if (!(style_ & ES_NOHIDESEL))
            InvalidateRect(hwnd_, nullptr, TRUE);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = kWantChars | kHasSetSel | kWantArrows;
        // Makes a dialog pass on Enter and the like, which it would otherwise use for its default
        // button.
        if (Multi())
            code |= kWantAllKeys;
        return code;
    }
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Char(wParam);
        return 0;
    case WM_LBUTTONDOWN:
        ButtonDown(lParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        ButtonDown(lParam, true);
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_) {
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            size_t line = 0;
            const size_t pos = CharFromPoint(point, &line);
            const bool afterWrap =
                lines_[line].breakLength == 0 && line + 1 < lines_.size() && pos == lines_[line + 1].start;
            // Only the caret moves and the anchor stays where the button went down, which forms
            // the selection. At a wrap the position can stay the same while the line changes, so
            // the flag is compared too.
            if (pos != caret_ || afterWrap != afterWrap_) {
                caret_ = pos;
                afterWrap_ = afterWrap;
                Changed();
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            tracking_ = false;
            if (GetCapture() == hwnd_)
                ReleaseCapture();
        }
        return 0;
    // Another window took the capture, so the release of the button may never arrive here; the
    // drag ends now.
    case WM_CAPTURECHANGED:
        tracking_ = false;
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        if (!(style_ & ES_READONLY) && password_ == 0) {
            Copy();
            Replace("", true, false);
        }
        return 0;
    case WM_PASTE:
        if (!(style_ & ES_READONLY))
            Paste();
        return 0;
    case WM_CLEAR:
        if (!(style_ & ES_READONLY))
            Replace("", true, false);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        Undo();
        // Undo leaves canUndo_ as it was, so the answer says whether there was a state to go back
        // to.
        return canUndo_ ? TRUE : FALSE;
    case EM_CANUNDO:
        return canUndo_ ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        canUndo_ = false;
        typingRun_ = false;
        undoText_.clear();
        return 0;
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(SelStart()), end = static_cast<DWORD>(SelEnd());
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = end;
        // Each end has only 16 bits in the result, so -1 is returned beyond that; the pointers, if
        // given, receive the full values.
        return (start > 0xFFFF || end > 0xFFFF) ? -1 : static_cast<LRESULT>(MAKELONG(start, end));
    }
    case EM_SETSEL: {
        // Cut to int first, so that -1 is recognised whether or not the caller widened it with its
        // sign.
        const long start = static_cast<long>(static_cast<int>(wParam));
        const long end = static_cast<long>(static_cast<int>(lParam));
        const size_t size = text_.size();
        auto clamp = [size](long value) { return value < 0 ? size : std::min(static_cast<size_t>(value), size); };
        if (start == -1) {
            anchor_ = caret_;  // the selection goes, the caret stays
        } else {
            anchor_ = std::min(static_cast<size_t>(std::max(0L, start)), size);
            // A negative end means the end of the text, so 0 and -1 select everything. The caret
            // goes to the given end even if that lies before the start. The text is not scrolled;
            // EM_SCROLLCARET does that.
            caret_ = clamp(end);
        }
        typingRun_ = false;
        afterWrap_ = false;
        InvalidateRect(hwnd_, nullptr, TRUE);
        PlaceCaret();
        return 0;
    }
    case EM_SCROLLCARET:
        if (ScrollCaret())
            InvalidateRect(hwnd_, nullptr, TRUE);
        PlaceCaret();
        return TRUE;
    case EM_REPLACESEL:
        Replace(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0, false);
        return 0;
    case EM_GETMODIFY:
        return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit. Text already longer than a new limit is not cut.
        limit_ = wParam == 0 ? static_cast<size_t>(0x7FFFFFFE) : static_cast<size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(limit_);
    case EM_SETPASSWORDCHAR:
        if (Multi())
            return 0;
        password_ = static_cast<char>(wParam);
        style_ = password_ != 0 ? (style_ | ES_PASSWORD) : (style_ & ~static_cast<DWORD>(ES_PASSWORD));
        // Only the password bit is exchanged, so other bits of the window's style that changed
        // since its creation are kept.
        SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(GetWindowLongA(hwnd_, GWL_STYLE) & ~ES_PASSWORD) |
                                             static_cast<LONG>(style_ & ES_PASSWORD));
        Relayout();
        Changed();
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(password_);
    case EM_SETREADONLY:
        style_ = wParam ? (style_ | ES_READONLY) : (style_ & ~static_cast<DWORD>(ES_READONLY));
        SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(GetWindowLongA(hwnd_, GWL_STYLE) & ~ES_READONLY) |
                                             static_cast<LONG>(style_ & ES_READONLY));
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    case EM_SETMARGINS: {
        const WORD left = LOWORD(static_cast<DWORD>(lParam)), right = HIWORD(static_cast<DWORD>(lParam));
        const int fromFont = aveCharWidth_ / 2;
        // The whole wParam may ask for margins from the font, or one half of lParam may do so for
        // its own side.
        if (wParam == EC_USEFONTINFO) {
            leftMargin_ = rightMargin_ = fromFont;
        } else {
            if (wParam & EC_LEFTMARGIN)
                leftMargin_ = left == EC_USEFONTINFO ? fromFont : static_cast<SHORT>(left);
            if (wParam & EC_RIGHTMARGIN)
                rightMargin_ = right == EC_USEFONTINFO ? fromFont : static_cast<SHORT>(right);
        }
        Relayout();
        ScrollCaret();
        InvalidateRect(hwnd_, nullptr, TRUE);
        PlaceCaret();
        return 0;
    }
    case EM_GETMARGINS:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(leftMargin_), static_cast<WORD>(rightMargin_)));
    case EM_GETRECT:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    case EM_POSFROMCHAR: {
        // The position just past the last character is answered only by a multi-line edit.
        if (wParam >= text_.size() && !(Multi() && wParam == text_.size()))
            return -1;
        const POINT at = PosFromChar(static_cast<size_t>(wParam));
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
    case EM_CHARFROMPOS: {
        size_t line = 0;
        const size_t pos = CharFromPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &line);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(line)));
    }
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(lines_.size());
    case EM_GETFIRSTVISIBLELINE:
        return Multi() ? static_cast<LRESULT>(firstLine_) : 0;
    case EM_LINEINDEX: {
        const long line = static_cast<long>(static_cast<int>(wParam));
        // A negative line asks for the one with the caret, which honours the end of a wrapped
        // line; a line past the last answers -1.
        const size_t index = line < 0 ? CaretLine() : static_cast<size_t>(line);
        return index < lines_.size() ? static_cast<LRESULT>(lines_[index].start) : -1;
    }
    case EM_LINEFROMCHAR: {
        const long pos = static_cast<long>(static_cast<int>(wParam));
        return static_cast<LRESULT>(pos < 0 ? CaretLine() : LineOf(std::min(static_cast<size_t>(pos), text_.size())));
    }
    case EM_LINELENGTH: {
        // Takes a character position and not a line number. In "ab\r\ncde" position 5 lies in the
        // second line and gives 3; break characters are not counted.
        const long pos = static_cast<long>(static_cast<int>(wParam));
        return static_cast<LRESULT>(
            lines_[pos < 0 ? CaretLine() : LineOf(std::min(static_cast<size_t>(pos), text_.size()))].length);
    }
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to be sent at all; without it a double click would
// arrive as two single ones and select no word.
WNDCLASSEXA EditClass() { return ControlClass<Edit>(WC_EDITA, CS_DBLCLKS, LoadCursorA(nullptr, IDC_IBEAM)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform

// The structure editor's layout and painting: levels as bars and columns, the
// open pop-ups, the selection frame and the drag feedback, and its scrolling.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "editor/MenuEditor.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/gdi/Marlett.h"

namespace {

using Argb = CMenuEditor::Argb;

constexpr Argb kItemBackground = 0xFFE8E8E8;
constexpr Argb kCaptionText = 0xFF000000;
constexpr Argb kOutline = 0xFF808080;
constexpr Argb kShadow = 0x30000000;
constexpr Argb kWhite = 0xFFFFFFFF;
constexpr int kMargin = 16;
constexpr int kMinWidth = 64;
constexpr int kMinHeight = 32;
const char kPlaceholderText[] = "type here";

// Lighter than a captioned item: each grey channel goes three quarters of the way from 232 to 255,
// so 232 + 23 * 0.75 = 249.25, cut to 249.
Argb PlaceholderBackground() { return CMenuEditor::InterpolateColor(kItemBackground, kWhite, 0.75); }
// A quarter of the way from the background to black, 232 - 232 * 0.25 = 174, so the hint text
// stays fainter than a real caption.
Argb PlaceholderTextColor() { return CMenuEditor::InterpolateColor(kItemBackground, kCaptionText, 0.25); }
// Each channel comes to 232 + (128 - 232) * 0.33 = 197.68, cut to 197, which keeps separators
// weaker than the outline around them.
Argb SeparatorColor() { return CMenuEditor::InterpolateColor(kItemBackground, kOutline, 0.33); }

// Argb has alpha in the top byte, then red, green and blue. Cairo takes each as a fraction of 1,
// with the colour not multiplied by alpha beforehand.
void SetSource(cairo_t* cr, Argb color) {
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                          ((color >> 24) & 0xFF) / 255.0);
}

// COLORREF keeps red in the low byte and blue in the third, the reverse of Argb, so the channels
// must be repacked. Alpha is dropped, as GDI text has none.
COLORREF ToColorRef(Argb color) { return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

// Cairo over the layout's context for one drawing step; null when the context
// has no surface (the measuring pass draws nothing).
class Canvas {
public:
    explicit Canvas(HDC dc) : cr_(dc != nullptr ? platform::win32::gdi::CreateCairo(dc) : nullptr) {
        if (cr_ != nullptr) {
            // Without antialiasing the one-pixel lines and dashes stay in the exact colour asked
            // for. DrawArrow turns it back on for its own canvas.
            cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
            cairo_set_line_width(cr_, 1.0);
        }
    }
    ~Canvas() {
        if (cr_ != nullptr) cairo_destroy(cr_);
    }
    // The destructor destroys cr_, so a copy would destroy the same context twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* get() const { return cr_; }
    explicit operator bool() const { return cr_ != nullptr; }

    // Covers the pixels from x to x + w - 1 and y to y + h - 1, unlike Frame, which includes x +
    // w. A null context or an empty size draws nothing, so callers needn't test first.
    void Fill(int x, int y, int w, int h, Argb color) {
        if (!cr_ || w <= 0 || h <= 0) return;
        SetSource(cr_, color);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    // A one-pixel line over the pixels from (x0, y0) to (x1, y1), both included;
    // the line is horizontal or vertical.
    void Line(int x0, int y0, int x1, int y1, Argb color, double dash = 0, double gap = 0, double width = 1) {
        if (!cr_) return;
        SetSource(cr_, color);
        cairo_set_line_width(cr_, width);
        if (dash > 0) {
            const double pattern[] = {dash, gap};
            cairo_set_dash(cr_, pattern, 2, 0);
        } else {
            cairo_set_dash(cr_, nullptr, 0, 0);
        }
        // Cairo centres a stroke on its path, so an odd width needs the half pixel to fall on
        // whole pixels: width 1 at y0 = 5 is centred on 5.5 and fills row 5. An even width gets no
        // shift: width 2 at 5 fills rows 4 and 5.
        const double odd = std::fmod(width, 2.0) == 1.0 ? 0.5 : 0.0;
        if (y0 == y1) {
            cairo_move_to(cr_, std::min(x0, x1), y0 + odd);
            // The extra 1 takes the end pixel in. It also lets a line with both ends equal draw
            // one pixel, which LayoutLevel uses for its joints; such a point takes this horizontal
            // branch.
            cairo_line_to(cr_, std::max(x0, x1) + 1, y0 + odd);
        } else {
            cairo_move_to(cr_, x0 + odd, std::min(y0, y1));
            cairo_line_to(cr_, x0 + odd, std::max(y0, y1) + 1);
        }
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
        cairo_set_line_width(cr_, 1.0);
    }
    // A one-pixel frame whose pixels cover (x, y) to (x + w, y + h), both included.
    void Frame(int x, int y, int w, int h, Argb color, double dash = 0, double gap = 0) {
        // Since both ends are included, w = 5 at x = 10 covers the six pixels 10 to 15. A caller
        // that wants to stay inside a box of width w passes w - 1.
        if (!cr_ || w < 0 || h < 0) return;
        SetSource(cr_, color);
        if (dash > 0) {
            const double pattern[] = {dash, gap};
            cairo_set_dash(cr_, pattern, 2, 0);
        }
        cairo_rectangle(cr_, x + 0.5, y + 0.5, w, h);
        cairo_stroke(cr_);
        // The dash belongs to the context and would otherwise carry over into the next stroke on
        // this canvas.
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

private:
    cairo_t* cr_;
};

// Dash patterns of the one-pixel pens: dashes of 3 with gaps of 1, dots of 1.
constexpr double kDash = 3, kDashGap = 1, kDot = 1, kDotGap = 1;

}  // namespace

CMenuEditor::Argb CMenuEditor::InterpolateColor(Argb from, Argb to, double t) {
    // Written as a negation so that a NaN also returns `from` instead of reaching the cast to int
    // below.
    if (!(t > 0)) return from;
    if (t >= 1) return to;
    Argb result = 0;
    // Alpha is blended like the colour channels, as the loop runs over all four bytes.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        // With t strictly between 0 and 1 the result lies between a and b, so it fits a byte. The
        // cast cuts the fraction off: from 232 to 128 at 0.33 gives 197.68 and so 197.
        const int channel = static_cast<int>(a + (b - a) * t);
        result |= static_cast<Argb>(channel & 0xFF) << shift;
    }
    return result;
}

// Measures the text DrawItem will really show: an empty caption is measured as the placeholder
// text in the placeholder font. It works outside a paint too, when layout_.dc is null, by
// borrowing the screen's context and giving it back.
CSize CMenuEditor::MeasureText(const CString& caption) const {
    HDC dc = layout_.dc;
    HDC screen = nullptr;
    if (dc == nullptr) dc = screen = ::GetDC(nullptr);
    const bool placeholder = caption.IsEmpty();
    // The previous font goes back before the context is released or used again, so measuring
    // leaves no font of the layout selected in it.
    HFONT old = ::SelectObject(dc, placeholder ? layout_.placeholderFont : layout_.captionFont);
    const char* text = placeholder ? kPlaceholderText : static_cast<LPCSTR>(caption);
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
    ::SelectObject(dc, old);
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return CSize(size.cx, size.cy);
}

// The 8 is the 4-pixel inset DrawItem keeps on either side of the text. Other items get 24, which
// leaves 20 pixels right of the text, room for the 13-pixel arrow. A text 50 wide therefore makes
// an item of 58 or 74.
CSize CMenuEditor::MeasureItem(const CString& caption, bool hasItems) const {
    const CSize text = MeasureText(caption);
    if (caption.IsEmpty() && !hasItems) return CSize(text.cx + 8, text.cy + 4);
    return CSize(text.cx + 24, text.cy + 4);
}

// Rects are stored in client coordinates, scroll offset included. Taking the offset off again
// makes the content size independent of scrolling: with offsetX = -50, a right edge at 300 counts
// as 350.
void CMenuEditor::AddElementRect(int id, const CRect& rect) {
    layout_.push_back(CElementRectInfo{id, rect});
    layout_.contentWidth = std::max(layout_.contentWidth, static_cast<int>(rect.right) - layout_.offsetX);
    layout_.contentHeight = std::max(layout_.contentHeight, static_cast<int>(rect.bottom) - layout_.offsetY);
}

// Gives a null rect for an id that the last layout didn't place, such as an element in a closed
// pop-up. Callers test IsRectNull before using it.
CRect CMenuEditor::GetElementRect(int id) const {
    for (const CElementRectInfo& info : layout_)
        if (info.id == id) return info.rect;
    return CRect();
}

// Returns 0 when no rect holds the point, so 0 can't serve as an element's id. PtInRect leaves out
// the right and bottom edges, so the one-pixel gap between two neighbours belongs to neither.
int CMenuEditor::HitTest(CPoint point) const {
    for (const CElementRectInfo& info : layout_)
        if (info.rect.PtInRect(point)) return info.id;
    return 0;
}

// Lays out and draws in one go, rebuilding the rect list and content size from nothing. Order
// matters: the top level comes first, then the open pop-ups, which are placed from rects already
// in the list and drawn over it, and last the selection or drag feedback, which needs the finished
// list.
void CMenuEditor::Paint() {
    layout_.clear();
    layout_.contentWidth = layout_.contentHeight = 0;
    if (project_ == nullptr) return;
    const CPoint origin(layout_.offsetX + kMargin, layout_.offsetY + kMargin);
    if (layout_.horizontal)
        LayoutHorizontal(origin, ElementTree::kRootId);
    else
        LayoutVertical(origin, ElementTree::kRootId);
    const CElementInfo* root = nullptr;
    if (ElementTree::GetElement(ElementTree::kRootId, project_->elements, root)) {
        for (POSITION pos = root->children.GetHeadPosition(); pos;) {
            const int child = root->children.GetNext(pos);
            if (!ElementTree::IsOpen(child, view_)) continue;
            const CRect rect = GetElementRect(child);
            // A pop-up hangs just below its bar item, or overlaps the right edge of its column
            // item by two pixels. For an item at (16, 16) to (80, 48), that means a start at (18,
            // 50) under a bar and at (78, 22) beside a column.
            if (layout_.horizontal)
                PaintPopups(CPoint(rect.left + 2, rect.bottom + 2), child);
            else
                PaintPopups(CPoint(rect.right - 2, rect.top + 6), child);
        }
    }
    // During a drag the drop marker and the floating item take the place of the selection frame.
    if (layout_.dragging)
        DrawDragFeedback();
    else
        DrawSelectionFrame();
    // The origin already puts a margin before the content; this adds the one after it. A single
    // item from 16 to 80 gives a content width of 80 + 16 = 96.
    layout_.contentWidth += kMargin;
    layout_.contentHeight += kMargin;
}

// Lays out the children of `parent` as a column, then goes into each open child in turn. The
// column must come first, because it records the rects from which the next pop-ups take their
// position. Deeper pop-ups are thus drawn over the levels that opened them.
void CMenuEditor::PaintPopups(CPoint position, int parent) {
    LayoutVertical(position, parent);
    const CElementInfo* element = nullptr;
    if (!ElementTree::GetElement(parent, project_->elements, element)) return;
    for (POSITION pos = element->children.GetHeadPosition(); pos;) {
        const int child = element->children.GetNext(pos);
        if (!ElementTree::IsOpen(child, view_)) continue;
        const CRect rect = GetElementRect(child);
        PaintPopups(CPoint(rect.right - 2, rect.top + 6), child);
    }
}

void CMenuEditor::LayoutHorizontal(CPoint position, int parent) { LayoutLevel(position, parent, true); }

void CMenuEditor::LayoutVertical(CPoint position, int parent) { LayoutLevel(position, parent, false); }

// One level: a bar when `bar`, else a column; the two differ only in the axis.
void CMenuEditor::LayoutLevel(CPoint position, int parent, bool bar) {
    // Works in passes, since the common height of a bar or width of a column is known only once
    // all items are measured: measure, place and record, draw the items, then outline and
    // separators on top. An unknown parent or an empty level leaves no trace.
    const CElementInfo* level = nullptr;
    if (!ElementTree::GetElement(parent, project_->elements, level) || level->children.IsEmpty()) return;
    std::vector<CElementDrawInfo> items;
    int across = bar ? kMinHeight : kMinWidth;  // the bar's height or the column's width
    for (POSITION pos = level->children.GetHeadPosition(); pos;) {
        CElementDrawInfo item;
        item.id = level->children.GetNext(pos);
        const CElementInfo* element = nullptr;
        // An id missing from the tree keeps an empty text and still takes a place, drawn as a
        // placeholder.
        if (ElementTree::GetElement(item.id, project_->elements, element)) {
            item.text = element->data.text;
            item.hasItems = ElementTree::HasItems(element->children, project_->elements);
        }
        const CSize size = MeasureItem(item.text, item.hasItems);
        if (bar) {
            // Here the rect carries only a size. Along the level each item keeps its own length,
            // but at least 64 in a bar or 32 in a column; the other dimension is replaced by
            // `across` below.
            item.rect = CRect(0, 0, std::max<int>(size.cx, kMinWidth), size.cy);
            across = std::max<int>(across, size.cy);
        } else {
            item.rect = CRect(0, 0, size.cx, std::max<int>(size.cy, kMinHeight));
            across = std::max<int>(across, size.cx);
        }
        items.push_back(item);
    }
    int along = bar ? position.x : position.y;
    for (CElementDrawInfo& item : items) {
        if (bar) {
            item.rect = CRect(along, position.y, along + item.rect.Width(), position.y + across);
            // One pixel stays free for the separator: two 64-pixel items starting at 16 cover 16
            // to 80 and 81 to 145, with the separator in column 80.
            along = item.rect.right + 1;
        } else {
            item.rect = CRect(position.x, along, position.x + across, along + item.rect.Height());
            along = item.rect.bottom + 1;
        }
        AddElementRect(item.id, item.rect);
    }
    for (const CElementDrawInfo& item : items) {
        // No shadow or frame here, as the outline of the whole level is drawn once, after the
        // fills that would cover it.
        DrawItem(item.rect.TopLeft(), item, false, false);
        int alpha = 0;
        if (item.hasItems) {
            alpha = 255;
        } else {
            const CElementInfo* element = nullptr;
            // An item for which HasItems is false still gets a faint arrow, alpha 32 of 255, while
            // the selected element is one of its direct children.
            if (ElementTree::GetElement(item.id, project_->elements, element) && view_.selected != 0) {
                POSITION found = nullptr;
                if (element->children.Find(view_.selected, found)) alpha = 32;
            }
        }
        if (alpha > 0) DrawArrow(item.rect, bar, alpha);
    }
    // The outline: solid along captioned items, dashed along placeholders;
    // separators fill the one-pixel gaps between items.
    Canvas canvas(layout_.dc);
    if (!canvas) return;
    for (size_t i = 0; i < items.size(); ++i) {
        // The rect's right and bottom are exclusive, hence the - 1 on both. The long edges are
        // drawn item by item so each can be solid or dashed; the end edges come only from the
        // first and the last item.
        const CRect& r = items[i].rect;
        const bool dashed = items[i].text.IsEmpty();
        const double dash = dashed ? kDash : 0, gap = dashed ? kDashGap : 0;
        if (bar) {
            canvas.Line(r.left, r.top, r.right - 1, r.top, kOutline, dash, gap);
            canvas.Line(r.left, r.bottom - 1, r.right - 1, r.bottom - 1, kOutline, dash, gap);
            if (i == 0) canvas.Line(r.left, r.top, r.left, r.bottom - 1, kOutline, dash, gap);
            if (i + 1 == items.size()) canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom - 1, kOutline, dash, gap);
        } else {
            canvas.Line(r.left, r.top, r.left, r.bottom - 1, kOutline, dash, gap);
            canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom - 1, kOutline, dash, gap);
            if (i == 0) canvas.Line(r.left, r.top, r.right - 1, r.top, kOutline, dash, gap);
            if (i + 1 == items.size()) canvas.Line(r.left, r.bottom - 1, r.right - 1, r.bottom - 1, kOutline, dash, gap);
        }
    }
    // Runs between neighbours only, so n items give n - 1 separators and a single item none.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const CRect& r = items[i].rect;
        const CRect gapRect = bar ? CRect(r.right, r.top, r.right + 1, r.bottom) : CRect(r.left, r.bottom, r.right, r.bottom + 1);
        DrawSeparator(gapRect);
        Canvas joints(layout_.dc);
        if (bar) {
            // DrawSeparator has just filled the gap over its full length, ends included. These
            // single pixels put the outline back at both ends, so the level's edge runs on across
            // the gap; they must come after the separator.
            joints.Line(gapRect.left, gapRect.top, gapRect.left, gapRect.top, kOutline);
            joints.Line(gapRect.left, gapRect.bottom - 1, gapRect.left, gapRect.bottom - 1, kOutline);
        } else {
            joints.Line(gapRect.left, gapRect.top, gapRect.left, gapRect.top, kOutline);
            joints.Line(gapRect.right - 1, gapRect.top, gapRect.right - 1, gapRect.top, kOutline);
        }
    }
}

// Only the size of item.rect is used, and the place comes from `position`. This lets
// DrawDragFeedback draw the same item under the mouse.
void CMenuEditor::DrawItem(CPoint position, const CElementDrawInfo& item, bool shadow, bool frame) {
    const int x = position.x, y = position.y, w = item.rect.Width(), h = item.rect.Height();
    const bool placeholder = item.text.IsEmpty();
    {
        Canvas canvas(layout_.dc);
        if (shadow) canvas.Fill(x + 4, y + 4, w, h, kShadow);
        canvas.Fill(x, y, w, h, placeholder ? PlaceholderBackground() : kItemBackground);
        if (frame) canvas.Frame(x, y, w - 1, h - 1, kOutline);
        // The dotted box keeps four pixels free on each side: for w = 64 it runs from x + 4 to x +
        // 59. With sub-items it ends 16 pixels earlier, clear of the arrow.
        if (placeholder) canvas.Frame(x + 4, y + 4, w - 9 - (item.hasItems ? 16 : 0), h - 9, kOutline, kDot, kDotGap);
    }
    // The canvas ignores a null context by itself, but the GDI text calls below need a real one.
    // They run after the canvas is gone, so the text lands on top of the fill.
    if (layout_.dc == nullptr) return;
    HFONT old = ::SelectObject(layout_.dc, placeholder ? layout_.placeholderFont : layout_.captionFont);
    ::SetBkMode(layout_.dc, TRANSPARENT);
    ::SetTextColor(layout_.dc, ToColorRef(placeholder ? PlaceholderTextColor() : kCaptionText));
    // Same insets that MeasureItem allows for. DT_NOPREFIX shows an ampersand as a character,
    // which agrees with MeasureText, where it is counted as one.
    RECT box{x + 4, y + 2, x + w - 4, y + h - 2};
    ::DrawText(layout_.dc, placeholder ? kPlaceholderText : static_cast<LPCSTR>(item.text), -1, &box,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    ::SelectObject(layout_.dc, old);
}

void CMenuEditor::DrawSeparator(const CRect& rect) {
    Canvas canvas(layout_.dc);
    canvas.Fill(rect.left, rect.top, rect.Width(), rect.Height(), kItemBackground);
    // The longer side gives the direction: the gap in a bar is 1 wide and at least 32 high, so its
    // line is vertical; in a column it is at least 64 wide and 1 high.
    if (rect.Width() > rect.Height()) {
        const int y = rect.top + rect.Height() / 2;
        canvas.Line(rect.left, y, rect.right - 1, y, SeparatorColor(), kDash, kDashGap);
    } else {
        const int x = rect.left + rect.Width() / 2;
        canvas.Line(x, rect.top, x, rect.bottom - 1, SeparatorColor(), kDash, kDashGap);
    }
}

// Draws the glyph in a 13-pixel square against the item's right edge, centred in its height: in a
// 32-pixel item it starts 9.5 pixels below the top. The glyph has slanted edges, so antialiasing
// is on for this canvas.
void CMenuEditor::DrawArrow(const CRect& rect, bool down, int alpha) {
    Canvas canvas(layout_.dc);
    if (!canvas) return;
    constexpr double em = 13;
    cairo_set_antialias(canvas.get(), CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_source_rgba(canvas.get(), 0, 0, 0, alpha / 255.0);
    platform::win32::gdi::MarlettGlyphPath(canvas.get(), down ? '6' : '8', rect.right - em,
                                           rect.top + (rect.Height() - em) / 2.0, em);
    cairo_fill(canvas.get());
}

void CMenuEditor::DrawSelectionFrame() {
    const CRect rect = GetElementRect(view_.selected);
    // Nothing is framed when nothing is selected or the selected element has no rect, as inside a
    // closed pop-up.
    if (view_.selected == 0 || rect.IsRectNull()) return;
    Canvas canvas(layout_.dc);
    if (!canvas) return;
    const COLORREF c = layout_.selectionColor;
    cairo_set_source_rgb(canvas.get(), GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    // The stroke is centred on the rect's edge, so two of its four pixels lie outside the item and
    // two inside.
    cairo_set_line_width(canvas.get(), 4);
    cairo_rectangle(canvas.get(), rect.left, rect.top, rect.Width(), rect.Height());
    cairo_stroke(canvas.get());
}

// Draws the drop marker first and the dragged item last, so the item floats above it. The marker
// is a bar with a cap at each end: upright between items in a row, lying flat in a column.
void CMenuEditor::DrawDragFeedback() {
    const DropTarget target = FindDropTarget(layout_.mouse);
    {
        Canvas canvas(layout_.dc);
        const CRect& m = target.marker;
        if (target.id != 0 && !m.IsRectEmpty()) {
            if (!target.inColumn) {
                const int x = m.left + m.Width() / 2;
                canvas.Line(x - 1, m.top, x - 1, m.bottom - 1, kCaptionText, 0, 0, 2);
                canvas.Line(m.left, m.top, m.right - 1, m.top, kCaptionText, 0, 0, 2);
                canvas.Line(m.left, m.bottom - 2, m.right - 1, m.bottom - 2, kCaptionText, 0, 0, 2);
            } else {
                const int y = m.top + m.Height() / 2;
                canvas.Line(m.left, y - 1, m.right - 1, y - 1, kCaptionText, 0, 0, 2);
                canvas.Line(m.left, m.top, m.left, m.bottom - 1, kCaptionText, 0, 0, 2);
                canvas.Line(m.right - 2, m.top, m.right - 2, m.bottom - 1, kCaptionText, 0, 0, 2);
            }
        }
    }
    CElementDrawInfo item;
    item.id = layout_.draggedId;
    // The item keeps the size it had in its level instead of being measured again.
    item.rect = CRect(0, 0, layout_.draggedRect.Width(), layout_.draggedRect.Height());
    const CElementInfo* element = nullptr;
    if (ElementTree::GetElement(item.id, project_->elements, element)) {
        item.text = element->data.text;
        item.hasItems = ElementTree::HasItems(element->children, project_->elements);
    }
    // grabOffset leads from the mouse to the item's top-left corner: with the mouse at (110, 60)
    // and an offset of (-10, -10), the item is drawn at (100, 50).
    DrawItem(layout_.mouse + layout_.grabOffset, item, true, true);
}

// Draws into a bitmap and copies it to the window in one step, so the half-drawn layout is never
// seen.
void CMenuEditor::OnPaint() {
    PAINTSTRUCT ps;
    HDC target = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    // The bitmap is at least one pixel each way even when the client area is empty, while the
    // layout below keeps the real client size.
    const int width = std::max<int>(client.Width(), 1), height = std::max<int>(client.Height(), 1);
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
    HBITMAP oldBitmap = ::SelectObject(dc, bitmap);
    HBRUSH background = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    RECT all{0, 0, width, height};
    ::FillRect(dc, &all, background);
    ::DeleteObject(background);
    // Set only for the time of the drawing. Afterwards it is null again, which makes MeasureText
    // fall back on the screen and not on a deleted context.
    layout_.dc = dc;
    layout_.clientWidth = client.Width();
    layout_.clientHeight = client.Height();
    const int oldWidth = layout_.contentWidth, oldHeight = layout_.contentHeight;
    if (project_ != nullptr) Paint();
    layout_.dc = nullptr;
    ::BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::EndPaint(m_hWnd, &ps);
    // Adjusts the bars only when this paint changed the content size, and only after EndPaint,
    // since it runs Paint once more to measure.
    if (layout_.contentWidth != oldWidth || layout_.contentHeight != oldHeight) UpdateScrollBars();
}

void CMenuEditor::UpdateScrollBars() {
    if (m_hWnd == nullptr) return;
    if (project_ == nullptr) {
        // Nothing to lay out yet (the window is being made): no context to
        // measure in, so a start that never draws makes no surface.
        layout_.contentWidth = layout_.contentHeight = 0;
    } else {
        // A measuring pass into a context that is thrown away.
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        HDC saved = layout_.dc;
        layout_.dc = dc;
        // Paint clears and refills the rect list. Putting the old rects back keeps HitTest and
        // GetElementRect in step with what is on the screen, while the new content size is kept.
        std::vector<CElementRectInfo> rects(layout_.begin(), layout_.end());
        Paint();
        layout_.assign(rects.begin(), rects.end());
        layout_.dc = saved;
        ::DeleteDC(dc);
    }
    CRect client;
    GetClientRect(&client);
    layout_.clientWidth = client.Width();
    layout_.clientHeight = client.Height();
    // Built after both sizes are up to date, because the table copies them; only the offsets are
    // reached through pointers and written back.
    const struct {
        int bar, content, client;
        int* offset;
    } bars[] = {{SB_HORZ, layout_.contentWidth, layout_.clientWidth, &layout_.offsetX},
                {SB_VERT, layout_.contentHeight, layout_.clientHeight, &layout_.offsetY}};
    for (const auto& b : bars) {
        // Clamping pulls the view back when the content has shrunk: with content 500, client 300
        // and offset -250, the position becomes 200 and the offset -200. If the content fits, the
        // bar is hidden and the offset returns to 0.
        if (b.content >= b.client) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = b.content;
            info.nPage = static_cast<UINT>(std::max(b.client, 0));
            info.nPos = std::clamp(-*b.offset, 0, std::max(b.content - b.client, 0));
            *b.offset = -info.nPos;
            ::ShowScrollBar(m_hWnd, b.bar, TRUE);
            ::SetScrollInfo(m_hWnd, b.bar, &info, TRUE);
        } else {
            ::ShowScrollBar(m_hWnd, b.bar, FALSE);
            *b.offset = 0;
        }
    }
}

// The one way Scroll and ScrollIntoView move the view. The offset is the negated position, which
// Paint adds to its origin, so the move takes effect with the repaint asked for here.
void CMenuEditor::ScrollTo(int bar, int position) {
    const int content = bar == SB_HORZ ? layout_.contentWidth : layout_.contentHeight;
    const int client = bar == SB_HORZ ? layout_.clientWidth : layout_.clientHeight;
    // Content 400 in a client of 300 limits the position to 100. The inner max keeps the upper
    // bound from falling below 0, which std::clamp doesn't allow.
    position = std::clamp(position, 0, std::max(content - client, 0));
    ::SetScrollPos(m_hWnd, bar, position, TRUE);
    (bar == SB_HORZ ? layout_.offsetX : layout_.offsetY) = -position;
    Invalidate();
}

// Turns a scroll-bar message into a position in pixels; ScrollTo does the limiting, so the steps
// here may overshoot. `pos` counts only for the two thumb codes, and other codes such as
// SB_ENDSCROLL leave the view alone.
void CMenuEditor::Scroll(int bar, UINT code, UINT pos) {
    const int current = -(bar == SB_HORZ ? layout_.offsetX : layout_.offsetY);
    int position = current;
    switch (code) {
    case SB_LINEUP: position -= 5; break;
    case SB_LINEDOWN: position += 5; break;
    case SB_PAGEUP: position -= 50; break;
    case SB_PAGEDOWN: position += 50; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = bar == SB_HORZ ? layout_.contentWidth : layout_.contentHeight; break;
    default: return;
    }
    ScrollTo(bar, position);
}

void CMenuEditor::OnHScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_HORZ, code, pos); }

void CMenuEditor::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_VERT, code, pos); }

void CMenuEditor::ScrollIntoView(int id) {
    const CRect rect = GetElementRect(id);
    if (rect.IsRectNull()) return;
    const CRect client(0, 0, layout_.clientWidth, layout_.clientHeight);
    int dx = 0, dy = 0;
    // The 16 leaves a margin beyond the item: a right edge at 350 in a client 300 wide moves the
    // view by 50 + 16 = 66. The rects are those of the last layout, already shifted by the current
    // offset, so dx is added to the current position.
    if (rect.right > client.right) dx += rect.right - client.right + 16;
    if (rect.left < client.left) dx += rect.left - client.left - 16;
    if (rect.bottom > client.bottom) dy += rect.bottom - client.bottom + 16;
    if (rect.top < client.top) dy += rect.top - client.top - 16;
    if (dx != 0) ScrollTo(SB_HORZ, -layout_.offsetX + dx);
    if (dy != 0) ScrollTo(SB_VERT, -layout_.offsetY + dy);
}

// Takes over the orientation even before there is a window, then brings the selection into view
// and repaints. An element that the last layout didn't place has a null rect, so it causes no
// scrolling.
void CMenuEditor::Refresh() {
    if (project_ != nullptr) layout_.horizontal = project_->menuSettings.Orientation() == 0;
    if (m_hWnd == nullptr) return;
    const CRect rect = GetElementRect(view_.selected);
    const CRect client(0, 0, layout_.clientWidth, layout_.clientHeight);
    if (view_.selected != 0 && !rect.IsRectNull() &&
        (rect.left < client.left || rect.top < client.top || rect.right > client.right || rect.bottom > client.bottom))
        ScrollIntoView(view_.selected);
    // RDW_UPDATENOW has the window painted before the call returns instead of leaving it to the
    // message queue.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

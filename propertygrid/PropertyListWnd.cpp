/*
 * Lays out, scrolls and paints a list whose rows may each be several text lines high, and keeps an
 * in-place editor over the value of the selected row. The view position is a pair: the top row and
 * the 1-based line of it that meets the client top. Geometry, hit testing and painting walk down
 * from that pair. The scroll bar holds the same position as a plain line count, so code that moves
 * one must bring the other along. Font and size changes end in UpdateScrollBars, which recounts
 * stale totals and moves, creates or hides the editor.
 */
#include "propertygrid/PropertyListWnd.h"

#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Input.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/controls/Edit.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

// The WM_GWC... and WM_PROPERTY... ids are variables holding numbers registered at run time, so
// they need ON_REGISTERED_MESSAGE; ON_MESSAGE is for constant ids.
BEGIN_MESSAGE_MAP(GWCPropertyListWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_WM_DESTROY()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_SHOW, OnInPlaceShow)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_GAINFOCUS, OnGainFocus)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_LOOSEFOCUS, OnLooseFocus)
ON_REGISTERED_MESSAGE(WM_GWCPROPERTY_BEGINEDIT, OnBeginEdit)
ON_REGISTERED_MESSAGE(WM_PROPERTY_CHANGED, OnPropertyChanged)
ON_REGISTERED_MESSAGE(WM_GWCPROPERTY_UPDOWN, OnPropertyUpDown)
ON_REGISTERED_MESSAGE(WM_PROPERTYBUTTON_CLICKED, OnButtonClicked)
ON_REGISTERED_MESSAGE(WM_GWCPROPERTYBUTTONBKG_CLICKED, OnButtonBkgClicked)
END_MESSAGE_MAP()

GWCPropertyListWnd::GWCPropertyListWnd() : m_items(&m_treeItems) {
    // The end iterator stands for "no row". The geometry walks and LineDown test IsEnd first, so
    // they do nothing until a real row is set.
    m_selection = m_treeItems.GetVisibleEnd();
    m_topRow = m_treeItems.GetVisibleEnd();
}

GWCPropertyListWnd::~GWCPropertyListWnd() {
    // The window goes first, while the object is still of this class, so that WM_DESTROY reaches
    // OnDestroy through this message map and finds the members alive.
    if (m_hWnd)
        DestroyWindow();
    delete m_drawManager;
    m_drawManager = nullptr;
    m_font.DeleteObject();
    m_inPlaceWnd = nullptr;
    m_multiSelection.clear();
    m_flatItems.Clear();
    m_treeItems.Clear();
}

void GWCPropertyListWnd::SetBackColor(COLORREF color) {
    m_backColor = color;
    if (m_hWnd)
        Invalidate();
}

// Takes ownership: the previous manager is deleted here and the last one in the destructor.
// Passing the current manager again keeps it, and passing null leaves the list without one, in
// which case OnPaint draws nothing.
void GWCPropertyListWnd::SetDrawManager(GWCCustomDrawManager* manager) {
    if (manager != m_drawManager)
        delete m_drawManager;
    m_drawManager = manager;
    if (m_drawManager) {
        m_drawManager->SetCtrl(m_ctrl);
        if (m_hWnd)
            m_drawManager->SetThemeWindow(m_hWnd);
    }
}

void GWCPropertyListWnd::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    // A manager set before the window existed could not be given a handle in SetDrawManager, so it
    // gets it here.
    if (m_drawManager)
        m_drawManager->SetThemeWindow(m_hWnd);
    // OnPaint copies a bitmap over the whole client area; clipping the children out keeps that
    // copy from covering the in-place editor.
    ModifyStyle(0, WS_CLIPCHILDREN);
}

int GWCPropertyListWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    EnsureFont();
    return 0;
}

void GWCPropertyListWnd::OnDestroy() {
    CWnd::OnDestroy();
    // WM_DESTROY reaches a parent before its children are destroyed, so the editor can still be
    // hidden here and its pointer dropped.
    HideInPlaceWnd();
}

// ---- Fonts

void GWCPropertyListWnd::EnsureFont() {
    // Only a list that has no font yet falls back on the system's icon title font; one set earlier
    // through WM_SETFONT stays.
    if (m_font.GetSafeHandle())
        return;
    LOGFONTA logFont{};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0);
    ApplyFont(::CreateFontIndirect(&logFont));
}

CFont* GWCPropertyListWnd::GetFont() {
    EnsureFont();
    return &m_font;
}

LRESULT GWCPropertyListWnd::OnSetFontMessage(WPARAM wParam, LPARAM) {
    ApplyFont(reinterpret_cast<HFONT>(wParam));
    return 0;
}

LRESULT GWCPropertyListWnd::OnGetFontMessage(WPARAM, LPARAM) {
    EnsureFont();
    return reinterpret_cast<LRESULT>(m_font.GetSafeHandle());
}

// Switches the list to the given font and keeps the handle: m_font deletes it at the next call or
// in the destructor, so the caller must not delete it too. A null font is ignored and the current
// one stays.
void GWCPropertyListWnd::ApplyFont(HFONT font) {
    if (font == nullptr)
        return;
    // A pending name column has to be measured with the old font, the one in force when the
    // auto-size was asked for, so this comes before the font is replaced.
    SettleNameColumn();
    const bool reshow = EditorShown();
    // The editor was built for the old row height, so it is hidden now and created again below,
    // once the new font is attached.
    if (reshow)
        HideInPlaceWnd();
    m_font.DeleteObject();
    m_font.Attach(reinterpret_cast<HGDIOBJ>(font));
    // Measured when first asked for: a list that is never shown measures nothing.
    m_rowHeight = -1;
    if (m_ctrl)
        for (const auto& entry : m_ctrl->GetFeels())
            entry.second->SetFont();
    GWCSetTextMarginFont(font);
    if (reshow && m_hWnd)
        ShowInPlaceWnd(m_selection);
    UpdateScrollBars();
}

int GWCPropertyListWnd::GetRowHeight() {
    // -1 means not measured since the last font change. Callers still test for a height above zero
    // before dividing by it or walking rows.
    if (m_rowHeight == -1) {
        EnsureFont();
        MeasureRowHeight();
    }
    return m_rowHeight;
}

void GWCPropertyListWnd::MeasureRowHeight() {
    if (m_rowHeight != -1 || !m_font.GetSafeHandle())
        return;
    // The screen DC is used so that the height can be measured before the list has a window.
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, m_font.GetSafeHandle());
    SIZE size{};
    ::GetTextExtentPoint32(screen, "A0j", 3, &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    // Four pixels are added to the text height: text 13 pixels high gives rows of 17.
    m_rowHeight = size.cy + 4;
}

void GWCPropertyListWnd::NotifyItemEnabledChanged(const GWCDeepIterator& row, bool enabled, bool updateBound) {
    if (m_ctrl)
        m_ctrl->OnItemEnabledChanged(row, enabled, updateBound);
}

// ---- Geometry

int GWCPropertyListWnd::ClientHeight() {
    if (!m_hWnd)
        return 0;
    CRect client;
    GetClientRect(&client);
    return client.Height();
}

// Counts whole lines only: a client 100 pixels high with 17-pixel lines has a page of 5, and the
// remaining 15 pixels are not counted.
int GWCPropertyListWnd::Page() { return GetRowHeight() > 0 ? ClientHeight() / GetRowHeight() : 0; }

int GWCPropertyListWnd::ScrollMax() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_PAGE);
    return info.nMax - static_cast<int>(info.nPage) + 1;
}

// Finds the row by adding up heights from the top row and gives up at the client bottom, so a row
// out of view yields the all -1 rectangle, as do the end iterator and a list without a window. A
// row partly in view gets its full, unclipped rectangle.
CRect GWCPropertyListWnd::GetItemRect(const GWCDeepIterator& row) {
    const CRect none(-1, -1, -1, -1);
    if (!m_hWnd || row.IsEnd() || GetRowHeight() <= 0)
        return none;
    CRect client;
    GetClientRect(&client);
    // Lines of the top row that are scrolled off lie above the client: with m_topLine 3 and
    // 17-pixel lines the walk starts at -34.
    CRect rect(client.left, client.top - (m_topLine - 1) * GetRowHeight(), client.right, 0);
    for (GWCVisibleDeepIterator it = m_topRow; !it.IsEnd(); ++it) {
        if (rect.top >= client.bottom)
            return none;
        rect.bottom = rect.top + it.GetItem()->GetRowCount() * GetRowHeight();
        if (it == row)
            return rect;
        rect.top = rect.bottom;
    }
    return none;
}

// Unlike GetItemRect this also places rows outside the client area, above or below, which the
// scrolling loops need to see how far a row still is from view. The all -1 rectangle is left for
// rows that neither walk meets.
CRect GWCPropertyListWnd::CalcItemRect(const GWCVisibleDeepIterator& row) {
    const CRect none(-1, -1, -1, -1);
    if (!m_hWnd || row.IsEnd() || GetRowHeight() <= 0)
        return none;
    CRect client;
    GetClientRect(&client);
    const int top = client.top - (m_topLine - 1) * GetRowHeight();
    CRect rect(client.left, top, client.right, 0);
    for (GWCVisibleDeepIterator it = m_topRow; !it.IsEnd(); ++it) {
        rect.bottom = rect.top + it.GetItem()->GetRowCount() * GetRowHeight();
        if (it == row)
            return rect;
        rect.top = rect.bottom;
    }
    // Above the top row: walk upward.
    rect.bottom = top;
    // Here the bottom is known and the top is derived: a two-line row just above a top row
    // starting at 0 spans -34 to 0 with 17-pixel lines.
    for (GWCVisibleDeepIterator it = m_topRow; !it.IsEnd();) {
        --it;
        if (it.IsEnd())
            break;
        rect.top = rect.bottom - it.GetItem()->GetRowCount() * GetRowHeight();
        if (it == row)
            return rect;
        rect.bottom = rect.top;
    }
    return none;
}

// Only the vertical position decides, so a point beside a row's text still finds that row. Points
// outside the client height or below the last row give the list end, and the out rectangle is then
// all -1.
GWCVisibleDeepIterator GWCPropertyListWnd::ItemFromPoint(CPoint point, CRect* out) {
    if (out)
        *out = CRect(-1, -1, -1, -1);
    if (!m_hWnd || GetRowHeight() <= 0)
        return GetListEnd();
    CRect client;
    GetClientRect(&client);
    if (point.y < client.top || point.y >= client.bottom)
        return GetListEnd();
    CRect rect(client.left, client.top - (m_topLine - 1) * GetRowHeight(), client.right, 0);
    for (GWCVisibleDeepIterator it = m_topRow; !it.IsEnd(); ++it) {
        if (rect.top >= client.bottom)
            break;
        rect.bottom = rect.top + it.GetItem()->GetRowCount() * GetRowHeight();
        if (point.y >= rect.top && point.y < rect.bottom) {
            if (out)
                *out = rect;
            return it;
        }
        rect.top = rect.bottom;
    }
    return GetListEnd();
}

void GWCPropertyListWnd::ShowMargin(bool show) {
    // Hidden is -1 rather than 0 because OnPaint makes the margin m_marginWidth + 1 pixels wide:
    // 16 paints 17 pixels, -1 paints none.
    m_marginWidth = show ? 16 : -1;
    if (m_hWnd)
        Invalidate();
}

void GWCPropertyListWnd::SetNameColumnWidth(int width) {
    // An explicit width replaces an auto-size that is still waiting; otherwise the later
    // measurement would overwrite it.
    m_nameColumnPending = false;
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        if (width < 20)
            width = 20;
        else if (client.Width() > 0 && width > client.Width() - m_marginWidth - 20)
            width = client.Width() - m_marginWidth - 20;
    }
    m_nameColumnWidth = width;
    if (m_hWnd) {
        Invalidate();
        // The name column sets the left edge of the value, so an open editor has to move with it.
        if (EditorShown() && !m_selection.IsEnd() && m_selection.GetItem()->GetFeel()) {
            GWCDeepIterator row = m_selection;
            const CRect r = m_selection.GetItem()->GetValueRect(GetItemRect(m_selection));
            m_selection.GetItem()->GetFeel()->MoveInPlaceWnd(r.left, r.top, r.right, r.bottom, &row);
        }
    }
}

bool GWCPropertyListWnd::IsCategory(const GWCDeepIterator& row) const {
    GWCPropertyItem* item = row.GetItem();
    return item && item->IsKindOf(RUNTIME_CLASS(GWCCategoryItem));
}

// Returns the width that fits the widest name with its indent and check box, plus a text margin on
// both sides: 80 pixels and a margin of 3 give 86. Category rows are skipped, and 0 means there
// was nothing to measure, which callers take as "leave the width alone".
int GWCPropertyListWnd::CalcNameColumnWidth() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    int widest = 0;
    bool any = false;
    for (GWCVisibleDeepIterator it = GetFirstItem(); !it.IsEnd(); ++it) {
        if (IsCategory(it))
            continue;
        GWCPropertyItem* item = it.GetItem();
        CRect text(0, 0, 0, 0);
        dc.DrawText(item->GetName(), &text, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        int width = text.Width() + item->GetIndent(it);
        if (item->HasCheckBox())
            width += item->GetRowCount() * GetRowHeight() + GWCGetTextMargin();
        widest = width > widest ? width : widest;
        any = true;
    }
    dc.SelectObject(old);
    return any ? widest + 2 * GWCGetTextMargin() : 0;
}

void GWCPropertyListWnd::AutoSizeNameColumn() {
    // A list not yet given a place measures its names when the width is first
    // needed (or before its rows change), as if measured now.
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        if (client.Width() == 0) {
            m_nameColumnPending = true;
            return;
        }
    }
    m_nameColumnPending = false;
    const int width = CalcNameColumnWidth();
    if (width != 0)
        SetNameColumnWidth(width);
}

void GWCPropertyListWnd::SettleNameColumn() {
    if (!m_nameColumnPending)
        return;
    // Cleared before measuring, not after: CalcNameColumnWidth may have to create the font, and
    // ApplyFont calls back into this method. With the flag still set the two would call each other
    // without end.
    m_nameColumnPending = false;
    // What SetNameColumnWidth gives without a client area.
    const int width = CalcNameColumnWidth();
    // Only the lower limit is applied, so 12 becomes 20. A width too large for the client is cut
    // down in OnSize.
    if (width != 0)
        m_nameColumnWidth = width < 20 ? 20 : width;
}

int GWCPropertyListWnd::GetNameColumnWidth() {
    SettleNameColumn();
    return m_nameColumnWidth;
}

bool GWCPropertyListWnd::DrawImage(int index, CDC* dc, int x, int y) {
    if (m_imageList == nullptr)
        return false;
    return m_imageList->Draw(dc, index, CPoint(x, y), ILD_NORMAL) != FALSE;
}

// ---- Painting

void GWCPropertyListWnd::OnPaint() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when nothing is drawn, because they validate the update
    // region; without them Windows would keep sending WM_PAINT.
    HDC screen = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0 && m_drawManager) {
        CDC* target = CDC::FromHandle(screen);
        CDC memory;
        memory.CreateCompatibleDC(target);
        CBitmap bitmap;
        // The whole client area is composed in memory and copied to the screen in one step, so the
        // background fill is not seen before the rows are drawn over it.
        bitmap.CreateCompatibleBitmap(target, client.Width(), client.Height());
        CBitmap* oldBitmap = memory.SelectObject(&bitmap);
        CFont* oldFont = memory.SelectObject(GetFont());
        m_drawManager->FillBackground(&memory, &client);
        CRect margin(client.left, client.top, client.left + m_marginWidth + 1, client.bottom);
        m_drawManager->FillMargin(&memory, &margin);
        if (GetRowHeight() > 0) {
            CRect rect(client.left, client.top - (m_topLine - 1) * GetRowHeight(), client.right, 0);
            for (GWCVisibleDeepIterator it = m_topRow; !it.IsEnd(); ++it) {
                if (rect.top >= client.bottom)
                    break;
                rect.bottom = rect.top + it.GetItem()->GetRowCount() * GetRowHeight();
                it.GetItem()->Draw(&memory, rect, it);
                rect.top = rect.bottom;
            }
        }
        target->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        // The old objects go back first because the bitmap is destroyed before the memory DC, and
        // GDI cannot delete a bitmap that is still selected.
        memory.SelectObject(oldFont);
        memory.SelectObject(oldBitmap);
    }
    ::EndPaint(m_hWnd, &ps);
}

void GWCPropertyListWnd::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    // On entry rgrc[0] is the proposed window rectangle. The manager takes its border off first,
    // and the base class then takes the scroll bar from what is left.
    if (m_drawManager && params)
        params->rgrc[0] = m_drawManager->CalcClientRect(CRect(params->rgrc[0]));
    CWnd::OnNcCalcSize(calcValidRects, params);
}

void GWCPropertyListWnd::OnNcPaint() {
    CWnd::OnNcPaint();
    if (!m_drawManager)
        return;
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    // A window DC has its origin at the window's own corner, while GetWindowRect gives screen
    // coordinates, so the rectangle is moved to 0,0.
    window.OffsetRect(-window.left, -window.top);
    m_drawManager->DrawBorder(&dc, &window);
}

// ---- Scrolling

int GWCPropertyListWnd::CountRows() {
    // Both totals are cached until m_layoutValid is cleared. Code that adds, removes, hides or
    // expands rows, or changes a row's line count, must clear it, or the scroll range stays at the
    // old size.
    if (!m_layoutValid) {
        m_visibleRowCount = 0;
        m_totalLines = 0;
        for (GWCVisibleDeepIterator it = GetFirstItem(); !it.IsEnd(); ++it) {
            ++m_visibleRowCount;
            m_totalLines += it.GetItem()->GetRowCount();
        }
        m_layoutValid = true;
    }
    return m_visibleRowCount;
}

// Brings the range, arrows and position of the scroll bar in line with the rows, then places the
// editor. Nothing happens while the list has no window, no height or no row height.
void GWCPropertyListWnd::UpdateScrollBars() {
    if (!m_hWnd)
        return;
    const int height = ClientHeight();
    if (height == 0 || GetRowHeight() <= 0)
        return;
    CountRows();
    const bool fits = GetRowHeight() * m_totalLines <= height;
    const bool hasScroll = (GetStyle() & WS_VSCROLL) != 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (fits) {
        if (hasScroll) {
            ShowScrollBar(SB_VERT, FALSE);
            // With everything in view no scrolling remains, so the position and, through the
            // zeroed info, the range are emptied along with hiding the bar.
            SetScrollPos(SB_VERT, 0, FALSE);
            SetScrollInfo(SB_VERT, &info, TRUE);
        }
    } else {
        if (!hasScroll) {
            ShowScrollBar(SB_VERT, TRUE);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        info.nMin = 0;
        info.nMax = m_totalLines - 1;
        info.nPage = static_cast<UINT>(ClientHeight() / GetRowHeight());
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
    if (!fits || hasScroll) {
        // Both arrows are enabled first so that one disabled at the previous position does not
        // stay so; only the arrow at the reached end is turned off again.
        EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH);
        const int pos = GetScrollPos(SB_VERT);
        if (pos == ScrollMax())
            EnableScrollBar(SB_VERT, ESB_DISABLE_DOWN);
        else if (pos == 0)
            EnableScrollBar(SB_VERT, ESB_DISABLE_UP);
    }
    // The position is the lines above the top row's top line.
    int position = m_topLine - 1;
    // Rows of 1 and 2 lines above the top row, with m_topLine at 2, give 1 + 3 = 4.
    for (GWCVisibleDeepIterator it = GetFirstItem(); !it.IsEnd() && it != m_topRow; ++it)
        position += it.GetItem()->GetRowCount();
    if (position != GetScrollPos(SB_VERT))
        SetScrollPos(SB_VERT, position, TRUE);
    // Editor placement follows the selection.
    GWCPropertyItem* item = m_selection.GetItem();
    if (item && item->IsEnabled() && item->GetFeel()) {
        const CRect rowRect = CalcItemRect(m_selection);
        const CRect r = item->GetValueRect(rowRect);
        CRect client;
        GetClientRect(&client);
        GWCDeepIterator row = m_selection;
        // A value that is even partly in view keeps its editor; once it is fully outside, the
        // editor is hidden.
        if (rowRect.top != -1 && r.bottom > client.top && r.top < client.bottom) {
            if (EditorShown()) {
                item->GetFeel()->MoveInPlaceWnd(r.left, r.top, r.right, r.bottom, &row);
            } else if (item->GetInPlaceWnd() == nullptr) {
                m_inPlaceWnd = item->GetFeel()->CreateInPlaceWnd(r.left, r.top, r.right, r.bottom, &row);
            }
        } else {
            HideInPlaceWnd();
        }
    }
}

void GWCPropertyListWnd::SyncScrollPos() {
    if (!m_hWnd || !(GetStyle() & WS_VSCROLL))
        return;
    int position = m_topLine - 1;
    for (GWCVisibleDeepIterator it = GetFirstItem(); !it.IsEnd() && it != m_topRow; ++it)
        position += it.GetItem()->GetRowCount();
    SetScrollPos(SB_VERT, position, TRUE);
}

void GWCPropertyListWnd::LineDown() {
    if (m_topRow.IsEnd())
        return;
    if (m_topLine >= m_topRow.GetItem()->GetRowCount()) {
        GWCVisibleDeepIterator next = m_topRow;
        ++next;
        if (next.IsEnd())
            return;
        m_topRow = next;
        m_topLine = 1;
    } else {
        ++m_topLine;
    }
}

void GWCPropertyListWnd::LineUp() {
    if (m_topLine < 2) {
        GWCVisibleDeepIterator previous = m_topRow;
        --previous;
        if (previous.IsEnd())
            return;
        m_topRow = previous;
        // Moving up enters the previous row at its last line, the reverse of the step in LineDown,
        // so one line down and one up return to the same place.
        m_topLine = previous.GetItem()->GetRowCount();
    } else {
        --m_topLine;
    }
}

void GWCPropertyListWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    const int page = Page();
    int position = GetScrollPos(SB_VERT);
    switch (code) {
    case SB_LINEUP:
        if (position >= 1) {
            LineUp();
            SetScrollPos(SB_VERT, position - 1, TRUE);
            Invalidate();
        }
        break;
    case SB_LINEDOWN:
        if (page != 0 && position < ScrollMax()) {
            LineDown();
            SetScrollPos(SB_VERT, position + 1, TRUE);
            Invalidate();
        }
        break;
    case SB_PAGEUP: {
        // A page moves one line less than fits, so that a line of context stays in view: from
        // position 12 with a page of 10 the target is 3, nine lines up.
        int target = position + 1 - page;
        if (target < 0)
            target = 0;
        for (int i = 0; i < position - target; ++i)
            LineUp();
        SetScrollPos(SB_VERT, target, TRUE);
        Invalidate();
        break;
    }
    case SB_PAGEDOWN: {
        CRect client;
        GetClientRect(&client);
        int top = client.top - (m_topLine - 1) * GetRowHeight();
        GWCVisibleDeepIterator first = m_topRow;
        // Looks for the first row that is not fully in view. If all rows down to the last one fit,
        // there is nothing to page to.
        for (; !first.IsEnd(); ++first) {
            const int bottom = top + first.GetItem()->GetRowCount() * GetRowHeight();
            if (bottom > client.bottom)
                break;
            top = bottom;
        }
        if (first.IsEnd())
            break;
        // A tracker at the first line of that row not fully in view.
        GWCVisibleDeepIterator tracker = first;
        int trackerLine = (client.bottom - top) / GetRowHeight() + 1;
        int count = 0;
        bool passedEnd = false;
        // The top and the tracker advance together, so paging stops as soon as the last line has
        // come into view, even before page - 1 steps. At least one line is moved, even when the
        // page is a single line.
        do {
            LineDown();
            ++count;
            if (trackerLine >= tracker.GetItem()->GetRowCount()) {
                ++tracker;
                trackerLine = 1;
                if (tracker.IsEnd())
                    passedEnd = true;
            } else {
                ++trackerLine;
            }
        } while (count < page - 1 && !passedEnd);
        SetScrollPos(SB_VERT, position + count, TRUE);
        Invalidate();
        break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int thumb = static_cast<int>(pos);
        const int steps = thumb > position ? thumb - position : position - thumb;
        // The top row can only be reached by stepping the iterator, so a jump of the thumb is
        // walked line by line.
        for (int i = 0; i < steps; ++i)
            thumb > position ? LineDown() : LineUp();
        SetScrollPos(SB_VERT, thumb, TRUE);
        Invalidate();
        break;
    }
    default:
        break;
    }
    // Every code but SB_ENDSCROLL takes the focus to the list, including those that Scroll sends
    // from within the class, and then refreshes the bar and the editor.
    if (code != SB_ENDSCROLL) {
        if (::GetFocus() != m_hWnd)
            SetFocus();
        UpdateScrollBars();
    }
    CWnd::OnVScroll(code, pos, bar);
}

BOOL GWCPropertyListWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // A wheel notch is 120 units: a delta of 240 scrolls two lines up, -120 one line down.
    const int n = delta / 120;
    for (int i = 0; i < (n > 0 ? n : -n); ++i)
        Scroll(n > 0 ? SB_LINEUP : SB_LINEDOWN);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The rows moved under a cursor that stayed where it was, so a mouse move is posted to have
    // the row now beneath it handled.
    PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
    return CWnd::OnMouseWheel(flags, delta, point);
}

void GWCPropertyListWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (cy == 0)
        return;
    // The client now has a width, so an auto-size that was put off can be settled before the
    // column is checked against it.
    if (cx != 0)
        SettleNameColumn();
    if (cx != 0 && m_nameColumnWidth + m_marginWidth > cx)
        m_nameColumnWidth = (cx - m_marginWidth) / 2;
    CloseBottomGap();
    Invalidate();
}

// Scrolls up while the last row ends a full line or more above the client bottom and lines are
// still hidden at the top. A 51-pixel gap with 17-pixel lines takes three steps if there are that
// many lines above.
void GWCPropertyListWnd::CloseBottomGap() {
    if (!m_hWnd || ClientHeight() == 0 || GetRowHeight() <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    for (;;) {
        const GWCVisibleDeepIterator last = GetLastItem();
        if (last.IsEnd())
            break;
        const CRect rect = CalcItemRect(last);
        if (client.bottom - rect.bottom < GetRowHeight() || GetScrollPos(SB_VERT) < 1)
            break;
        const int before = GetScrollPos(SB_VERT);
        Scroll(SB_LINEUP);
        // If a step did not change the position, further ones would not either, and the loop would
        // never end.
        if (GetScrollPos(SB_VERT) == before)
            break;
    }
    UpdateScrollBars();
    if (m_inPlaceWnd && m_inPlaceWnd->GetSafeHwnd())
        m_inPlaceWnd->Invalidate();
}

bool GWCPropertyListWnd::EnsureVisible(const GWCDeepIterator& row) {
    if (row.IsEnd())
        return false;
    if (m_viewMode == GWC_VIEW_CATEGORIZED) {
        std::vector<GWCDeepIterator> ancestors;
        for (GWCDeepIterator it = row; it.HasParent();) {
            it = it.GetParent();
            ancestors.push_back(it);
        }
        // Ancestors were collected from the row outward, so the reverse walk opens the outermost
        // first and each one is reachable when its turn comes.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            GWCPropertyItem* item = it->GetItem();
            if (!item->IsVisible() || !item->IsExpanded()) {
                item->SetVisible(true);
                SetItemExpanded(*it, true);
                m_layoutValid = false;
            }
        }
    }
    if (!m_hWnd)
        return true;
    CRect client;
    GetClientRect(&client);
    const GWCVisibleDeepIterator visible(row);
    CRect rect = CalcItemRect(visible);
    if (rect.top != -1 || rect.bottom != -1) {
        if (rect.top < client.top) {
            m_topRow = visible;
            m_topLine = 1;
            SyncScrollPos();
        } else if (rect.bottom > client.bottom) {
            // Expanding ancestors may have added lines. The range has to be updated first, because
            // SB_LINEDOWN stops at ScrollMax.
            UpdateScrollBars();
            ScrollDownToShow(visible, false);
        }
    }
    CloseBottomGap();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

void GWCPropertyListWnd::ScrollDownToShow(const GWCVisibleDeepIterator& row, bool keepTop) {
    CRect client;
    GetClientRect(&client);
    for (;;) {
        const CRect rect = CalcItemRect(row);
        if (rect.bottom <= client.bottom || (keepTop && rect.top <= client.top))
            break;
        const int before = GetScrollPos(SB_VERT);
        Scroll(SB_LINEDOWN);
        if (GetScrollPos(SB_VERT) == before)
            break;
    }
}

bool GWCPropertyListWnd::EditorShown() const {
    // IsWindowVisible also looks at the parents, so this is false for an editor inside a hidden
    // list.
    return m_inPlaceWnd && m_inPlaceWnd->GetSafeHwnd() && m_inPlaceWnd->IsWindowVisible();
}

// Replaces the current editor with one for the given row. An end iterator leaves things as they
// are, while a disabled row, one without a feel or one out of view ends up with no editor.
void GWCPropertyListWnd::ShowInPlaceWnd(const GWCVisibleDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (!item)
        return;
    if (!item->IsEnabled()) {
        HideInPlaceWnd();
        return;
    }
    HideInPlaceWnd();
    if (item->GetFeel() && m_hWnd) {
        const CRect rowRect = GetItemRect(row);
        if (rowRect.top == -1 && rowRect.bottom == -1)
            return;
        const CRect r(rowRect.left + m_marginWidth + GetNameColumnWidth() + 2, rowRect.top, rowRect.right,
                      rowRect.bottom);
        GWCDeepIterator it = row;
        m_inPlaceWnd = item->GetFeel()->CreateInPlaceWnd(r.left, r.top, r.right, r.bottom, &it);
    }
}

void GWCPropertyListWnd::HideInPlaceWnd() {
    if (m_inPlaceWnd == nullptr)
        return;
    CWnd* editor = m_inPlaceWnd;
    // Cleared before hiding, because ShowWindow and SetFocus can send messages back into the list;
    // a nested call then finds no editor and returns.
    m_inPlaceWnd = nullptr;
    if (editor->GetSafeHwnd() && editor->IsWindowVisible()) {
        // The focus is read before the editor is hidden. If it was on a child of the list it goes
        // back to the list, so the keyboard does not stay with a hidden window.
        const HWND focus = ::GetFocus();
        editor->ShowWindow(SW_HIDE);
        if (m_hWnd && focus && ::IsChild(m_hWnd, focus))
            SetFocus();
    }
}

BOOL GWCPropertyListWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The visible editor gets the first chance at a command; what it does not handle goes the
    // usual way through the list.
    if (EditorShown() && m_inPlaceWnd->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

/*
 * Gives GDI drawing an object form: each call passes the held handle on, and overloads accept
 * points, rects, strings and wrapper objects in place of loose numbers and handles. Pens, brushes,
 * fonts, colours, origins and clipping are state of the context itself, so a change lasts for
 * later drawing until it is put back, either with the returned old value or with SaveDC and
 * RestoreDC. Drawing uses m_hDC and text measuring m_hAttribDC, which Attach and Detach set and
 * clear together.
 */
#pragma once
// CDC: a device context with the drawing calls as members. A CDC deletes the
// context it holds when destroyed; FromHandle gives a temporary wrapper that
// does not.
#include "platform/mfc/Afx.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/win32/gdi/Gdi.h"

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;

    // Null while nothing is attached. Set it through Attach, which keeps the second handle equal.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;  // the same context: measuring and drawing agree

    // Lends the handle for direct GDI calls; the object still owns it.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC hdc);
    BOOL Attach(HDC hdc);
    // Hands the context to the caller, who must now delete or release it.
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // Drawing goes to a screen here, never to a printer.
    BOOL IsPrinting() const { return FALSE; }

    // Returns the level to give to RestoreDC, or 0 on failure.
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Also drops the levels saved after this one. A negative number counts back: -1 is the latest
    // save.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Sets the clipping, as SelectClipRgn does, and returns a region kind such as NULLREGION, not
    // an object.
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const;
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CBitmap* GetCurrentBitmap() const;

    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);

    // The smallest rect around the visible area, in logical coordinates; the result tells whether
    // that area is empty, a rect or more complex.
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    // Can only narrow the clipping. To widen it again, restore a saved state or select a null
    // region.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }

    // Returns the previous colour, so a caller can put it back when done.
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    // TRANSPARENT leaves the gaps in text and broken lines unpainted; OPAQUE fills them with the
    // background colour.
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }

    // Moves the current position, where the next LineTo starts, and returns the old one.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // The end point itself is not drawn, but becomes the current position.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    // Outlines with the current pen and fills with the current brush; the right and bottom edges
    // lie outside the shape.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    // CLR_INVALID when the point lies outside the clipping.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }

    // The brush is dereferenced and must not be null. The right column and bottom row stay
    // unpainted.
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(*brush)); }
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(*brush)); }
    // A second call on the same rect brings the old pixels back.
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // Sets the bk colour to the fill colour and leaves it so.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // One-pixel frame: top and left in the first colour, bottom and right in the second.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    // Takes a width and height; the rect overload turns its edges into these.
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // Drawn by XOR, so the same call again erases it; keep calls in pairs.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state) {
        return ::DrawFrameControl(m_hDC, rect, type, state);
    }

    // A count of -1 means the text ends at its null. With DT_CALCRECT nothing is drawn and rect is
    // changed to fit the text.
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
        return ::DrawText(m_hDC, text, count, rect, format);
    }
    // Passes the stored length, so the text is not searched for its end.
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return DrawText(text.GetString(), text.GetLength(), rect, format);
    }
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const INT* advances) {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, advances);
    }
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetrics(m_hAttribDC, metrics); }

    // source may be null for raster operations that use no source, such as BLACKNESS. Coordinates
    // are logical in both contexts.
    BOOL BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }

private:
    // Set by FromHandle alone; it keeps the destructor from deleting a context that belongs to
    // someone else.
    bool temporary_ = false;
    friend struct TemporaryDCs;
};

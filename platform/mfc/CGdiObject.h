/*
 * Creation calls of the derived classes pass the new GDI handle to Attach, which stores it and
 * registers the wrapper in a per-thread map. That map entry, not the stored handle alone, is what
 * marks ownership: the destructor deletes the handle only if the map still names this very object.
 * Detach removes the entry and hands the handle back, and DeleteObject is Detach followed by the
 * GDI deletion. The derived classes add typed conversions and calls but no fields.
 */
#pragma once
// The class library's GDI object wrappers. A wrapper owns its handle and
// deletes it on destruction; FromHandle finds the wrapper a handle is attached
// to on this thread, or makes a temporary one that never deletes the handle.
#include "platform/mfc/Afx.h"
#include "platform/mfc/CRect.h"
#include "platform/win32/gdi/Gdi.h"

// A forward declaration is enough because only pointers to CDC appear here; the .cpp includes the
// full class to read its m_hDC.
class CDC;

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    // Null while the wrapper is empty. Writing it directly bypasses the map, so such a handle is
    // not deleted on destruction; temporary wrappers rely on this.
    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    static CGdiObject* FromHandle(HGDIOBJ handle);

    // Answers FALSE for null and leaves the wrapper as it was, so a failed creation call shows up
    // as FALSE. Empty a wrapper with DeleteObject or Detach before reusing it, since this only
    // replaces the stored handle. If several wrappers attach one handle, the map names the latest.
    BOOL Attach(HGDIOBJ handle);
    // The caller becomes responsible for the returned handle, which is null if the wrapper was
    // empty.
    HGDIOBJ Detach();
    // FALSE on an empty wrapper. The map entry goes before the handle does, so a handle value that
    // GDI issues again cannot lead to this wrapper.
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    int GetObject(int size, void* buffer) const { return ::GetObject(m_hObject, size, buffer); }
    UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }

protected:
    // Defined in the .cpp, where each FromHandle uses it. An attached wrapper is returned only if
    // it really is a T; otherwise a temporary is made and kept per handle and type, so a repeated
    // call yields the same pointer.
    template <typename T>
    static T* TypedFromHandle(HGDIOBJ handle);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // The result of the creation is dropped here, so a failure shows only as a null m_hObject.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN pen);
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int style, int width, COLORREF color) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreatePen(style, width, color)));
    }
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH brush);
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateSolidBrush(color)));
    }
    // System colour brushes are stock objects: attached, never deleted.
    BOOL CreateSysColorBrush(int index) {
        return Attach(reinterpret_cast<HGDIOBJ>(::GetSysColorBrush(index)));
    }
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT font);
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONTA* logFont) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateFontIndirect(logFont)));
    }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
        return Attach(reinterpret_cast<HGDIOBJ>(
            ::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                         charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName)));
    }
    int GetLogFont(LOGFONTA* logFont) const { return GetObject(sizeof(LOGFONTA), logFont); }
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateBitmap(width, height, planes, bitsPerPixel, bits)));
    }
    // A null dc is accepted and passed on as a null HDC.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN region);
    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(reinterpret_cast<HGDIOBJ>(::CreateRectRgn(l, t, r, b))); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateRectRgnIndirect(rect)));
    }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateRoundRectRgn(l, t, r, b, w, h)));
    }
    // Rewrites the region this wrapper already holds, so one must have been created first, even an
    // empty one. A null operand is passed on as a null handle.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
    }
    // Copies the shape into this wrapper's own region, so the two handles stay separate. The
    // source must not be null.
    int CopyRgn(const CRgn* source) { return ::CombineRgn(*this, *source, nullptr, RGN_COPY); }
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
};

/*
 * Implements the CDC members that need more than a plain forward to GDI. Ownership runs through
 * Attach, Detach and the destructor: a context is deleted unless the object is a temporary wrapper
 * kept in the per-thread map. The selection calls turn the handle GDI returns into a wrapper
 * object, and the origin and position calls return the previous or current point by value. The GDI
 * functions are called with a leading :: because the members of the same names would otherwise
 * hide them.
 */
#include "platform/mfc/CDC.h"

#include <map>
#include <memory>

// This thread's wrappers of contexts that no CDC holds (FromHandle). Never
// freed, as the GDI object maps are not.
struct TemporaryDCs {
    // Owns the wrappers, one for each handle asked for, so callers must not delete what FromHandle
    // returns.
    std::map<HDC, std::unique_ptr<CDC>> wrappers;
    static TemporaryDCs& Get() {
        thread_local TemporaryDCs* maps = new TemporaryDCs;
        return *maps;
    }
};

CDC::~CDC() {
    // Detach runs before the global DeleteDC, so the object no longer holds the handle when it is
    // deleted.
    if (m_hDC && !temporary_) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    // A new key gets an empty slot, filled below; a later call with the same handle on this thread
    // returns the same wrapper.
    auto& slot = TemporaryDCs::Get().wrappers[hdc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = slot->m_hAttribDC = hdc;
        slot->temporary_ = true;
    }
    return slot.get();
}

// Does not delete a context already held: release that one first. A null handle leaves the object
// unchanged.
BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    m_hDC = m_hAttribDC = hdc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return hdc;
}

// A null dc asks for a context compatible with the screen. If GDI fails, Attach gets null and the
// result is FALSE.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

// Returns the pen selected until now. Select it back before the new pen is destroyed, as GDI
// objects must not be deleted while selected; the same goes for the overloads below.
CPen* CDC::SelectObject(CPen* pen) {
    return CPen::FromHandle(::SelectObject(m_hDC, static_cast<HPEN>(*pen)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(::SelectObject(m_hDC, static_cast<HBRUSH>(*brush)));
}
CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(::SelectObject(m_hDC, static_cast<HFONT>(*font)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(::SelectObject(m_hDC, static_cast<HBITMAP>(*bitmap)));
}
// A region is copied into the clipping, not selected, so the result is the kind of region and not
// an old object. Null removes the clip region.
int CDC::SelectObject(CRgn* region) {
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr);
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(reinterpret_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetWindowOrg(int x, int y) {
    // Zeroed so that a failed call gives (0, 0) and not an undefined point; the calls below do the
    // same.
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetWindowOrg() const {
    POINT origin{};
    ::GetWindowOrgEx(m_hDC, &origin);
    return origin;
}
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetViewportOrg() const {
    POINT origin{};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT old{};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

// ETO_OPAQUE with no text paints just the rectangle in the background colour, so no brush has to
// be made or selected.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // 10, 20, 5, 3 becomes the edges 10, 20, 15, 23; right and bottom are not painted.
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners get
    // the second colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A size of -1 counts back from the far edge: with x = 10 and cx = 5 the rect runs from 15 to
    // 14, which is column 14. This relies on ExtTextOut taking swapped edges.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

// Measures with the font selected in the context, so select the font first.
CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    SIZE size{};
    ::GetTextExtentPoint32(m_hAttribDC, text, count, &size);
    return size;
}

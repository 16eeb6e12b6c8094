/*
 * Paints the parts of a property grid on a device context, taking colours and the font from the
 * attached control. Buttons, check marks and expand glyphs go first to the theme wrapper, which
 * finds the UxTheme functions by name at run time; when it answers false, the manager draws the
 * part with classic GDI calls. Backgrounds and texts are separate steps, so a fill has to come
 * before the text that stands on it. Row painters get their item from the row iterator, and those
 * that draw text or glyphs do nothing for a null row or item.
 */
#include "propertygrid/DrawManager.h"

#include <filesystem>

#include "platform/win32/Module.h"
#include "platform/win32/SystemMetrics.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyListWnd.h"
#include "propertygrid/PropertyValue.h"

// ---- Theme wrapper

namespace {
using OpenThemeDataFn = void* (*)(HWND, const wchar_t*);
using CloseThemeDataFn = long (*)(void*);
using IsAppThemedFn = BOOL (*)();
using DrawThemeBackgroundFn = long (*)(void*, HDC, int, int, const RECT*, const RECT*);
using DrawThemeParentBackgroundFn = long (*)(HWND, HDC, const RECT*);
using IsThemeBackgroundPartiallyTransparentFn = BOOL (*)(void*, int, int);
}  // namespace

// Theming needs a manifest as well as the library. It is looked for first as resource 1 of the
// running executable, then as a file beside it: for grid.exe that is grid.exe.manifest.
GWCUxTheme::GWCUxTheme() {
    module_ = ::LoadLibraryA("UxTheme.dll");
    if (::FindResourceA(nullptr, "#1", RT_MANIFEST) != nullptr) {
        hasManifest_ = true;
    } else {
        char path[261] = {};
        const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
        std::error_code error;
        // A length of 0 means the path could not be read and skips the lookup. The error_code
        // overload makes a failed lookup count as "no manifest" instead of throwing.
        hasManifest_ = length > 0 && std::filesystem::exists(std::string(path, length) + ".manifest", error);
    }
    OSVERSIONINFOA version{};
    // GetVersionExA needs the size set beforehand. If the call fails, version51_ stays false;
    // otherwise 5.0 gives false, while 5.1 and 6.0 give true.
    version.dwOSVersionInfoSize = sizeof version;
    if (::GetVersionExA(&version))
        version51_ = version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}

GWCUxTheme::~GWCUxTheme() {
    // The handles go first, because CloseThemeData is looked up in the module that is freed next.
    CloseAll();
    if (module_)
        ::FreeLibrary(module_);
}

// Null both when the library did not load and when it lacks the function, so callers test the
// pointer before they call through it.
FARPROC GWCUxTheme::Function(const char* name) const { return module_ ? ::GetProcAddress(module_, name) : nullptr; }

void GWCUxTheme::CloseAll() {
    auto close = reinterpret_cast<CloseThemeDataFn>(Function("CloseThemeData"));
    for (HTHEME* handle : {&treeView_, &comboBox_, &button_}) {
        // The slot is cleared even when there is no close function, so a later Theme call opens
        // the class anew.
        if (*handle && close)
            close(*handle);
        *handle = nullptr;
    }
}

void GWCUxTheme::SetWindow(HWND hwnd) {
    // Theme handles are opened for a window, so the cached ones are dropped here and the next
    // themed draw reopens what it needs for the new window. The window itself is not owned.
    window_ = hwnd;
    CloseAll();
}

bool GWCUxTheme::CanTheme() const {
    if (!module_ || !hasManifest_)
        return false;
    // IsAppThemed is asked on every call instead of being remembered, so visual styles switched on
    // or off while the program runs are noticed at the next draw.
    auto themed = reinterpret_cast<IsAppThemedFn>(Function("IsAppThemed"));
    return themed && themed();
}

// Opens the class on first use and keeps the handle in the caller's slot. A failed open leaves the
// slot null, so the next draw tries again.
GWCUxTheme::HTHEME GWCUxTheme::Theme(HTHEME& handle, const wchar_t* className) {
    if (handle == nullptr) {
        if (auto open = reinterpret_cast<OpenThemeDataFn>(Function("OpenThemeData")))
            handle = open(window_, className);
    }
    return handle;
}

// Common path of the themed draws below. False means that nothing was painted and the caller has
// to draw the part itself; true means that the part was handed to the theme.
bool GWCUxTheme::DrawPart(HTHEME& handle, const wchar_t* className, int part, int state, CDC* dc,
                          const CRect& rect) {
    if (!CanTheme() || Theme(handle, className) == nullptr)
        return false;
    auto draw = reinterpret_cast<DrawThemeBackgroundFn>(Function("DrawThemeBackground"));
    if (!draw)
        return false;
    auto transparent = reinterpret_cast<IsThemeBackgroundPartiallyTransparentFn>(
        Function("IsThemeBackgroundPartiallyTransparent"));
    auto parent = reinterpret_cast<DrawThemeParentBackgroundFn>(Function("DrawThemeParentBackground"));
    // A partly transparent part lets the pixels below show through, so the parent's background is
    // painted first. If either helper function is missing, only this step is left out.
    if (transparent && parent && transparent(handle, part, state))
        parent(window_, dc->GetSafeHdc(), &rect);
    draw(handle, dc->GetSafeHdc(), part, state, &rect, nullptr);
    return true;
}

bool GWCUxTheme::DrawExpandGlyph(CDC* dc, const CRect& rect, bool collapsed) {
    return DrawPart(treeView_, L"TREEVIEW", 2, collapsed ? 1 : 2, dc, rect);
}

namespace {
// Check boxes and radio buttons number their states alike, so both share this mapping: checked and
// disabled gives 8, unchecked and enabled gives 1.
int CheckState(bool checked, bool enabled) { return checked ? (enabled ? 5 : 8) : (enabled ? 1 : 4); }
}  // namespace

bool GWCUxTheme::DrawCheckBox(CDC* dc, const CRect& rect, bool checked, bool enabled) {
    return DrawPart(button_, L"BUTTON", 3, CheckState(checked, enabled), dc, rect);
}
bool GWCUxTheme::DrawRadioButton(CDC* dc, const CRect& rect, bool checked, bool enabled) {
    return DrawPart(button_, L"BUTTON", 2, CheckState(checked, enabled), dc, rect);
}
bool GWCUxTheme::DrawPushButton(CDC* dc, const CRect& rect, bool pressed) {
    return DrawPart(button_, L"BUTTON", 1, pressed ? 3 : 1, dc, rect);
}
bool GWCUxTheme::DrawComboButton(CDC* dc, const CRect& rect, bool pressed) {
    return DrawPart(comboBox_, L"COMBOBOX", 1, pressed ? 3 : 1, dc, rect);
}

// Both answers are nonzero, so the result has to be compared with a value, not tested as a
// boolean. Unlike CanTheme, this does not ask whether the library loaded or whether themes are
// switched on.
BYTE GWCUxTheme::IsThemingPossible() const { return hasManifest_ && version51_ ? 0x95 : 0x2A; }

// ---- Base draw manager

COLORREF GWCCustomDrawManager::GetBackColor() { return ctrl_ ? ctrl_->GetBackColor() : ::GetSysColor(COLOR_WINDOW); }

CRect GWCCustomDrawManager::GetListRect() { return ctrl_ ? ctrl_->GetListRect() : CRect(0, 0, 0, 0); }

bool GWCCustomDrawManager::CtrlFocused() const {
    if (!ctrl_ || !ctrl_->GetSafeHwnd())
        return false;
    // IsChild also accepts deeper descendants, so an edit window opened inside the control still
    // counts as the control having the focus.
    HWND focus = ::GetFocus();
    return focus != nullptr && (focus == ctrl_->GetSafeHwnd() || ::IsChild(ctrl_->GetSafeHwnd(), focus));
}

// Makes a bold copy of the control's font for this one call. Without a control or a usable font,
// the text comes out in the font already selected in dc.
void GWCCustomDrawManager::DrawBold(CDC* dc, const CString& text, CRect rect, UINT format) {
    CFont bold;
    CFont* font = ctrl_ ? ctrl_->GetFont() : nullptr;
    CFont* old = nullptr;
    if (font && font->GetSafeHandle()) {
        LOGFONTA logFont{};
        font->GetLogFont(&logFont);
        logFont.lfWeight = 700;
        bold.CreateFontIndirect(&logFont);
        old = dc->SelectObject(&bold);
    }
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &rect, format);
    dc->SetBkMode(mode);
    // The bold font has to leave the DC before its CFont is destroyed at the end of this method.
    if (old)
        dc->SelectObject(old);
}

void GWCCustomDrawManager::DrawDescription(CDC* dc, CRect rect, GWCDeepIterator* row) {
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    if (!item)
        return;
    DrawBold(dc, item->GetName(), rect, DT_SINGLELINE);
    // DrawBold has put the DC's own font back, so this height is measured with that font, not the
    // bold one. With a height of 13 and rect.top at 100, the description starts at 116.
    const CSize name = dc->GetTextExtent(item->GetName());
    rect.top += name.cy + 3;
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(item->GetDescription(), &rect, DT_WORDBREAK);
    dc->SetBkMode(mode);
}

void GWCCustomDrawManager::DrawCategoryName(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
    if (GWCPropertyItem* item = row ? row->GetItem() : nullptr)
        DrawBold(dc, item->GetName(), *rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void GWCCustomDrawManager::DrawCategoryValue(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
    // The cast yields null for rows that are not categories, and those draw no value here.
    auto* category = row ? dynamic_cast<GWCCategoryItem*>(row->GetItem()) : nullptr;
    if (category)
        DrawBold(dc, category->GetValueText(), *rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void GWCCustomDrawManager::DrawSubCategoryName(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    if (!item)
        return;
    const bool selected = ctrl_ && ctrl_->GetSelection() == *row;
    // The highlight text colour is used only while the control has the focus, in step with the
    // category fill, which turns to the grid colour for a selected row once the focus is
    // elsewhere.
    const COLORREF old =
        dc->SetTextColor(::GetSysColor(selected && CtrlFocused() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int mode = dc->SetBkMode(TRANSPARENT);
    CRect r = *rect;
    dc->DrawText(item->GetName(), &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
}

void GWCCustomDrawManager::DrawName(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    if (!item)
        return;
    CRect r = *rect;
    // The name belongs in the first line of an item that spans several: a 60 pixel rectangle with
    // 3 rows leaves 20 pixels. A count of 0 or less is taken as 1, which also avoids a division by
    // zero.
    const int count = item->GetRowCount() > 0 ? item->GetRowCount() : 1;
    r.bottom = r.top + r.Height() / count;
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(item->GetName(), &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    dc->SetBkMode(mode);
}

void GWCCustomDrawManager::FillNameBackground(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    COLORREF color = GetBackColor();
    // A selected row stays visible without the focus, but in the grid colour instead of the
    // highlight colour.
    if (item && item->IsSelected() && ctrl_)
        color = CtrlFocused() ? ctrl_->GetHighlightColor() : ctrl_->GetGridColor();
    // FillSolidRect changes the DC's background colour as a side effect, so the old one is saved
    // and put back for later painters.
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(rect, color);
    dc->SetBkColor(bk);
}

void GWCCustomDrawManager::DrawExpandBox(CDC* dc, const CRect* rowRect, GWCDeepIterator* row) {
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    if (!item)
        return;
    const CRect box = item->GetExpandBoxRect(*rowRect);
    if (theme_.DrawExpandGlyph(dc, box, !item->IsExpanded()))
        return;
    COLORREF color = dc->GetTextColor();
    // A focused selection has the highlight colour behind it, so the box of a nested row switches
    // to the matching text colour. Rows without a parent keep the DC's text colour.
    if (item->IsSelected() && row->HasParent() && CtrlFocused())
        color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    CBrush brush(color);
    dc->FrameRect(&box, &brush);
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // LineTo leaves out its end point: with cx at 14 the stroke covers 12 to 16, five pixels
    // centred on cx.
    dc->MoveTo(cx - 2, cy);
    dc->LineTo(cx + 3, cy);
    // The vertical stroke turns the minus into a plus, the sign for a row that can be opened.
    if (!item->IsExpanded()) {
        dc->MoveTo(cx, cy - 2);
        dc->LineTo(cx, cy + 3);
    }
    dc->SelectObject(old);
}

void GWCCustomDrawManager::DrawGridLines(CDC* dc, const CRect* rowRect, const CRect* nameRect,
                                         GWCDeepIterator* row) {
    if (!ctrl_)
        return;
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    CPen pen(PS_SOLID, 1, ctrl_->GetGridColor());
    CPen* old = dc->SelectObject(&pen);
    // The divider between name and value is left out for items at indent level 0 when the manager
    // shows no category columns.
    if ((item && item->GetIndentLevel() != 0) || ShowCategoryColumns()) {
        dc->MoveTo(nameRect->right, nameRect->top);
        dc->LineTo(nameRect->right, nameRect->bottom);
    }
    // The bottom edge is exclusive, so bottom - 1 is the last pixel line of this row. The line
    // starts just past the margin and leaves the margin strip unruled.
    dc->MoveTo(rowRect->left + ctrl_->GetMargin() + 1, rowRect->bottom - 1);
    dc->LineTo(rowRect->right, rowRect->bottom - 1);
    dc->SelectObject(old);
}

void GWCCustomDrawManager::DrawCheckBox(CDC* dc, const CRect* rect, bool checked, bool enabled) {
    if (theme_.DrawCheckBox(dc, *rect, checked, enabled))
        return;
    // DrawFrameControl takes a rectangle it may change, hence the copy of the caller's const one.
    CRect r = *rect;
    dc->DrawFrameControl(&r, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (checked ? UINT(DFCS_CHECKED) : 0u) | (enabled ? 0u : UINT(DFCS_INACTIVE)));
}

void GWCCustomDrawManager::DrawRadioButton(CDC* dc, const CRect* rect, bool checked, bool enabled) {
    if (theme_.DrawRadioButton(dc, *rect, checked, enabled))
        return;
    CRect r = *rect;
    dc->DrawFrameControl(&r, DFC_BUTTON,
                         DFCS_BUTTONRADIO | (checked ? UINT(DFCS_CHECKED) : 0u) | (enabled ? 0u : UINT(DFCS_INACTIVE)));
}

void GWCCustomDrawManager::DrawPushButton(CDC* dc, const CRect* rect, bool pressed) {
    if (theme_.DrawPushButton(dc, *rect, pressed))
        return;
    CRect r = *rect;
    dc->DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? UINT(DFCS_PUSHED) : 0u));
}

void GWCCustomDrawManager::DrawComboButton(CDC* dc, const CRect* rect, bool pressed) {
    if (theme_.DrawComboButton(dc, *rect, pressed))
        return;
    CRect r = *rect;
    dc->DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (pressed ? UINT(DFCS_PUSHED) : 0u));
}

// ---- Default draw manager

void GWCDefaultDrawManager::FillSolid(CDC* dc, const CRect& rect, COLORREF color) {
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(&rect, color);
    dc->SetBkColor(bk);
}

// The pixel at x2 is not painted, so passing rect.right as x2 stays inside the rectangle.
void GWCDefaultDrawManager::Line(CDC* dc, int x1, int y, int x2, COLORREF color) {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y);
    dc->LineTo(x2, y);
    dc->SelectObject(old);
}

void GWCDefaultDrawManager::FillBackground(CDC* dc, const CRect* rect) {
    FillSolid(dc, *rect, ctrl_ ? ctrl_->GetBackColor() : ::GetSysColor(COLOR_WINDOW));
}

// Draws just the one-pixel line at the margin's right edge; the rest of the strip keeps what was
// painted there before.
void GWCDefaultDrawManager::FillMargin(CDC* dc, const CRect* rect) {
    if (!ctrl_)
        return;
    CPen pen(PS_SOLID, 1, ctrl_->GetGridColor());
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rect->right - 1, rect->top);
    dc->LineTo(rect->right - 1, rect->bottom);
    dc->SelectObject(old);
}

void GWCDefaultDrawManager::FillDescriptionBackground(CDC* dc, const CRect* rect) {
    FillSolid(dc, *rect, ::GetSysColor(COLOR_3DFACE));
}

// Stacks six one-pixel lines from rect.top downwards into a raised edge. rect.bottom is not read,
// so the splitter is six pixels high whatever rectangle is passed.
void GWCDefaultDrawManager::DrawSplitter(CDC* dc, CRect rect) {
    const COLORREF white = RGB(255, 255, 255);
    Line(dc, rect.left, rect.top, rect.right, white);
    Line(dc, rect.left, rect.top + 1, rect.right, ::GetSysColor(COLOR_3DLIGHT));
    Line(dc, rect.left, rect.top + 2, rect.right, white);
    Line(dc, rect.left, rect.top + 3, rect.right, ::GetSysColor(COLOR_3DLIGHT));
    Line(dc, rect.left, rect.top + 4, rect.right, ::GetSysColor(COLOR_BTNSHADOW));
    Line(dc, rect.left, rect.top + 5, rect.right, ::GetSysColor(COLOR_3DDKSHADOW));
}

void GWCDefaultDrawManager::FillCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) {
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    COLORREF color = GetBackColor();
    if (item && item->IsSelected() && ctrl_)
        color = CtrlFocused() ? ctrl_->GetHighlightColor() : ctrl_->GetGridColor();
    FillSolid(dc, rect, color);
}

void GWCDefaultDrawManager::FillSubCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) {
    // This is a virtual call, so a derived manager that replaces the category fill changes
    // subcategories as well.
    FillCategoryBackground(dc, rect, row);
}

void GWCDefaultDrawManager::FillToolbarBackground(CDC* dc, CRect rect) {
    FillSolid(dc, rect, ::GetSysColor(COLOR_3DFACE));
}

// Uses the lowest three pixel lines, 27 to 29 for a bottom of 30. FillToolbarBackground covers
// them when given the same rectangle, so the border has to be drawn after the fill.
void GWCDefaultDrawManager::DrawToolbarBorder(CDC* dc, CRect rect) {
    Line(dc, rect.left, rect.bottom - 3, rect.right, RGB(255, 255, 255));
    Line(dc, rect.left, rect.bottom - 2, rect.right, ::GetSysColor(COLOR_3DLIGHT));
    Line(dc, rect.left, rect.bottom - 1, rect.right, ::GetSysColor(COLOR_BTNSHADOW));
}

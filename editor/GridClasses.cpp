/*
 * Supplies the property grid's own cell types: colour values with swatches, icon previews with a
 * drop-down list, and a painter that fills rows from a colour table. Colour text passes through
 * SetText into a COLORREF, which the looks read back to draw. Icons are registered by path and
 * decoded when first drawn or measured, and the collection shares them with the list box.
 * RegisterTypes must run before colour values are created, since Create and Draw compare against
 * the id it stores.
 */
#include "editor/GridClasses.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "foundation/Image.h"
#include "foundation/ImageSurface.h"
#include "generator/ColorNames.h"
#include "foundation/StrList.h"
#include "generator/base/Utils.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "propertygrid/PropertiesCtrl.h"

// -1 stands for "not registered yet"; Create refuses negative ids, so it cannot match by accident.
int GWCType_WebColor = -1;

namespace {
// LBS_OWNERDRAWVARIABLE, which the list box layer does not implement.
constexpr DWORD kOwnerDrawVariable = 0x0020;
}  // namespace

// --- NaturalLess ---------------------------------------------------------------

namespace {

// Compares directly, so bytes above 127 are plain non-digits whether char is signed or not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty range counts as all digits, which lets a name without a number be compared as 0.
bool AllDigits(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

// The end of the digit run that starts at p: the last ".", or the end without one.
size_t RunEnd(const std::string& text, size_t p) {
    const size_t dot = text.rfind('.');
    // When the last dot lies before p the run is empty, which keeps the later substr lengths from
    // going negative.
    const size_t end = dot == std::string::npos ? text.size() : dot;
    return end < p ? p : end;
}

// Numbers of any length, compared exactly; an empty run reads as 0.
bool NumberLess(std::string a, std::string b) {
    // find_first_not_of gives npos for "000", and the min turns that into "erase everything". With
    // leading zeros gone the longer number is the larger, and equal lengths compare digit by
    // digit: "007" becomes "7", which is less than "12".
    auto strip = [](std::string& s) { s.erase(0, std::min(s.find_first_not_of('0'), s.size())); };
    strip(a);
    strip(b);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

// Orders "img2.png" before "img10.png": the names differ at index 3, the runs there are "2" and
// "10", and these compare as numbers. If either run holds anything but digits, plain byte order
// decides.
bool NaturalLess(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a < b;
    // Finds the first difference, then steps back over shared digits so that whole numbers are
    // compared: "a12.png" and "a13.png" differ at index 2, and p returns to 1.
    size_t p = 0;
    while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
    while (p >= 2 && IsDigit(a[p - 1])) --p;
    const size_t ea = RunEnd(a, p), eb = RunEnd(b, p);
    if (AllDigits(a, p, ea) && AllDigits(b, p, eb)) return NumberLess(a.substr(p, ea - p), b.substr(p, eb - p));
    return a < b;
}

// --- IconImage and IconCollection ----------------------------------------------

IconImage::IconImage(const std::string& path) : path_(path) {}

// Fills the cached surface and size on the first call and returns the object itself, so Draw can
// chain on it.
const IconImage& IconImage::Decode() const {
    if (decoded_) return *this;
    // Set before the work, so a file that fails is not read again on each repaint.
    decoded_ = true;
    std::ifstream file(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing file also reads as no bytes and leaves the image without a surface.
    if (bytes.empty()) return *this;
    try {
        // The 1 by 1 size is a start value; Load brings in the real one.
        gfx::Image image(1, 1, gfx::PixelFormat32bppARGB);
        image.Load(bytes);
        const int width = image.GetWidth(), height = image.GetHeight();
        if (width <= 0 || height <= 0) return *this;
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // Cairo returns an object even on failure, so the status has to be asked, and the failed
        // object still has to be destroyed.
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
            return *this;
        }
        // Pending drawing must be flushed before the pixels are touched directly, and mark_dirty
        // must follow so that cairo sees the change.
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        // ARGB32 surfaces hold colours already multiplied by their alpha. Rows are stepped by
        // stride in bytes, which may be more than width * 4.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = gfx::detail::Premultiply(image.GetPixel(x, y));
        cairo_surface_mark_dirty(surface_);
        width_ = width;
        height_ = height;
    } catch (const std::exception&) {
        // An unreadable image still has its entry; it draws nothing.
    }
    return *this;
}

IconImage::~IconImage() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

// Decode runs first because surface_ is null until then. The cairo context lives for this one
// call, while the surface stays with the image for the next repaint.
void IconImage::Draw(HDC dc, int x, int y) const {
    if (Decode().surface_ == nullptr || dc == nullptr) return;
    cairo_t* cr = platform::win32::gdi::CreateCairo(dc);
    if (cr == nullptr) return;
    cairo_set_source_surface(cr, surface_, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// A cursor at the end means that no walk is under way, so Next gives null until First is called.
IconCollection::IconCollection() : cursor_(images_.end()) {}
IconCollection::~IconCollection() = default;

void IconCollection::Load(const std::string& mask) {
    const size_t slash = mask.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : mask.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    StrList files;
    FindFiles(CString(folder.empty() ? "." : folder.c_str()), CString(pattern.c_str()), files, false);
    for (POSITION pos = files.GetHeadPosition(); pos != nullptr;) {
        const CString found = files.GetNext(pos);
        std::string name = found.str();
        name = name.substr(name.find_last_of('/') + 1);
        const std::string path = folder.empty() ? name : folder + "/" + name;
        auto image = std::make_shared<IconImage>(path);
        // Queued for Sizes, so that loading a folder decodes nothing.
        unmeasured_.push_back(image);
        auto it = images_.find(path);
        // A path loaded again gets a fresh image in place of the old one, so a pointer that Find
        // gave for it earlier may no longer be valid.
        if (it != images_.end())
            it->second = std::move(image);
        else
            images_.emplace(path, std::move(image));
    }
    // Ends a walk in progress; it has to start again with First.
    cursor_ = images_.end();
}

// Measures just the images added since the last call, which decodes them, and widens the stored
// ranges. Clearing the queue makes repeated calls cheap.
const IconCollection& IconCollection::Sizes() const {
    for (const auto& image : unmeasured_) {
        minWidth_ = std::min(minWidth_, image->GetWidth());
        minHeight_ = std::min(minHeight_, image->GetHeight());
        maxWidth_ = std::max(maxWidth_, image->GetWidth());
        maxHeight_ = std::max(maxHeight_, image->GetHeight());
    }
    unmeasured_.clear();
    return *this;
}

void IconCollection::Clear() {
    images_.clear();
    // The cursor may have pointed at an erased entry.
    cursor_ = images_.end();
}

// Starts a walk over the paths. The text returned belongs to the map's key and lasts as long as
// that entry.
const char* IconCollection::First() {
    cursor_ = images_.begin();
    return cursor_ == images_.end() ? nullptr : cursor_->first.c_str();
}

const char* IconCollection::Next() {
    // Stepping past the end would be undefined, so a finished walk keeps answering null.
    if (cursor_ == images_.end()) return nullptr;
    ++cursor_;
    return cursor_ == images_.end() ? nullptr : cursor_->first.c_str();
}

// The pointer is borrowed from the collection; an unknown path gives null.
IconImage* IconCollection::Find(const std::string& path) const {
    auto it = images_.find(path);
    return it == images_.end() ? nullptr : it->second.get();
}

// --- The colour factory and value --------------------------------------------------

GWCColorPropertiesFactory* GWCColorPropertiesFactory::instance_ = nullptr;

// Made on first use. The destructor clears the pointer, so a call after deletion builds a new
// factory instead of returning the dead one.
GWCColorPropertiesFactory* GWCColorPropertiesFactory::GetInstance() {
    if (instance_ == nullptr) instance_ = new GWCColorPropertiesFactory;
    return instance_;
}

GWCColorPropertiesFactory::~GWCColorPropertiesFactory() {
    if (instance_ == this) instance_ = nullptr;
}

int GWCColorPropertiesFactory::RegisterTypes(unsigned first) {
    GWCType_WebColor = static_cast<int>(first);
    return 1;
}

// Answers null for type ids other than the registered one. Without a bound variable the value
// allocates its own colour.
GWCPropertyValue* GWCColorPropertiesFactory::Create(int id, int typeId, void* bound) {
    if (typeId < 0 || typeId != GWCType_WebColor) return nullptr;
    auto* value = new GWCColorPropertyValue(id, typeId);
    value->SetStorage(bound, bound == nullptr);
    return value;
}

GWCColorPropertyValue::~GWCColorPropertyValue() {
    if (ownsStorage_) delete color_;
    color_ = nullptr;
    ownsStorage_ = false;
}

// Releases a colour it owned before taking the new one. A bound variable is used in place, so
// edits write straight into it and it must outlive the value. Either way the value starts empty
// and shows nothing until SetText or SetColor.
void GWCColorPropertyValue::SetStorage(void* variable, bool owned) {
    if (ownsStorage_) delete color_;
    ownsStorage_ = owned;
    color_ = owned ? new COLORREF(0xFFFFFF) : static_cast<COLORREF*>(variable);
    empty_ = true;
}

// Accepts hex digits or a colour name: "#FF8000" gives 255, 128, 0. Text that is neither makes the
// value empty but leaves the stored colour as it was.
void GWCColorPropertyValue::SetText(const CString& text) {
    named_ = false;
    empty_ = true;
    unsigned red = 255, green = 255, blue = 255;
    const char* s = text.GetString();
    // The first form that yields three numbers wins; "#FFF" yields one.
    bool read = std::sscanf(s, "#%02X%02X%02X", &red, &green, &blue) == 3 ||
                std::sscanf(s, "%02X%02X%02X", &red, &green, &blue) == 3 ||
                std::sscanf(s, "#%X%X%X", &red, &green, &blue) == 3 || std::sscanf(s, "%X%X%X", &red, &green, &blue) == 3;
    // A failed hex attempt may already have changed a part: "beige" reads BE into red before the
    // "i" stops it. The parts therefore count only when read is true, and a name found here
    // overwrites all three.
    if (!read) {
        COLORREF named = 0;
        if (LookupColorByName(text, named)) {
            red = GetRValue(named);
            green = GetGValue(named);
            blue = GetBValue(named);
            named_ = true;
            read = true;
        }
    }
    if (read) {
        if (color_) *color_ = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
        empty_ = false;
    }
}

// A colour entered by name is shown by name, others as upper-case hex, so "#ff8000" comes back as
// "#FF8000". An empty value gives empty text.
CString GWCColorPropertyValue::GetText(int*) {
    CString text;
    if (empty_ || color_ == nullptr) return text;
    if (named_) {
        LookupColorName(*color_, text);
        return text;
    }
    text.Format("#%02X%02X%02X", GetRValue(*color_), GetGValue(*color_), GetBValue(*color_));
    return text;
}

// Drops the name, so the colour shows as hex from now on. The notification goes last so that a
// listener reading the value back finds the new state.
void GWCColorPropertyValue::SetColor(COLORREF color) {
    if (color_) *color_ = color;
    named_ = false;
    empty_ = false;
    NotifyChanged();
}

// Measuring is left to the look, as it knows where the text starts; without one the rectangle is
// empty.
CRect GWCColorPropertyValue::CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra) {
    if (look_) return look_->CalcTextRect(dc, font, rect, extra);
    return CRect(0, 0, 0, 0);
}

// Fills the cell, less its margins, with the colour and a black frame. The background colour is
// saved around this because FillSolidRect changes it on the device context.
void GWCColorPropertyValue::Draw(CDC* dc, CRect rect, GWCDeepIterator*, bool) {
    if (typeId_ != GWCType_WebColor || empty_ || color_ == nullptr) return;
    const int margin = GWCGetTextMargin();
    const CRect swatch(rect.left + margin, rect.top + 2, rect.right + 1 - margin, rect.bottom - 3);
    if (swatch.IsRectEmpty()) return;
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(&swatch, *color_);
    dc->Draw3dRect(&swatch, RGB(0, 0, 0), RGB(0, 0, 0));
    dc->SetBkColor(bk);
}

// --- The web-colour look ---------------------------------------------------------------

CRect GWCPropertyWebColorLook::SwatchRect(const CRect& rect) {
    // The swatch is half as wide again as it is high: a row of 20 leaves 15 in height and gives a
    // width of 22. Draw and CalcTextRect both use this, so the text lines up with its measured
    // place.
    const int left = rect.left + GWCGetTextMargin(), top = rect.top + 2, bottom = rect.bottom - 3;
    return CRect(left, top, left + (bottom - top) * 3 / 2, bottom);
}

// A value of another type supplies its own text. A named colour whose name is no longer found
// falls back to hex.
CString GWCPropertyWebColorLook::GetText() {
    auto* value = dynamic_cast<GWCColorPropertyValue*>(value_);
    CString text;
    if (value == nullptr) return value_ ? value_->GetText() : text;
    if (value->IsEmpty()) return text;
    if (value->IsNamed() && LookupColorName(value->GetColor(), text)) return text;
    const COLORREF color = value->GetColor();
    text.Format("#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

void GWCPropertyWebColorLook::Draw(CDC* dc, CRect rect, GWCDeepIterator*, bool draw) {
    const CRect swatch = SwatchRect(rect);
    const CString text = GetText();
    auto* value = dynamic_cast<GWCColorPropertyValue*>(value_);
    // An empty colour draws neither swatch nor text.
    if (text.IsEmpty() || value == nullptr) return;
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(&swatch, value->GetColor());
    dc->Draw3dRect(&swatch, RGB(0, 0, 0), RGB(0, 0, 0));
    // The swatch fills left their colour as the background; the text needs the row's.
    dc->SetBkColor(bk);
    // With draw false the swatch is painted alone.
    if (draw) {
        // Starts a margin and 5 pixels right of the swatch; CalcTextRect computes the same left
        // edge, so the two must change together.
        CRect box(GWCGetTextMargin() + swatch.right + 5, rect.top, rect.right, rect.bottom);
        dc->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

CRect GWCPropertyWebColorLook::CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void*) {
    const CRect swatch = SwatchRect(*rect);
    // The font is selected for the measurement only; old stays null without one, and then there is
    // nothing to put back.
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const CSize size = dc->GetTextExtent(value_ ? value_->GetDisplayText() : CString());
    if (old) dc->SelectObject(old);
    const int left = swatch.right + GWCGetTextMargin() + 5;
    return CRect(left, rect->top, left + size.cx, rect->bottom);
}

// --- The icon look -------------------------------------------------------------------

GWCPropertyCustomIconLook::~GWCPropertyCustomIconLook() { delete image_; }

void GWCPropertyCustomIconLook::Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool) {
    const std::string text = value_ ? value_->GetText().str() : std::string();
    // Keeps the image while the text stays the same, so repaints do not read the file again.
    // Cleared text gets an image with an empty path, which draws nothing.
    if (text != shown_ || (image_ == nullptr && !text.empty())) {
        shown_ = text;
        delete image_;
        image_ = new IconImage(text);
    }
    GWCPropertyItem* item = row ? row->GetItem() : nullptr;
    if (item != nullptr && item->IsSelected()) {
        // The background fill comes before the icon, which would otherwise be covered.
        const CRect fill(rect.left + 1, rect.top + 1, rect.left + 1 + rect.Width() - 3, rect.top + 1 + rect.Height() - 3);
        CBrush highlight(::GetSysColor(COLOR_HIGHLIGHT));
        dc->FillRect(&fill, &highlight);
        CPen dotted(PS_DOT, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        CPen* oldPen = dc->SelectObject(&dotted);
        // The null brush leaves the inside of the rectangle alone, so only the dotted border is
        // drawn over the highlight.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        // In opaque mode the gaps between the dots take the background colour, here the highlight.
        const int oldMode = dc->SetBkMode(OPAQUE);
        const COLORREF oldBk = dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        dc->Rectangle(rect.left + 1, rect.top + 1, rect.left + 1 + rect.Width() - 4, rect.top + 1 + rect.Height() - 4);
        dc->SetBkColor(oldBk);
        dc->SetBkMode(oldMode);
        // The old brush and pen go back before the dotted pen is destroyed at the end of the
        // block, since a GDI object must not be deleted while selected.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    if (image_ != nullptr && image_->GetHeight() > 0) {
        // The inset that centres the icon vertically is used on the left too: a 32 pixel icon in a
        // row of 40 sits 4 pixels from both edges.
        const int inset = (rect.Height() - image_->GetHeight()) / 2;
        image_->Draw(dc->GetSafeHdc(), rect.left + inset, rect.top + inset);
    }
}

// --- The icon list ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(GWCIconListBox, GWCListBox)
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

int GWCIconListBox::ListHeight() const { return kVisibleRows * ItemHeight() + 2 * ::GetSystemMetrics(SM_CYBORDER); }

BOOL GWCIconListBox::PreCreateWindow(CREATESTRUCT& cs) {
    // All rows share one height, which MeasureItem supplies. LBS_HASSTRINGS makes the list keep
    // the text that DrawItem asks for.
    cs.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;
    cs.style &= ~kOwnerDrawVariable;
    return GWCListBox::PreCreateWindow(cs);
}

void GWCIconListBox::MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = static_cast<UINT>(ItemHeight()); }

// Replaces the requested place and size before the base class sees them: the height and width are
// fixed, and the list is put against the edited cell. Requests without a visible size keep their
// y.
void GWCIconListBox::OnWindowPosChanging(WINDOWPOS* pos) {
    const int height = ListHeight();
    if (pos->cx >= 1 && pos->cy >= 1) {
        GWCPropertyItem* item = row_.GetItem();
        CWnd* editor = item != nullptr ? item->GetInPlaceWnd() : nullptr;
        // The item's own editor is preferred; otherwise the list's in-place window is taken.
        if (editor == nullptr && item != nullptr && item->GetOwner() != nullptr)
            editor = item->GetOwner()->GetListWnd()->GetInPlaceWnd();
        if (editor != nullptr && editor->GetSafeHwnd() != nullptr) {
            CRect below;
            editor->GetWindowRect(&below);
            RECT work{};
            ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
            // Opens below the editor unless it would reach the bottom of the work area: with the
            // editor from 700 to 720, a height of 200 and a bottom at 900, 920 is too far and y
            // becomes 500.
            pos->y = below.bottom + height >= work.bottom ? below.top - height : below.bottom;
        }
    }
    // Keeps the right edge where it was asked for, so it must use cx before the next line replaces
    // it.
    pos->x += pos->cx - kWidth;
    pos->cx = kWidth;
    pos->cy = height;
    GWCListBox::OnWindowPosChanging(pos);
}

void GWCIconListBox::DrawItem(LPDRAWITEMSTRUCT item) {
    // An empty list can send the item id -1, which is unsigned in the structure and shows as
    // negative after the cast.
    if (item == nullptr || static_cast<int>(item->itemID) < 0) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(&rect, (item->itemState & ODS_SELECTED) ? ::GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    dc->SetBkColor(bk);
    CString text;
    GetText(static_cast<int>(item->itemID), text);
    // The row's string is looked up as a path; one without an icon in the collection is written
    // out as text below.
    if (const IconImage* image = icons_->Find(text.str())) {
        image->Draw(item->hDC, rect.left + 4, rect.top + (rect.Height() - image->GetHeight()) / 2);
        return;
    }
    // A negative height asks for the character height, 11 pixels, without the internal leading.
    // The font is made for each text row and deleted once the old one is selected again.
    HFONT font = ::CreateFont(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    HFONT old = ::SelectObject(item->hDC, font);
    const int oldMode = dc->SetBkMode(OPAQUE);
    const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    CRect box(rect.left + 4, rect.top, rect.left + rect.Width(), rect.top + rect.Height());
    dc->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    ::SelectObject(item->hDC, old);
    ::DeleteObject(font);
}

// --- The green painter -------------------------------------------------------------------

GWCExtendedDrawManager* GWCExtendedDrawManager::CreateForPanels() {
    // The caller receives the new painter. A COLORREF has blue in its high byte, so 0xC2F2E3 means
    // red E3, green F2 and blue C2. Background is not set here and keeps the value from
    // construction.
    auto* manager = new GWCExtendedDrawManager;
    manager->SetColor(Margin, 0xC2F2E3);
    manager->SetColor(DescriptionBackground, 0xD3FFF2);
    manager->SetColor(Splitter, 0x81E7D3);
    manager->SetColor(Category, 0xD3FFF2);
    manager->SetColor(CategorySelected, 0x81E7D3);
    manager->SetColor(SubCategory, 0xD3FFF2);
    manager->SetColor(SubCategorySelected, 0x81E7D3);
    manager->SetColor(Name, 0xECFFF9);
    manager->SetColor(NameSelected, 0x81E7D3);
    return manager;
}

// The brush lasts for this one fill, so the painter holds no GDI objects between calls.
void GWCExtendedDrawManager::Fill(CDC* dc, const CRect& rect, COLORREF color) {
    CBrush brush(color);
    dc->FillRect(&rect, &brush);
}

// A missing row or item counts as not selected, so the fills below can pass either on unchecked.
bool GWCExtendedDrawManager::Selected(GWCDeepIterator* row) {
    return row != nullptr && row->GetItem() != nullptr && row->GetItem()->IsSelected();
}

void GWCExtendedDrawManager::FillBackground(CDC* dc, const CRect* rect) { Fill(dc, *rect, colors_[Background]); }
void GWCExtendedDrawManager::FillMargin(CDC* dc, const CRect* rect) { Fill(dc, *rect, colors_[Margin]); }
void GWCExtendedDrawManager::FillDescriptionBackground(CDC* dc, const CRect* rect) {
    Fill(dc, *rect, colors_[DescriptionBackground]);
}
void GWCExtendedDrawManager::DrawSplitter(CDC* dc, CRect rect) { Fill(dc, rect, colors_[Splitter]); }
// Categories, subcategories and names each have a pair of table entries, and the row's selection
// picks between them at paint time.
void GWCExtendedDrawManager::FillCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) {
    Fill(dc, rect, colors_[Selected(row) ? CategorySelected : Category]);
}
void GWCExtendedDrawManager::FillSubCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) {
    Fill(dc, rect, colors_[Selected(row) ? SubCategorySelected : SubCategory]);
}
void GWCExtendedDrawManager::FillNameBackground(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
    Fill(dc, *rect, colors_[Selected(row) ? NameSelected : Name]);
}

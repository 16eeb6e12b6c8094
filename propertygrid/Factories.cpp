/*
 * Creates property values by type id and implements the kinds that hold a hot key, a date or time,
 * or a font. A factory must first be given its ids through RegisterTypes; Create then answers null
 * for ids that are not its own, so several factories can be asked in turn. A new value is bound to
 * the caller's variable or, when none is given, owns its storage. Drawing turns that storage into
 * text and writes it into the cell, and the date and time formats are shared by the whole process.
 */
#include "propertygrid/Factories.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "generator/base/Utils.h"
#include "platform/win32/Input.h"
#include "platform/win32/controls/KeyNames.h"
#include "platform/win32/controls/Locale.h"
#include "propertygrid/PropertiesCtrl.h"

// The count starts at 0, so a holder calls AddRef before it may call Release. After two AddRefs
// the first Release answers false and the second deletes the object and answers true; the pointer
// must not be used after that.
bool GWCPropertiesFactoryBase::Release() {
    if (--refCount_ > 0)
        return false;
    delete this;
    return true;
}

// ---- Factories: one instance each, made on first request

#define GWC_FACTORY_INSTANCE(Class)              \
    Class* Class::instance_ = nullptr;           \
    Class* Class::Instance() {                   \
        if (instance_ == nullptr)                \
            instance_ = new Class;               \
        return instance_;                        \
    }                                            \
    Class::~Class() {                            \
        if (instance_ == this)                   \
            instance_ = nullptr;                 \
    }

// Instance does not raise the reference count. The destructor clears the static pointer, so a
// request after the last Release makes a fresh factory instead of returning a deleted one.
GWC_FACTORY_INSTANCE(GWCBasicPropertiesFactory)
GWC_FACTORY_INSTANCE(GWCRgbPropertiesFactory)
GWC_FACTORY_INSTANCE(GWCFontPropertiesFactory)
GWC_FACTORY_INSTANCE(GWCDateTimePropertiesFactory)
GWC_FACTORY_INSTANCE(GWCHotKeyPropertiesFactory)

namespace {
// A null bound variable means that the value allocates and owns its storage; otherwise it works
// directly on the caller's variable, which has to outlive it.
GWCPropertyValue* WithStorage(GWCPropertyValue* value, void* bound) {
    value->SetStorage(bound, bound == nullptr);
    return value;
}
}  // namespace

// The order of this table matters: Create accepts the range from GWCType_CString to
// GWCType_BitSet, so these two must stay first and last. With first = 10 they become 10 and 21.
// The returned 12 has to match the table's length.
int GWCBasicPropertiesFactory::RegisterTypes(unsigned first) {
    int* ids[] = {&GWCType_CString, &GWCType_String, &GWCType_Bool,   &GWCType_Int,
                  &GWCType_UInt,    &GWCType_Double, &GWCType_Float,  &GWCType_Short,
                  &GWCType_UShort,  &GWCType_Char,   &GWCType_Enum,   &GWCType_BitSet};
    int next = static_cast<int>(first);
    for (int* id : ids)
        *id = next++;
    return 12;
}

GWCPropertyValue* GWCBasicPropertiesFactory::Create(int id, int typeId, void* bound) {
    // Only its own twelve ids: another factory's ids must never be taken here.
    if (GWCType_CString < 0 || typeId < GWCType_CString || typeId > GWCType_BitSet)
        return nullptr;
    return WithStorage(new GWCPropertyValue(id, typeId), bound);
}

int GWCRgbPropertiesFactory::RegisterTypes(unsigned first) {
    GWCType_Color = static_cast<int>(first);
    return 1;
}

GWCPropertyValue* GWCRgbPropertiesFactory::Create(int id, int typeId, void* bound) {
    // The test for a negative id matters while GWCType_Color itself is negative, when the two
    // could otherwise be equal.
    if (typeId != GWCType_Color || typeId < 0)
        return nullptr;
    return WithStorage(new GWCRgbPropertyValue(id, typeId), bound);
}

int GWCFontPropertiesFactory::RegisterTypes(unsigned first) {
    GWCType_Font = static_cast<int>(first);
    GWCType_FontShown = static_cast<int>(first) + 1;
    return 2;
}

GWCPropertyValue* GWCFontPropertiesFactory::Create(int id, int typeId, void* bound) {
    if (typeId < 0 || (typeId != GWCType_Font && typeId != GWCType_FontShown))
        return nullptr;
    // Both ids make the same class; only the second one lets the text be drawn in the draw font.
    return WithStorage(new GWCFontPropertyValue(id, typeId, typeId == GWCType_FontShown), bound);
}

int GWCDateTimePropertiesFactory::RegisterTypes(unsigned first) {
    GWCType_Date = static_cast<int>(first);
    GWCType_Time = static_cast<int>(first) + 1;
    return 2;
}

GWCPropertyValue* GWCDateTimePropertiesFactory::Create(int id, int typeId, void* bound) {
    if (typeId < 0 || (typeId != GWCType_Date && typeId != GWCType_Time))
        return nullptr;
    return WithStorage(new GWCDateTimePropertyValue(id, typeId), bound);
}

int GWCHotKeyPropertiesFactory::RegisterTypes(unsigned first) {
    GWCType_HotKey = static_cast<int>(first);
    return 1;
}

GWCPropertyValue* GWCHotKeyPropertiesFactory::Create(int id, int typeId, void* bound) {
    if (typeId != GWCType_HotKey || typeId < 0)
        return nullptr;
    return WithStorage(new GWCHotKeyPropertyValue(id, typeId), bound);
}

// ---- Hot key

GWCHotKeyPropertyValue::~GWCHotKeyPropertyValue() {
    if (ownsStorage_)
        delete key_;
    // The base destructor runs after this one, so the flag is cleared to keep the deleted key from
    // being taken as still owned.
    ownsStorage_ = false;
}

void GWCHotKeyPropertyValue::SetStorage(void* variable, bool owned) {
    if (typeId_ != GWCType_HotKey)
        return;
    // An owned key is freed before the pointer is replaced, while a bound variable is left to its
    // caller.
    if (ownsStorage_)
        delete key_;
    ownsStorage_ = owned;
    // With owned set, the variable argument is ignored and the key starts at 0, which GetText
    // shows as empty.
    key_ = owned ? new DWORD(0) : static_cast<DWORD*>(variable);
}

namespace {
CString KeyName(UINT key, bool extended) {
    char name[20] = {};
    // GetKeyNameTextA expects the layout of a key message: scan code from bit 16, extended flag in
    // bit 24. The Delete key has scan code 0x53, giving 0x00530000, or 0x01530000 when extended;
    // the flag tells it from the key on the numeric pad.
    LONG param = static_cast<LONG>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC) << 16);
    if (extended)
        param |= 1 << 24;
    GetKeyNameTextA(param, name, sizeof name);
    return CString(name);
}
}  // namespace

CString GWCHotKeyPropertyValue::GetText(int*) {
    CString text;
    // Modifiers without a key count as no hot key. A value of 0x00020053 has the control flag in
    // its high word and the S key in its low word, so it reads as "Ctrl + S" with English key
    // names.
    if (key_ == nullptr || LOWORD(*key_) == 0)
        return text;
    const WORD mods = HIWORD(*key_);
    if (mods & HOTKEYF_CONTROL)
        text += KeyName(VK_CONTROL, false) + " + ";
    if (mods & HOTKEYF_SHIFT)
        text += KeyName(VK_SHIFT, false) + " + ";
    if (mods & HOTKEYF_ALT)
        text += KeyName(VK_MENU, false) + " + ";
    text += KeyName(LOWORD(*key_), (mods & HOTKEYF_EXT) != 0);
    return text;
}

void GWCHotKeyPropertyValue::Draw(CDC* dc, CRect rect, GWCDeepIterator*, bool) {
    CRect text = CalcTextRect(dc, nullptr, &rect);
    // The right edge comes from the cell itself, so a long text gets its ellipsis at the cell's
    // border.
    text.right = rect.right;
    dc->DrawText(GetText(nullptr), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// ---- Date and time

namespace {
std::string& TimeFormat() {
    static std::string format;
    return format;
}
std::string& DateFormat() {
    static std::string format;
    return format;
}
// Serves both enumerations and tells them apart by whether the time format is still empty, so
// times must be enumerated before dates. Returning FALSE ends the enumeration after its first
// entry.
BOOL TakeFirstFormat(LPSTR picture) {
    if (TimeFormat().empty())
        TimeFormat() = GWCDateTimePropertyValue::RewriteTimePicture(picture);
    else
        DateFormat() = GWCDateTimePropertyValue::RewriteDatePicture(picture);
    return FALSE;
}
}  // namespace

std::string GWCDateTimePropertyValue::RewriteTimePicture(const std::string& picture) {
    std::string out;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't') {
            out += c;
            out += c;
            // The second letter of a pair is skipped because two were already written, so "h" and
            // "hh" both give "hh".
            if (i + 1 < picture.size() && picture[i + 1] == c)
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string GWCDateTimePropertyValue::RewriteDatePicture(const std::string& picture) {
    std::string out;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == 'd' || c == 'M' || c == 'y') {
            // The whole run is consumed before its fixed replacement is written, so long names
            // shrink too: "dddd, d MMMM" becomes "dd, dd MM".
            while (i < picture.size() && picture[i] == c)
                ++i;
            out += c == 'd' ? "dd" : c == 'M' ? "MM" : "yyy";
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void GWCDateTimePropertyValue::LoadFormats() {
    if (!TimeFormat().empty())
        return;
    // The order is fixed, because TakeFirstFormat stores its first result as the time format and
    // what follows as the date format.
    EnumTimeFormatsA(&TakeFirstFormat, LOCALE_USER_DEFAULT, 0);
    EnumDateFormatsA(&TakeFirstFormat, LOCALE_USER_DEFAULT, DATE_SHORTDATE);
}

const std::string& GWCDateTimePropertyValue::GetTimeFormat() {
    LoadFormats();
    return TimeFormat();
}

const std::string& GWCDateTimePropertyValue::GetDateFormat() {
    LoadFormats();
    return DateFormat();
}

GWCDateTimePropertyValue::GWCDateTimePropertyValue(int id, int typeId) : GWCPropertyValue(id, typeId) {
    // GetText reads the shared formats without loading them, so they have to be filled before a
    // value exists.
    LoadFormats();
}

GWCDateTimePropertyValue::~GWCDateTimePropertyValue() {
    if (ownsStorage_)
        delete dateTime_;
    ownsStorage_ = false;
}

void GWCDateTimePropertyValue::SetStorage(void* variable, bool owned) {
    if (typeId_ != GWCType_Date && typeId_ != GWCType_Time)
        return;
    if (ownsStorage_)
        delete dateTime_;
    ownsStorage_ = owned;
    // A bound variable is taken as it is; only owned storage is preset, with the current time.
    if (!owned) {
        dateTime_ = static_cast<GWCDateTime*>(variable);
        return;
    }
    dateTime_ = new GWCDateTime;
    SYSTEMTIME parts{};
    DATE date = 0.0;
    // Both conversions must succeed. If either fails, the status becomes 1 and GetText answers an
    // empty string.
    if (TimeToDateParts(static_cast<std::int64_t>(std::time(nullptr)), parts) &&
        SystemTimeToVariantTime(&parts, &date)) {
        dateTime_->date = date;
        dateTime_->status = 0;
    } else {
        dateTime_->status = 1;
    }
}

CString GWCDateTimePropertyValue::GetText(int*) {
    // An invalid or null date shows nothing.
    if (dateTime_ == nullptr || dateTime_->status != 0)
        return CString();
    SYSTEMTIME time{};
    // A date that cannot be converted also gives an empty text.
    if (!VariantTimeToSystemTime(dateTime_->date, &time))
        return CString();
    char buffer[256] = {};
    if (IsTime())
        GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, TimeFormat().c_str(), buffer, sizeof buffer);
    else
        GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, DateFormat().c_str(), buffer, sizeof buffer);
    return CString(buffer);
}

void GWCDateTimePropertyValue::Draw(CDC* dc, CRect rect, GWCDeepIterator*, bool) {
    const CString text = GetText(nullptr);
    CRect r = CalcTextRect(dc, nullptr, &rect);
    r.right = rect.right;
    // One-digit leading fields line up with the picker's two-digit ones.
    if (text.GetLength() > 0 && std::isdigit(static_cast<unsigned char>(text[0])) &&
        !(text.GetLength() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))))
        r.left += dc->GetTextExtent("0", 1).cx;
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// ---- Font

GWCFontPropertyValue::GWCFontPropertyValue(int id, int typeId, bool showInFont)
    : GWCPropertyValue(id, typeId), showInFont_(showInFont) {}

GWCFontPropertyValue::~GWCFontPropertyValue() {
    if (ownsStorage_)
        delete font_;
    ownsStorage_ = false;
}

void GWCFontPropertyValue::SetStorage(void* variable, bool owned) {
    if (typeId_ != GWCType_Font && typeId_ != GWCType_FontShown)
        return;
    if (ownsStorage_)
        delete font_;
    ownsStorage_ = owned;
    // A new owned CFont has no GDI font behind it yet, so the value shows no text until one is
    // created in it.
    font_ = owned ? new CFont : static_cast<CFont*>(variable);
}

void GWCFontPropertyValue::SetDrawFont(CFont* font) {
    // The draw font is only borrowed: neither this method nor the destructor deletes it, so it has
    // to stay alive while it is set.
    drawFont_ = font;
    if (owner_ && owner_->GetSafeHwnd())
        owner_->Invalidate();
}

CString GWCFontPropertyValue::TextOf(const LOGFONTA& font, int pixelsPerInch) {
    // lfHeight is negative when it gives the character height, and the sign is dropped when the
    // text is made. At 96 pixels per inch, -12 gives -9 and shows 9 pts, while -10 gives -7.5,
    // rounds to -8 and shows 8 pts. A resolution of 0 or less counts as 96.
    const double points = static_cast<double>(font.lfHeight) * 72.0 / (pixelsPerInch > 0 ? pixelsPerInch : 96);
    const long rounded = std::lround(points);  // halves away from zero
    CString text;
    text.Format("%s (%ld pts)", font.lfFaceName, std::labs(rounded));
    return text;
}

CString GWCFontPropertyValue::TextAt(int pixelsPerInch) const {
    if (font_ == nullptr || font_->GetSafeHandle() == nullptr)
        return CString();
    LOGFONTA logFont{};
    font_->GetLogFont(&logFont);
    return TextOf(logFont, pixelsPerInch);
}

CString GWCFontPropertyValue::GetText(int*) {
    // No target DC is at hand here, so the screen's resolution is used; Draw asks the DC it paints
    // on, and the two can differ.
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return TextAt(dpi);
}

void GWCFontPropertyValue::Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool) {
    const CString text = TextAt(dc->GetDeviceCaps(LOGPIXELSY));
    if (text.IsEmpty())
        return;
    CFont* old = nullptr;
    // A missing row or item counts as enabled, so the text can still appear in the draw font.
    const bool enabled = row == nullptr || row->GetItem() == nullptr || row->GetItem()->IsEnabled();
    if (showInFont_ && drawFont_ && enabled)
        old = dc->SelectObject(drawFont_);
    // The font is selected before this call, so text measured on the DC uses the font it will be
    // drawn in.
    CRect r = CalcTextRect(dc, nullptr, &rect);
    r.right = rect.right;
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (old)
        dc->SelectObject(old);
}

/*
 * Reads and writes the variables behind grid rows as text: each value holds an untyped pointer,
 * and its type id picks the cast. SetStorage has to run first, since without a variable GetText
 * returns an empty text and SetText does nothing. Edited text passes through the look's ParseText
 * into SetText, while shown text comes from GetText, by way of the look when one is set. Options
 * are themselves values owned by their parent, and they turn a stored number into a text and back.
 * The colour value keeps a pointer of its own and overrides the storage and text methods.
 */
#include "propertygrid/PropertyValue.h"

#include <bm/bm.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/mfc/CException.h"
#include "propertygrid/PropertiesCtrl.h"

int GWCType_CString = -1;
int GWCType_String = -1;
int GWCType_Bool = -1;
int GWCType_Int = -1;
int GWCType_UInt = -1;
int GWCType_Double = -1;
int GWCType_Float = -1;
int GWCType_Short = -1;
int GWCType_UShort = -1;
int GWCType_Char = -1;
int GWCType_Enum = -1;
int GWCType_BitSet = -1;
int GWCType_Color = -1;
int GWCType_Font = -1;
int GWCType_FontShown = -1;
int GWCType_Date = -1;
int GWCType_Time = -1;
int GWCType_HotKey = -1;

void GWCThrowInvalidArg() { AfxThrowInvalidArgException(); }

namespace {

// The order must follow that of the basic type ids, because BasicKind finds a kind by subtracting
// GWCType_CString. With that id at 0, type id 3 is kInt. kBitSet must stay last, as it bounds the
// range.
enum Kind { kCString, kString, kBool, kInt, kUInt, kDouble, kFloat, kShort, kUShort, kChar, kEnum, kBitSet };

using BitVector = bm::bvector<>;

// The texts of a bool value without options of its own.
CString& FalseText() {
    // This must stay a single shared object: HasDefaultBoolOptions recognises the default options
    // by the address of this text and of the one below.
    static CString text("False");
    return text;
}
CString& TrueText() {
    static CString text("True");
    return text;
}

// An empty text stores 0; a text that cannot be read leaves the value.
template <typename T>
void ReadNumber(void* storage, const CString& text, const char* format) {
    // The format must fit T, because sscanf writes through the pointer unchecked. A result of 1
    // means the number was read; what follows it is ignored, so "12abc" stores 12.
    T value{};
    if (text.IsEmpty())
        *static_cast<T*>(storage) = T{};
    else if (std::sscanf(text.GetString(), format, &value) == 1)
        *static_cast<T*>(storage) = value;
}

}  // namespace

// ---- Look

CString GWCPropertyLook::GetText() { return value_ ? value_->GetText(nullptr) : CString(); }

// The value's GetDisplayText asks its look for the text, so a look that overrides GetText is
// measured by its own wording.
CSize GWCPropertyLook::GetTextExtent(CDC* dc, void*, void*) {
    return value_ ? dc->GetTextExtent(value_->GetDisplayText()) : CSize(0, 0);
}

CString GWCPropertyLook::GetEditText(int) { return value_ ? value_->GetDisplayText() : CString(); }

// ---- Value

GWCPropertyValue::GWCPropertyValue(int id, int typeId) : typeId_(typeId), id_(id) {}

// A virtual call in a destructor runs this class's version, so SetStorage here frees only
// variables of the basic types. A derived class that owns something else must free it in its own
// destructor and clear ownsStorage_.
GWCPropertyValue::~GWCPropertyValue() {
    ClearOptions();
    delete look_;
    if (ownsStorage_)
        SetStorage(nullptr, false);
}

// The basic ids form one unbroken run. If it starts at 0, id 11 gives kBitSet and id 12 gives -1.
// Until GWCType_CString is registered, every id gives -1.
int GWCPropertyValue::BasicKind() const {
    if (GWCType_CString < 0 || typeId_ < GWCType_CString || typeId_ > GWCType_CString + kBitSet)
        return -1;
    return typeId_ - GWCType_CString;
}

// Frees an owned variable first, then allocates a new one, zero or empty, or binds the caller's.
// When owned is true, the variable argument is ignored. A bound variable is not deleted here; it
// must have the type that the type id names and stay alive while the value uses it.
void GWCPropertyValue::SetStorage(void* variable, bool owned) {
    const int kind = BasicKind();
    if (ownsStorage_ && storage_ != nullptr) {
        // Each case deletes through the type used to allocate below, since any other type would be
        // undefined behaviour. A change to one switch needs the same change in the other.
        switch (kind) {
        case kCString: delete static_cast<CString*>(storage_); break;
        case kString: delete static_cast<std::string*>(storage_); break;
        case kBool: delete static_cast<bool*>(storage_); break;
        case kInt: case kEnum: delete static_cast<int*>(storage_); break;
        case kUInt: delete static_cast<unsigned*>(storage_); break;
        case kDouble: delete static_cast<double*>(storage_); break;
        case kFloat: delete static_cast<float*>(storage_); break;
        case kShort: delete static_cast<short*>(storage_); break;
        case kUShort: delete static_cast<unsigned short*>(storage_); break;
        case kChar: delete static_cast<char*>(storage_); break;
        case kBitSet: delete static_cast<BitVector*>(storage_); break;
        default: break;
        }
        storage_ = nullptr;
    }
    ownsStorage_ = owned;
    if (!owned) {
        if (kind >= 0)
            storage_ = variable;
        return;
    }
    switch (kind) {
    case kCString: storage_ = new CString; break;
    case kString: storage_ = new std::string; break;
    case kBool: storage_ = new bool(false); break;
    case kInt: case kEnum: storage_ = new int(0); break;
    case kUInt: storage_ = new unsigned(0); break;
    case kDouble: storage_ = new double(0.0); break;
    case kFloat: storage_ = new float(0.0f); break;
    case kShort: storage_ = new short(0); break;
    case kUShort: storage_ = new unsigned short(0); break;
    case kChar: storage_ = new char(0); break;
    case kBitSet: storage_ = new BitVector; break;
    // Nothing was allocated for a type outside the basic run, so the ownership flag set above is
    // taken back.
    default: ownsStorage_ = false; break;
    }
}

// Writes to data only for an enum whose number has a text; in the other cases the caller's
// variable keeps its content.
CString GWCPropertyValue::GetText(int* data) {
    CString text;
    if (storage_ == nullptr)
        return text;
    switch (BasicKind()) {
    case kCString: return *static_cast<CString*>(storage_);
    case kString: return CString(*static_cast<std::string*>(storage_));
    // GetOption creates the False and True options if there are none, and throws if the list is
    // too short for the index.
    case kBool: return GetOption(*static_cast<bool*>(storage_) ? 1 : 0)->GetText(nullptr);
    case kInt: {
        const int v = *static_cast<int*>(storage_);
        // A stored number that is no option shows as the number: painting must not throw.
        if (options_.empty() || v < 0 || v >= static_cast<int>(options_.size()))
            text.Format("%d", v);
        else
            text = options_[v]->GetText(nullptr);
        return text;
    }
    case kUInt: {
        const unsigned v = *static_cast<unsigned*>(storage_);
        if (options_.empty() || v >= options_.size())
            text.Format("%u", v);
        else
            text = options_[v]->GetText(nullptr);
        return text;
    }
    // With the default precision of 2, 3.14159 shows as 3.14. Writing that text back through
    // SetText stores 3.14, so the further digits are lost.
    case kDouble: text.Format("%.*lf", precision_, *static_cast<double*>(storage_)); return text;
    case kFloat: text.Format("%.*f", precision_, static_cast<double>(*static_cast<float*>(storage_))); return text;
    case kShort: text.Format("%hd", *static_cast<short*>(storage_)); return text;
    case kUShort: text.Format("%hu", *static_cast<unsigned short*>(storage_)); return text;
    case kChar: return CString(*static_cast<char*>(storage_), 1);
    case kEnum: {
        const int v = *static_cast<int*>(storage_);
        // The map is sorted by text, so of two texts with the same number the one that sorts first
        // is shown. A number without a text shows as empty.
        for (const auto& [option, number] : optionData_) {
            if (number == v) {
                if (data)
                    *data = number;
                return CString(option);
            }
        }
        return text;
    }
    case kBitSet: {
        const auto& bits = *static_cast<BitVector*>(storage_);
        const int count = static_cast<int>(options_.size());
        // The last character is bit 0, as in a written binary number: with four options and bits 0
        // and 2 set, the text is 0101. Bits beyond the option count do not show.
        std::string out(count, '0');
        for (int i = 0; i < count; ++i)
            if (bits.test(static_cast<bm::id_t>(i)))
                out[count - 1 - i] = '1';
        return CString(out);
    }
    default: return text;
    }
}

// A text that matches no option or enum entry leaves the variable as it was. The control is not
// told of the change here; SetValueText does that.
void GWCPropertyValue::SetText(const CString& text) {
    if (storage_ == nullptr)
        return;
    const char* s = text.GetString();
    switch (BasicKind()) {
    case kCString: *static_cast<CString*>(storage_) = text; break;
    case kString: *static_cast<std::string*>(storage_) = text.str(); break;
    case kBool: {
        EnsureBoolDefaults();
        // The option's id decides, not its position: id 1 stores true. The comparison respects
        // case, so with the default options "true" changes nothing.
        for (GWCPropertyValue* option : options_) {
            if (option->GetText(nullptr).Compare(text) == 0) {
                *static_cast<bool*>(storage_) = option->GetId() == 1;
                break;
            }
        }
        break;
    }
    case kInt:
    case kUInt: {
        // Without options the text is read as a decimal number. With them it must equal an
        // option's text, so a typed number picks nothing unless an option has that very text.
        if (options_.empty()) {
            if (text.IsEmpty()) {
                *static_cast<int*>(storage_) = 0;
            } else if (BasicKind() == kInt) {
                int v = 0;
                if (std::sscanf(s, "%d", &v) == 1)
                    *static_cast<int*>(storage_) = v;
            } else {
                unsigned v = 0;
                if (std::sscanf(s, "%u", &v) == 1)
                    *static_cast<unsigned*>(storage_) = v;
            }
        } else {
            // The option's id is stored, while GetText uses the stored number as an index. A value
            // reads back as the same option only if the ids match the positions in the list.
            for (GWCPropertyValue* option : options_) {
                if (option->GetText(nullptr).Compare(text) == 0) {
                    *static_cast<int*>(storage_) = option->GetId();
                    break;
                }
            }
        }
        break;
    }
    case kDouble: ReadNumber<double>(storage_, text, "%lf"); break;
    case kFloat: ReadNumber<float>(storage_, text, "%f"); break;
    case kShort: ReadNumber<short>(storage_, text, "%hd"); break;
    case kUShort: ReadNumber<unsigned short>(storage_, text, "%hu"); break;
    case kChar: ReadNumber<char>(storage_, text, "%c"); break;
    case kEnum: {
        auto it = optionData_.find(text.str());
        if (it != optionData_.end())
            *static_cast<int*>(storage_) = it->second;
        break;
    }
    case kBitSet: {
        auto& bits = *static_cast<BitVector*>(storage_);
        // The old bits go first, so the text describes the whole new set. Reading 0101 sets bits 0
        // and 2; any character other than 1 leaves its bit clear.
        bits.clear();
        const int length = text.GetLength();
        for (int i = 0; i < length; ++i)
            if (text[length - 1 - i] == '1')
                bits.set(static_cast<bm::id_t>(i));
        break;
    }
    default: break;
    }
}

// The default look calls the value's GetText and not this method, which would lead back to the
// look without end.
CString GWCPropertyValue::GetDisplayText() { return look_ ? look_->GetText() : GetText(nullptr); }

CString GWCPropertyValue::GetEditText(int n) { return look_ ? look_->GetEditText(n) : GetDisplayText(); }

// Takes text in the value's own form, without the look's ParseText. A value without an owner, such
// as an option, is stored with no row to update.
void GWCPropertyValue::SetValueText(const CString& text) {
    SetText(text);
    if (owner_)
        owner_->UpdateItem(row_);
}

// Leaves the storage alone, which suits a bound variable that the program has changed directly.
void GWCPropertyValue::NotifyChanged() {
    if (owner_)
        owner_->UpdateItem(row_);
}

// The look turns its shown form back into the value's own form before SetText reads it. Unlike
// SetValueText, this does not update the row.
void GWCPropertyValue::SetEditedText(const CString& text) { SetText(look_ ? look_->ParseText(text) : text); }

// Takes ownership, so the look must come from new and belong to no other value. The comparison
// keeps a look that is set twice from being deleted while in use; null returns to the plain
// display.
void GWCPropertyValue::SetLook(GWCPropertyLook* look) {
    if (look_ != look)
        delete look_;
    look_ = look;
    if (look_)
        look_->SetValue(this);
}

// A look replaces the value's own Draw altogether, so painting should come through here and not
// call Draw directly.
void GWCPropertyValue::DrawValue(GWCPropertyValue* value, CDC* dc, const CRect* rect, GWCDeepIterator* row,
                                 bool draw) {
    if (value == nullptr)
        return;
    if (value->look_)
        value->look_->Draw(dc, *rect, row, draw);
    else
        value->Draw(dc, *rect, row, draw);
}

void GWCPropertyValue::Draw(CDC* dc, CRect rect, GWCDeepIterator*, bool draw) {
    if (!draw)
        return;
    CRect text = CalcTextRect(dc, nullptr, &rect);
    // The text may run on to the value's right edge, where the ellipsis goes.
    text.right = rect.right;
    dc->DrawText(GetText(nullptr), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// The font is selected only for measuring and then put back, as the device context is the
// caller's. Only the width follows the text: a left edge of 10, a margin of 4 and a text 30 wide
// give 14 to 44.
CRect GWCPropertyValue::CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra) {
    if (look_)
        return look_->CalcTextRect(dc, font, rect, extra);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const CSize size = dc->GetTextExtent(GetText(nullptr));
    if (old)
        dc->SelectObject(old);
    const int margin = GWCGetTextMargin();
    return CRect(rect->left + margin, rect->top, rect->left + margin + size.cx, rect->bottom);
}

CSize GWCPropertyValue::GetTextExtent(CDC* dc, void* a, void* b) {
    if (look_)
        return look_->GetTextExtent(dc, a, b);
    return dc->GetTextExtent(GetText(nullptr));
}

// A bool counts 2 before its default options exist, because this const method cannot create them.
int GWCPropertyValue::GetOptionCount() const {
    if (options_.empty() && BasicKind() == kBool)
        return 2;
    return static_cast<int>(options_.size());
}

// Position and id must agree here, 0 for False and 1 for True, since GetText picks by position and
// SetText by id. The texts are bound, not owned, so deleting the options leaves them intact.
void GWCPropertyValue::EnsureBoolDefaults() {
    if (!options_.empty() || BasicKind() != kBool)
        return;
    auto* no = new GWCPropertyValue(0, GWCType_CString);
    no->SetStorage(&FalseText(), false);
    auto* yes = new GWCPropertyValue(1, GWCType_CString);
    yes->SetStorage(&TrueText(), false);
    options_.push_back(no);
    options_.push_back(yes);
}

// Compares addresses, not wording, so an application's own options reading False and True do not
// count as the defaults.
bool GWCPropertyValue::HasDefaultBoolOptions() const {
    return options_.size() == 2 && options_[0]->GetStorage() == &FalseText() &&
           options_[1]->GetStorage() == &TrueText();
}

GWCPropertyValue* GWCPropertyValue::GetOption(int index) {
    EnsureBoolDefaults();
    if (index < 0 || index >= static_cast<int>(options_.size()))
        GWCThrowInvalidArg();
    return options_[index];
}

// Adding the same text twice gives two options, but emplace keeps the number of the first.
void GWCPropertyValue::AddOption(const char* text, int data) {
    const int id = GetOptionCount();
    auto* option = new GWCPropertyValue(id, GWCType_CString);
    // The option needs storage before its text is set, because SetText drops the text without it.
    option->SetStorage(nullptr, true);
    option->SetValueText(text);
    optionData_.emplace(text ? text : "", data);
    options_.push_back(option);
}

// A variadic call carries no count, so a null pointer must end the list; a plain 0 is an int and
// will not do. The variables are bound, so they must outlive the options and have the type that
// typeId names.
void GWCPropertyValue::AddOptions(int typeId, ...) {
    // The default pair is dropped so that the new options take its place instead of following it.
    if (BasicKind() == kBool && HasDefaultBoolOptions())
        ClearOptions();
    va_list args;
    va_start(args, typeId);
    int id = 0;
    for (void* p = va_arg(args, void*); p != nullptr; p = va_arg(args, void*)) {
        auto* option = new GWCPropertyValue(id++, typeId);
        option->SetStorage(p, false);
        options_.push_back(option);
    }
    va_end(args);
}

// Pointers obtained from GetOption are invalid after this.
void GWCPropertyValue::ClearOptions() {
    for (GWCPropertyValue* option : options_)
        delete option;
    options_.clear();
    optionData_.clear();
}

// ---- Colour

GWCRgbPropertyValue::~GWCRgbPropertyValue() {
    // Runs before the base destructor. Clearing the flag keeps the base from freeing storage a
    // second time through its own SetStorage.
    if (ownsStorage_)
        delete color_;
    color_ = nullptr;
    ownsStorage_ = false;
}

// The base's storage_ stays null, so GetStorage returns null for a colour and GetColor gives the
// pointer. An owned colour starts as white.
void GWCRgbPropertyValue::SetStorage(void* variable, bool owned) {
    if (ownsStorage_)
        delete color_;
    color_ = nullptr;
    ownsStorage_ = owned;
    color_ = owned ? new COLORREF(0xFFFFFF) : static_cast<COLORREF*>(variable);
}

CString GWCRgbPropertyValue::GetText(int*) {
    CString text;
    // A COLORREF keeps red in its lowest byte, so printing the number whole would swap red and
    // blue: 0x0000FF is pure red and reads FF0000.
    if (color_)
        text.Format("%02X%02X%02X", GetRValue(*color_), GetGValue(*color_), GetBValue(*color_));
    return text;
}

void GWCRgbPropertyValue::SetText(const CString& text) {
    if (!color_)
        return;
    // Channels that cannot be read stay 0: an empty text gives black, and FF80 gives red 255,
    // green 128, blue 0.
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(text.GetString(), "%02X%02X%02X", &r, &g, &b);
    *color_ = RGB(r, g, b);
}

// A swatch has no text, so the rectangle is empty unless a look supplies one.
CRect GWCRgbPropertyValue::CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra) {
    if (look_)
        return look_->CalcTextRect(dc, font, rect, extra);
    return CRect(0, 0, 0, 0);
}

void GWCRgbPropertyValue::Draw(CDC* dc, CRect rect, GWCDeepIterator*, bool) {
    if (!color_)
        return;
    const int margin = GWCGetTextMargin();
    // For a rectangle 100 wide and 20 high at the origin and a margin of 4, the swatch runs from 4
    // to 97 across and from 2 to 17 down. A column too narrow for both margins gets none.
    CRect swatch(rect.left + margin, rect.top + 2, rect.right + 1 - margin, rect.bottom - 3);
    if (swatch.right <= swatch.left)
        return;
    // FillSolidRect leaves its colour set as the background colour, which would show behind text
    // drawn later in opaque mode.
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(&swatch, *color_);
    dc->Draw3dRect(&swatch, RGB(0, 0, 0), RGB(0, 0, 0));
    dc->SetBkColor(bk);
}

#pragma once
// Typed values of grid rows, owned or bound to an application variable, with
// their text forms, options and looks; the colour value.
#include <map>
#include <string>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "propertygrid/PropertyItem.h"

class GWCPropertiesCtrl;
class GWCPropertyValue;

// The type ids of the built-in factories, set when a factory is registered
// (-1 before). The first control of a process gives the basic types 0-11,
// colour 12, the fonts 13-14, date and time 15-16, the hot key 17.
extern int GWCType_CString;
extern int GWCType_String;
extern int GWCType_Bool;
extern int GWCType_Int;
extern int GWCType_UInt;
extern int GWCType_Double;
extern int GWCType_Float;
extern int GWCType_Short;
extern int GWCType_UShort;
extern int GWCType_Char;
extern int GWCType_Enum;
extern int GWCType_BitSet;
extern int GWCType_Color;
extern int GWCType_Font;
extern int GWCType_FontShown;
extern int GWCType_Date;
extern int GWCType_Time;
extern int GWCType_HotKey;

// Replaceable display of one value.
class GWCPropertyLook {
public:
    virtual ~GWCPropertyLook() = default;
    virtual CString GetText();
    virtual void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) {}
    virtual CRect CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra) {
        return CRect(rect->left, rect->top, rect->left, rect->bottom);
    }
    virtual CSize GetTextExtent(CDC* dc, void* a, void* b);
    virtual CString ParseText(const CString& text) { return text; }
    virtual CString GetEditText(int n);

    void SetValue(GWCPropertyValue* value) { value_ = value; }
    GWCPropertyValue* GetValue() const { return value_; }

protected:
    GWCPropertyValue* value_ = nullptr;
};

class GWCPropertyValue {
public:
    GWCPropertyValue(int id, int typeId);
    virtual ~GWCPropertyValue();
    GWCPropertyValue(const GWCPropertyValue&) = delete;
    GWCPropertyValue& operator=(const GWCPropertyValue&) = delete;

    virtual void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw);
    virtual CString GetText(int* data = nullptr);
    virtual CString GetDisplayText();
    virtual void SetText(const CString& text);
    virtual CRect CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra = nullptr);
    virtual CSize GetTextExtent(CDC* dc, void* a = nullptr, void* b = nullptr);
    virtual void SetStorage(void* variable, bool owned);
    virtual CString GetEditText(int n = 0);

    int GetType() const { return typeId_; }
    int GetId() const { return id_; }
    void* GetStorage() const { return storage_; }
    void SetOwner(GWCPropertiesCtrl* owner) { owner_ = owner; }
    GWCPropertiesCtrl* GetOwner() const { return owner_; }
    void SetRow(const GWCDeepIterator& row) { row_ = row; }
    const GWCDeepIterator& GetRow() const { return row_; }
    void SetValueText(const CString& text);
    void NotifyChanged();
    void SetEditedText(const CString& text);
    void SetLook(GWCPropertyLook* look);
    GWCPropertyLook* GetLook() const { return look_; }
    static void DrawValue(GWCPropertyValue* value, CDC* dc, const CRect* rect, GWCDeepIterator* row, bool draw);

    int GetOptionCount() const;
    GWCPropertyValue* GetOption(int index);
    void AddOption(const char* text, int data = 0);
    // Options of `typeId` bound to the pointers up to a null one.
    void AddOptions(int typeId, ...);
    void ClearOptions();
    const std::map<std::string, int>& GetOptionData() const { return optionData_; }
    int GetPrecision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }
    char GetSeparator() const { return separator_; }
    CString& GetCaption() { return caption_; }

protected:
    // The offset of a basic type id (0 .. 11), or -1.
    int BasicKind() const;
    void EnsureBoolDefaults();
    bool HasDefaultBoolOptions() const;

    GWCDeepIterator row_;
    int typeId_;
    void* storage_ = nullptr;
    std::map<std::string, int> optionData_;
    std::vector<GWCPropertyValue*> options_;
    int id_;
    GWCPropertyLook* look_ = nullptr;
    bool ownsStorage_ = false;
    int precision_ = 2;
    GWCPropertiesCtrl* owner_ = nullptr;
    char separator_ = ';';
    CString caption_;
};

// A colour (COLORREF), shown as a swatch, read and written as RRGGBB.
class GWCRgbPropertyValue : public GWCPropertyValue {
public:
    using GWCPropertyValue::GWCPropertyValue;
    ~GWCRgbPropertyValue() override;

    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    CString GetText(int* data = nullptr) override;
    void SetText(const CString& text) override;
    CRect CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra = nullptr) override;
    void SetStorage(void* variable, bool owned) override;
    COLORREF* GetColor() const { return color_; }

protected:
    COLORREF* color_ = nullptr;
};

// Raises the class library's invalid-argument exception.
[[noreturn]] void GWCThrowInvalidArg();

#pragma once
// Value factories (the process-wide type ids come from the control's
// registry) and the value kinds with behaviour of their own: hot key, date
// or time, font.
#include <string>

#include "platform/mfc/CGdiObject.h"
#include "platform/win32/controls/HotKey.h"
#include "propertygrid/PropertyValue.h"

class GWCPropertiesFactoryBase {
public:
    virtual ~GWCPropertiesFactoryBase() = default;
    // Takes ids first, first + 1, ...; answers how many.
    virtual int RegisterTypes(unsigned first) = 0;
    // Null when the type id is not this factory's.
    virtual GWCPropertyValue* Create(int id, int typeId, void* bound) = 0;

    void AddRef() { ++refCount_; }
    // True when the count reached 0 and the factory was deleted.
    bool Release();
    int GetRefCount() const { return refCount_; }

private:
    int refCount_ = 0;
};

class GWCBasicPropertiesFactory : public GWCPropertiesFactoryBase {
public:
    static GWCBasicPropertiesFactory* Instance();
    ~GWCBasicPropertiesFactory() override;
    int RegisterTypes(unsigned first) override;
    GWCPropertyValue* Create(int id, int typeId, void* bound) override;

private:
    GWCBasicPropertiesFactory() = default;
    static GWCBasicPropertiesFactory* instance_;
};

class GWCRgbPropertiesFactory : public GWCPropertiesFactoryBase {
public:
    static GWCRgbPropertiesFactory* Instance();
    ~GWCRgbPropertiesFactory() override;
    int RegisterTypes(unsigned first) override;
    GWCPropertyValue* Create(int id, int typeId, void* bound) override;

private:
    GWCRgbPropertiesFactory() = default;
    static GWCRgbPropertiesFactory* instance_;
};

class GWCFontPropertiesFactory : public GWCPropertiesFactoryBase {
public:
    static GWCFontPropertiesFactory* Instance();
    ~GWCFontPropertiesFactory() override;
    int RegisterTypes(unsigned first) override;
    GWCPropertyValue* Create(int id, int typeId, void* bound) override;

private:
    GWCFontPropertiesFactory() = default;
    static GWCFontPropertiesFactory* instance_;
};

class GWCDateTimePropertiesFactory : public GWCPropertiesFactoryBase {
public:
    static GWCDateTimePropertiesFactory* Instance();
    ~GWCDateTimePropertiesFactory() override;
    int RegisterTypes(unsigned first) override;
    GWCPropertyValue* Create(int id, int typeId, void* bound) override;

private:
    GWCDateTimePropertiesFactory() = default;
    static GWCDateTimePropertiesFactory* instance_;
};

class GWCHotKeyPropertiesFactory : public GWCPropertiesFactoryBase {
public:
    static GWCHotKeyPropertiesFactory* Instance();
    ~GWCHotKeyPropertiesFactory() override;
    int RegisterTypes(unsigned first) override;
    GWCPropertyValue* Create(int id, int typeId, void* bound) override;

private:
    GWCHotKeyPropertiesFactory() = default;
    static GWCHotKeyPropertiesFactory* instance_;
};

// Hot key: virtual key in the low word, HOTKEYF_* flags in the high word.
class GWCHotKeyPropertyValue : public GWCPropertyValue {
public:
    using GWCPropertyValue::GWCPropertyValue;
    ~GWCHotKeyPropertyValue() override;
    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    CString GetText(int* data = nullptr) override;
    void SetStorage(void* variable, bool owned) override;
    DWORD* GetHotKey() const { return key_; }

private:
    DWORD* key_ = nullptr;
};

// An OLE automation date with its status (0 valid, 1 invalid, 2 null).
struct GWCDateTime {
    double date = 0.0;
    int status = 0;
};

class GWCDateTimePropertyValue : public GWCPropertyValue {
public:
    GWCDateTimePropertyValue(int id, int typeId);
    ~GWCDateTimePropertyValue() override;
    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    CString GetText(int* data = nullptr) override;
    void SetStorage(void* variable, bool owned) override;
    bool IsTime() const { return typeId_ == GWCType_Time; }
    GWCDateTime* GetDateTime() const { return dateTime_; }

    // The pictures every date-time value and editor use, filled once per
    // process from the user's first time and short date formats.
    static const std::string& GetTimeFormat();
    static const std::string& GetDateFormat();
    // h, H, m, s, t written twice ("h:mm:ss tt" -> "hh:mm:ss tt").
    static std::string RewriteTimePicture(const std::string& picture);
    // A run of d, M or y becomes dd, MM, yyy ("d.M.yyyy" -> "dd.MM.yyy").
    static std::string RewriteDatePicture(const std::string& picture);

private:
    static void LoadFormats();
    GWCDateTime* dateTime_ = nullptr;
};

// A font (the caller's CFont or an owned one), shown as "face (n pts)".
// It also keeps the colour the font dialog shows and returns.
class GWCFontPropertyValue : public GWCPropertyValue {
public:
    GWCFontPropertyValue(int id, int typeId, bool showInFont);
    ~GWCFontPropertyValue() override;
    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    CString GetText(int* data = nullptr) override;
    void SetStorage(void* variable, bool owned) override;

    CFont* GetFont() const { return font_; }
    CFont* GetDrawFont() const { return drawFont_; }
    void SetDrawFont(CFont* font);
    bool ShowsInFont() const { return showInFont_; }
    COLORREF GetColor() const { return color_; }
    void SetColor(COLORREF color) { color_ = color; }

    // "face (n pts)" with lfHeight turned into points at `pixelsPerInch`.
    static CString TextOf(const LOGFONTA& font, int pixelsPerInch);

private:
    CString TextAt(int pixelsPerInch) const;
    CFont* font_ = nullptr;
    CFont* drawFont_ = nullptr;
    bool showInFont_;
    COLORREF color_ = 0;
};

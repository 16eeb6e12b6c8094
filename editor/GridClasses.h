#pragma once
// The editor's own pieces for its two property panels: the web-colour value
// and its factory, the swatch and icon looks, the icon drop-down list, the
// green painter, and the ordered icon sets read from the program folder.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "propertygrid/ListBox.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/Factories.h"
#include "propertygrid/PropertyValue.h"

// The editor's colour type id, set when its factory is registered (-1 before).
extern int GWCType_WebColor;

// The order of icon file names: a digit run after the common prefix compares
// as a number, so "CUST2.GIF" < "CUST10.GIF". It is not transitive; only the
// results on names of one folder matter.
bool NaturalLess(const std::string& a, const std::string& b);

// A decoded image kept as a premultiplied cairo surface; a file that does not
// decode gives an image of size 0 that draws nothing.
class IconImage {
public:
    // The file is read and decoded when the image is first measured or drawn.
    explicit IconImage(const std::string& path);
    ~IconImage();
    IconImage(const IconImage&) = delete;
    IconImage& operator=(const IconImage&) = delete;

    int GetWidth() const { return Decode().width_; }
    int GetHeight() const { return Decode().height_; }
    // At its natural size, top-left corner at (x, y).
    void Draw(HDC dc, int x, int y) const;

private:
    const IconImage& Decode() const;

    std::string path_;
    mutable bool decoded_ = false;
    mutable cairo_surface_t* surface_ = nullptr;
    mutable int width_ = 0;
    mutable int height_ = 0;
};

// The image files of one folder that match file masks, in NaturalLess order.
class IconCollection {
public:
    struct Less {
        bool operator()(const std::string& a, const std::string& b) const { return NaturalLess(a, b); }
    };
    using Map = std::map<std::string, std::shared_ptr<IconImage>, Less>;

    IconCollection();
    ~IconCollection();

    // "<folder>/<pattern>"; the pattern matches file names ignoring case.
    void Load(const std::string& mask);
    // The sizes stay as they were.
    void Clear();
    // Null when empty, or at the end.
    const char* First();
    const char* Next();
    IconImage* Find(const std::string& path) const;
    int GetMaxHeight() const { return Sizes().maxHeight_; }
    int GetMaxWidth() const { return Sizes().maxWidth_; }
    int GetMinHeight() const { return Sizes().minHeight_; }
    int GetMinWidth() const { return Sizes().minWidth_; }
    size_t GetCount() const { return images_.size(); }

private:
    // The sizes with those of every image loaded so far (decoded when first asked for).
    const IconCollection& Sizes() const;

    Map images_;
    Map::const_iterator cursor_;
    // Loaded images whose sizes are not in the sizes yet; held even once cleared or replaced.
    mutable std::vector<std::shared_ptr<const IconImage>> unmeasured_;
    mutable int minWidth_ = 2147483647;
    mutable int minHeight_ = 2147483647;
    mutable int maxWidth_ = 0;
    mutable int maxHeight_ = 0;
};

// Makes the editor's colour values; one instance at a time for the process.
class GWCColorPropertiesFactory : public GWCPropertiesFactoryBase {
public:
    static GWCColorPropertiesFactory* GetInstance();
    ~GWCColorPropertiesFactory() override;
    int RegisterTypes(unsigned first) override;
    GWCPropertyValue* Create(int id, int typeId, void* bound) override;

private:
    GWCColorPropertiesFactory() = default;
    static GWCColorPropertiesFactory* instance_;
};

// A web colour: "#RRGGBB", "RRGGBB" or a colour name; remembers whether it was
// given by name, and is empty when its text was no colour.
class GWCColorPropertyValue : public GWCPropertyValue {
public:
    using GWCPropertyValue::GWCPropertyValue;
    ~GWCColorPropertyValue() override;

    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    CString GetText(int* data = nullptr) override;
    void SetText(const CString& text) override;
    CRect CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra = nullptr) override;
    void SetStorage(void* variable, bool owned) override;
    virtual bool IsNamed() const { return named_; }

    bool IsEmpty() const { return empty_; }
    COLORREF GetColor() const { return color_ ? *color_ : 0xFFFFFF; }
    void SetColor(COLORREF color);

private:
    COLORREF* color_ = nullptr;
    bool named_ = false;
    bool empty_ = true;
};

// A colour swatch one and a half times as wide as high, then the colour's text.
class GWCPropertyWebColorLook : public GWCPropertyLook {
public:
    CString GetText() override;
    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    CRect CalcTextRect(CDC* dc, CFont* font, const CRect* rect, void* extra) override;
    CString ParseText(const CString& text) override { return text; }

    // The swatch within a value rectangle.
    static CRect SwatchRect(const CRect& rect);
};

// Shows the image file the value names instead of its path.
class GWCPropertyCustomIconLook : public GWCPropertyLook {
public:
    ~GWCPropertyCustomIconLook() override;
    void Draw(CDC* dc, CRect rect, GWCDeepIterator* row, bool draw) override;
    const IconImage* GetImage() const { return image_; }

private:
    std::string shown_;
    IconImage* image_ = nullptr;
};

// The drop-down list of an icon row: each entry drawn as its image, entries
// that are no image (the empty entry, "Browse...") as text; 128 pixels wide and
// five icons high, below its editor or above it when the work area ends.
class GWCIconListBox : public GWCListBox {
public:
    static constexpr int kWidth = 128;
    static constexpr int kVisibleRows = 5;

    explicit GWCIconListBox(IconCollection* icons) : icons_(icons) {}
    ~GWCIconListBox() override { DestroyWindow(); }

    int ItemHeight() const { return icons_->GetMaxHeight() + 8; }
    int ListHeight() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

protected:
    void OnWindowPosChanging(WINDOWPOS* pos);
    DECLARE_MESSAGE_MAP()

private:
    IconCollection* icons_;
};

// Plain solid fills in the editor's green tones.
class GWCExtendedDrawManager : public GWCCustomDrawManager {
public:
    enum Slot {
        Background = 0, Margin, DescriptionBackground, Splitter, Category, CategorySelected, SubCategory,
        SubCategorySelected, Name, NameSelected, SlotCount
    };
    // The colours both panels use.
    static GWCExtendedDrawManager* CreateForPanels();

    void SetColor(Slot slot, COLORREF color) { colors_[slot] = color; }
    COLORREF GetColor(Slot slot) const { return colors_[slot]; }

    void FillBackground(CDC* dc, const CRect* rect) override;
    void FillMargin(CDC* dc, const CRect* rect) override;
    void FillDescriptionBackground(CDC* dc, const CRect* rect) override;
    void DrawSplitter(CDC* dc, CRect rect) override;
    void FillCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) override;
    void FillSubCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) override;
    void FillNameBackground(CDC* dc, const CRect* rect, GWCDeepIterator* row) override;

private:
    static void Fill(CDC* dc, const CRect& rect, COLORREF color);
    static bool Selected(GWCDeepIterator* row);

    COLORREF colors_[SlotCount] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                   0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
};

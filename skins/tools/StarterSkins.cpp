#include "skins/tools/StarterSkins.h"

#include <fstream>
#include <stdexcept>

#include "document/Document.h"
#include "document/MenuSettingsKeys.h"
#include "skins/SchemeGallery.h"

using namespace MenuKey;

namespace StarterSkins {
namespace {

// Fonts and colours of one menu level: the top-level bar or the pop-ups.
struct Level {
    const char* fontFace;  // families, first choice first, joined by ", "
    int fontStyle;         // 1 bold, 2 italic
    const char* fontSize;
    const char* text;
    const char* hoverText;
    const char* hoverBackground;
    const char* background;
};

struct Look {
    const char* fileName;
    int orientation;  // 0 horizontal, 1 vertical
    Level top;
    Level popup;
    const char* borderColour;
    int topBorder;    // pixels
    int popupBorder;  // pixels
    int popupWidth;
    int itemPadding;
    int barPadding;   // above and below the top-level texts
    int itemSpacing;  // between top-level items
    int arrowStyle;   // 0 small black, 7 small green, 13 small blue
    int alignment;    // top-level text: 0 centre, 1 right, 2 left
    const char* shadowColour;  // empty: no shadow
    const char* bitmapName;    // the bitmap skin's name; empty for a text skin
};

void AddLevel(const Level& level, int block, int faceKey, int styleKey, Skin& skin) {
    skin.texts.push_back({faceKey, level.fontFace});
    skin.ints.push_back({styleKey, level.fontStyle});
    skin.texts.push_back({FontSizeKey(block), level.fontSize});
    skin.texts.push_back({ColourKey(block, kTextColour), level.text});
    skin.texts.push_back({ColourKey(block, kHighlightTextColour), level.hoverText});
    skin.texts.push_back({ColourKey(block, kHighlightBackground), level.hoverBackground});
    skin.texts.push_back({BackgroundKey(block), level.background});
}

std::string Number(int value) { return std::to_string(value); }

// The glass bitmap set in one orientation. The bar images repeat across the
// bar: along it for a horizontal bar, down it for a vertical one.
std::vector<QbbValue> GlassQbb(bool vertical) {
    const std::string bar = vertical ? "glass_v_" : "glass_h_";
    const int width = vertical ? 150 : 0;  // 0: each item as wide as its text
    const int height = vertical ? 24 : 28;
    const int capWidth = vertical ? 150 : 6;
    const int separatorWidth = vertical ? 150 : 2;
    return {
        {kImageSection, "TopLevelOpen", bar + "open.gif"},
        {kImageSection, "TopLevelItem", bar + "item.gif"},
        {kImageSection, "TopLevelSeparator", bar + "sep.gif"},
        {kImageSection, "TopLevelClose", bar + "close.gif"},
        {kImageSection, "PopupOpen", "glass_pop_open.gif"},
        {kImageSection, "PopupItem", "glass_pop_item.gif"},
        {kImageSection, "PopupClose", "glass_pop_close.gif"},
        {kImageSection, "TopLevelOpenHover", bar + "open_over.gif"},
        {kImageSection, "TopLevelCloseHover", bar + "close_over.gif"},
        {kImageSection, "TopLevelItemHover", bar + "item_over.gif"},
        {kImageSection, "TopLevelSeparatorLeftHover", bar + "sepl_over.gif"},
        {kImageSection, "TopLevelSeparatorRightHover", bar + "sepr_over.gif"},
        {kValueSection, "Orientation", vertical ? "Vertical" : "Horizontal"},
        {kValueSection, "HoverType", "Advanced"},
        {kValueSection, "PopupBitmaps", "True"},
        {kValueSection, "TopLevelMenuTransparency", "True"},
        {kValueSection, "TopLevelMenuTrueColor", "True"},
        {kValueSection, "TopLevelVAlign", "Middle"},
        {kValueSection, "TopLevelItemWidth", Number(width)},
        {kValueSection, "TopLevelItemHeight", Number(height)},
        {kValueSection, "PopupItemWidth", "160"},
        {kValueSection, "TopLevelOpenWidth", Number(capWidth)},
        {kValueSection, "TopLevelCloseWidth", Number(capWidth)},
        {kValueSection, "TopLevelSepWidth", Number(separatorWidth)},
        {kValueSection, "TopLevelMinHorizontalMargin", "12"},
        {kValueSection, "TopLevelMinHorizontalMarginLeft", "12"},
        {kValueSection, "TopLevelMinHorizontalMarginRight", "12"},
        {kValueSection, "PopupOpenHeight", "5"},
        {kValueSection, "PopupLeftPadding", "10"},
        {kValueSection, "PopupRightPadding", "4"},
    };
}

Skin MakeSkin(const Look& look) {
    Skin skin;
    skin.fileName = look.fileName;
    AddLevel(look.top, kTopLevelBlock, kTopLevelFontFace, kTopLevelFontStyle, skin);
    AddLevel(look.popup, kPopupBlock, kPopupFontFace, kPopupFontStyle, skin);
    const bool bitmap = *look.bitmapName != '\0';
    skin.ints.insert(skin.ints.end(), {
        {kOrientation, look.orientation},
        {kTopLevelBorderSize, look.topBorder},
        {kPopupBorderSize, look.popupBorder},
        {kPopupWidth, look.popupWidth},
        {kPopupPadding, look.itemPadding},
        {kVerticalPadding, look.barPadding},
        {kItemSpace, look.itemSpacing},
        {kTopLevelArrows, 1},  // arrows on items that open pop-ups
        {kArrowStyle, look.arrowStyle},
        {kTopLevelAlignment, look.alignment},
        {kShadow, *look.shadowColour != '\0' ? 1 : 0},
        {kShadowSize, 3},
        {kGenerationMethod, 0},  // the bar is written as HTML, also over bitmap backgrounds
        {kBitmapSchemeFlag, bitmap ? 1 : 0},
        {kPopupBitmapBackground, bitmap ? 1 : 0},
    });
    skin.texts.insert(skin.texts.end(), {
        {kTopLevelBorderColour, look.borderColour},
        {kPopupBorderColour, look.borderColour},
        {kShadowColour, *look.shadowColour != '\0' ? look.shadowColour : "black"},
        {kSkinName, look.bitmapName},
    });
    if (bitmap) skin.qbb = GlassQbb(look.orientation == 1);
    return skin;
}

// The glass pair shares one look. Over the bar and pop-up images only the
// text colour changes under the pointer, so it stays dark.
const Level kGlassTop = {"Tahoma, Verdana, Arial", 1, "12px", "#1B3A57", "#0A4F96", "#CFE3F5", "#E6EEF6"};
const Level kGlassPopup = {"Tahoma, Verdana, Arial", 0, "12px", "#1B3A57", "#0A4F96", "#CFE3F5", "#F3F7FB"};

// Colours are chosen for readable text: dark on light everywhere, white only
// on the strong hover colours.
const Look kLooks[] = {
    {"default.qbs", 0,
     {"Verdana, Arial, Helvetica", 0, "12px", "#333333", "#003063", "#E4ECF5", "#F5F5F5"},
     {"Verdana, Arial, Helvetica", 0, "11px", "#333333", "#FFFFFF", "#3C78B4", "#FFFFFF"},
     "#B4B4B4", 1, 1, 150, 4, 4, 16, 0, 0, "", ""},
    {"ocean.qbs", 0,
     {"Trebuchet MS, Arial, Helvetica", 1, "12px", "#0B3D5C", "#FFFFFF", "#1C6EA4", "#DCEFFA"},
     {"Trebuchet MS, Arial, Helvetica", 0, "12px", "#0B3D5C", "#FFFFFF", "#1C6EA4", "#F4FAFE"},
     "#5B9BC8", 1, 1, 160, 5, 6, 18, 13, 0, "#9DB8CC", ""},
    {"forest.qbs", 0,
     {"Georgia, Times New Roman, serif", 1, "13px", "#2D4A1E", "#FFFFFF", "#4E7A2E", "#E8F0DC"},
     {"Georgia, Times New Roman, serif", 0, "12px", "#2D4A1E", "#FFFFFF", "#4E7A2E", "#FAFCF5"},
     "#7A9A5A", 1, 1, 170, 5, 5, 18, 7, 0, "", ""},
    {"hor_glass.qbs", 0, kGlassTop, kGlassPopup,
     "#7E98B4", 0, 1, 160, 4, 4, 14, 0, 0, "#A9BCD0", "hor_glass"},
    {"ver_glass.qbs", 1, kGlassTop, kGlassPopup,
     "#7E98B4", 0, 1, 160, 4, 4, 0, 0, 2, "#A9BCD0", "ver_glass"},
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

const std::vector<Skin>& All() {
    static const std::vector<Skin> skins = [] {
        std::vector<Skin> out;
        for (const Look& look : kLooks) out.push_back(MakeSkin(look));
        return out;
    }();
    return skins;
}

std::string QbbFileName(const Skin& skin) {
    if (skin.qbb.empty()) return std::string();
    // The readers find the file by the skin name the scheme file carries.
    for (const TextSetting& setting : skin.texts)
        if (setting.key == kSkinName) return std::string(setting.value) + ".qbb";
    return std::string();
}

std::string QbbText(const Skin& skin) {
    std::string text;
    const char* section = nullptr;
    for (const QbbValue& value : skin.qbb) {
        if (section == nullptr || std::string(section) != value.section) {
            if (section != nullptr) text += "\r\n";
            section = value.section;
            text += std::string("[") + section + "]\r\n";
        }
        text += std::string(value.key) + "=" + value.value + "\r\n";
    }
    return text;
}

void WriteAll(const std::string& folder) {
    std::vector<std::string> stems;
    for (const Skin& skin : All()) {
        // A new document's settings with the skin's values, exported the way
        // the editor exports a scheme.
        Menu::Document document;
        document.New();
        CMenuSettings& g = document.GetProject().menuSettings;
        for (const IntSetting& setting : skin.ints) g.Int(setting.key) = setting.value;
        for (const TextSetting& setting : skin.texts) g.Text(setting.key) = setting.value;
        const std::string path = folder + "/" + skin.fileName;
        if (!document.ExportScheme(path)) throw std::runtime_error("cannot write " + path);

        const std::string qbb = QbbFileName(skin);
        if (!qbb.empty()) WriteText(folder + "/" + qbb, QbbText(skin));
        const std::string name = skin.fileName;
        stems.push_back(name.substr(0, name.rfind('.')));
    }
    SchemeGallery(folder, folder, kGalleryFile).WriteIndex(stems);
}

}  // namespace StarterSkins

/*
 * Combines menu settings with strings from the skin file into answers the writers share, keeping
 * no state between calls. The test for bitmap top-level items checks the settings first, and reads
 * the skin's hover type only when they allow bitmaps.
 */
#include "generator/DerivedSettings.h"

#include "document/MenuSettings.h"
#include "document/MenuSettingsKeys.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"

using namespace MenuKey;

bool HasMenuSounds(const CMenuSettings& settings) {
    for (int key : {3108, 3112, 3116})
        if (!settings.Text(key).IsEmpty()) return true;
    return false;
}

bool HasBitmapPopups(const CMenuSettings& s, const SkinFile& skin) {
    if (s.Int(kPopupBitmapBackground) == 0) return false;
    CString popupItem;
    skin.ReadString("BitmapPaths", "PopupItem", popupItem);
    return !popupItem.IsEmpty();
}

int GetBitmapTopLevelMode(const CMenuSettings& s, const SkinFile& skin) {
    CString hover;
    skin.ReadString("BitmapSchemeFileSettings", "HoverType", hover);
    int hoverType = 0;
    if (hover.CompareNoCase("Simple") == 0)
        hoverType = 1;
    else if (hover.CompareNoCase("Advanced") == 0)
        hoverType = 2;
    int method = s.Int(kGenerationMethod);
    // Under method 1 a missing or unrecognised HoverType still gives simple hover, while
    // "Advanced" stays 2.
    if (method == 1 && hoverType == 0) return 1;
    if (method == 2) return 0;
    return hoverType;
}

bool HasBitmapTopLevelItems(const CMenuSettings& s, const SkinFile& skin) {
    return s.BitmapSchemeFlag() != 0 && !s.SkinName().IsEmpty() && s.Int(kGenerationMethod) != 0 &&
           GetBitmapTopLevelMode(s, skin) != 0;
}

bool GetTopLevelBorder(const CMenuSettings& s, int& width, CString& colour) {
    // Any size but -1 is final: 0 means no border even when pop-ups have one, and
    // kNoTopLevelBorder is not consulted. With -1 the pop-up border is used.
    if (s.Int(kTopLevelBorderSize) != -1) {
        width = s.Int(kTopLevelBorderSize);
        colour = s.Text(kTopLevelBorderColour);
        return width > 0;
    }
    width = s.Int(kPopupBorderSize);
    colour = s.Text(kPopupBorderColour);
    bool namedBitmapSkin = s.BitmapSchemeFlag() != 0 && !s.SkinName().IsEmpty();
    return width > 0 && s.Int(kNoTopLevelBorder) == 0 && !namedBitmapSkin;
}

CString GetExtraColor(const CMenuSettings& s, int number, bool highlight) {
    StrList colours;
    SplitStringList(colours, highlight ? s.Text(kExtraHighlightColours) : s.Text(kExtraBackgroundColours));
    if (colours.IsEmpty()) return CString();
    // Numbers past the end wrap round: with three colours, 4 gives index 1. The empty-list return
    // above prevents a division by zero.
    int position = number % static_cast<int>(colours.GetCount());
    if (position < 0) return CString();
    POSITION pos = colours.FindIndex(position);
    return colours.GetAt(pos);
}

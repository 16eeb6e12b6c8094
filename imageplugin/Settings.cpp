/*
 * Brings a settings copy into a state the layout and drawing code can rely on, and answers per
 * item which text and font to use. ValidateSettings runs in a fixed order: clamping comes first
 * because the padding rules compare alignment values and add paddings, then a usable font is
 * settled, and last the margin for a centred arrow is widened. The text field helpers bound every
 * read and write to the field size.
 */
#include "imageplugin/Settings.h"

#include "imageplugin/ColorTools.h"
#include "imageplugin/Layout.h"
#include "imageplugin/TextEncoding.h"

#include <algorithm>

#include <cstring>

namespace glintwork {
namespace {

constexpr size_t kMaxTextUnits = 1024;  // UTF-16 units with the terminator
// The loop needs this limit for the case that even Arial is not installed, as each try would then
// ask for Arial again.
constexpr int kMaxFontTries = 11;

// Most values out of range fall back to a default, not to the nearest limit: a scale factor of 0
// or 3 becomes 2. A font size of 0 passes here and is refused by SettleSettingsFont.
void ClampFields(PlugInSettings& s) {
    if (s.scaleFactor < 1 || s.scaleFactor > 2) s.scaleFactor = 2;
    if (s.fontSize < 0) s.fontSize = 12;
    for (int32_t* padding : {&s.topPadding, &s.bottomPadding, &s.leftPadding, &s.rightPadding})
        if (*padding < 0) *padding = 0;
    if (s.verticalAlignment < 0 || s.verticalAlignment > 2) s.verticalAlignment = 1;
    if (s.textAlignment < 0 || s.textAlignment > 2) s.textAlignment = 1;
    if (FieldText(s.fontFamily).empty()) SetFieldText(s.fontFamily, "Arial");
    if (s.imageSpacing < 0) s.imageSpacing = 0;
    if (s.fixedItemHeight <= 0) s.fixedItemHeight = 20;
    if (s.reserved < 0) s.reserved = 2;
    if (s.layoutMode < 0 || s.layoutMode > 2) s.layoutMode = 0;
}

// A sum in 64 bits; false when it lies beyond any bar that can be drawn, as
// the layout refuses such sizes.
bool AddWithinBar(int32_t& target, long long a, long long b) {
    // Two paddings of 2,000,000,000 would overflow 32 bits, so the sum is checked before it is
    // narrowed. On failure the target keeps its value.
    const long long sum = a + b;
    if (sum < -kMaxBarSide || sum > kMaxBarSide) return false;
    target = static_cast<int32_t>(sum);
    return true;
}

bool AdjustPaddings(PlugInSettings& s) {
    if (s.horizontal) {
        if (s.verticalAlignment == 1) s.topPadding = s.bottomPadding = 0;
        // Text aligned to a side sits flush with it, and the padding moves to the other side so
        // that the width stays the same: left 6 and right 4 become 0 and 10.
        if (s.textAlignment == 0) {
            if (!AddWithinBar(s.rightPadding, s.rightPadding, s.leftPadding)) return false;
            s.leftPadding = 0;
        } else if (s.textAlignment == 2) {
            if (!AddWithinBar(s.leftPadding, s.leftPadding, s.rightPadding)) return false;
            s.rightPadding = 0;
        }
    } else if (s.fixedItemHeightOn) {
        s.topPadding = s.bottomPadding = 0;
    }
    return true;
}

// Falls back to "Arial" for a family that is not installed and walks the four
// styles for one that the family has; the working choice stays in the copy.
bool SettleSettingsFont(PlugInSettings& s, FontProbe& fonts) {
    static const bool kStyles[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    int nextStyle = 0;
    for (int tries = 1; tries <= kMaxFontTries; ++tries) {
        std::string family;
        if (!CodePageToUtf8(FieldText(s.fontFamily), s.codePage, family)) return false;
        FontCheck check = fonts.Check(family, s.bold != 0, s.italic != 0);
        if (check == FontCheck::FamilyNotFound) {
            SetFieldText(s.fontFamily, "Arial");
            continue;
        }
        if (check == FontCheck::StyleNotFound) {
            // All four styles have been tried for this family, so no further change can help.
            if (nextStyle == 4) return false;
            s.bold = kStyles[nextStyle][0];
            s.italic = kStyles[nextStyle][1];
            ++nextStyle;
            continue;
        }
        // The scale factor is at least 1 after clamping, so this fails only for font size 0. The
        // product is taken in 64 bits because the size has no upper limit here.
        return static_cast<long long>(s.fontSize) * s.scaleFactor > 0;
    }
    return false;
}

}  // namespace

std::string FieldText(const TextField& field) {
    return std::string(field, strnlen(field, PLUGIN_TEXT_FIELD_SIZE - 1));
}

void SetFieldText(TextField& field, const std::string& text) {
    size_t length = std::min(text.size(), static_cast<size_t>(PLUGIN_TEXT_FIELD_SIZE - 1));
    // Clearing the whole field removes the rest of a longer old text and supplies the terminator,
    // as at most size - 1 bytes are copied.
    std::memset(field, 0, PLUGIN_TEXT_FIELD_SIZE);
    std::memcpy(field, text.data(), length);
}

// The fields are listed by hand, so a new text field has to be added here.
void TerminateTextFields(PlugInSettings& s) {
    for (char* field : {s.singleImagePath, s.fontFamily, s.beginImage, s.itemBackgroundImage,
                        s.endImage, s.separatorImage, s.arrowImage, s.outputFolder, s.baseName,
                        s.hoverBeginImage, s.hoverEndImage, s.hoverItemBackgroundImage,
                        s.hoverSeparatorRightImage, s.hoverSeparatorLeftImage})
        field[PLUGIN_TEXT_FIELD_SIZE - 1] = '\0';
}

bool ValidateSettings(PlugInSettings& s, FontProbe& fonts, ImageSource& images) {
    ClampFields(s);
    if (!AdjustPaddings(s)) return false;
    if (!SettleSettingsFont(s, fonts)) return false;
    ClampColorShifts(s.saturationShift, s.luminanceShift);
    if (!s.horizontal && s.textAlignment == 1 && s.arrowOn) {
        // Keeps centred text centred between the margins.
        const Bitmap* arrow = images.Load(FieldText(s.arrowImage));
        if (!arrow) return false;
        // An arrow 8 wide with a spacing of 4 adds 16. The margin grows on every call, so a
        // settings copy must be validated only once.
        if (!AddWithinBar(s.minLeftMargin, s.minLeftMargin, arrow->Width() + 2LL * s.imageSpacing))
            return false;
    }
    return true;
}

bool ConvertItemText(const std::string& text, int codePage, std::string& utf8) {
    // The terminator counts, so 1023 units pass and 1024 fail. A character outside the basic plane
    // takes two units.
    return CodePageToUtf8(text, codePage, utf8) && Utf16Length(utf8) + 1 <= kMaxTextUnits;
}

TextAlignment TextAlignmentOf(const PlugInSettings& s) {
    return s.textAlignment == 0 ? TextAlignment::Near
         : s.textAlignment == 2 ? TextAlignment::Far
                                : TextAlignment::Center;
}

bool ItemFont(const PlugInSettings& s, const MenuItem& item, FontRequest& font) {
    if (!CodePageToUtf8(FieldText(s.fontFamily), s.codePage, font.family)) return false;
    // Text is only made for sizes 1 to 4999; 0 makes every font request fail.
    font.pixelSize = s.fontSize >= 1 && s.fontSize <= 4999 ? s.fontSize * s.scaleFactor : 0;
    // An item's style replaces that of the settings as a whole instead of adding to it. With bold
    // settings, an item that is only underlined is drawn underlined but not bold, while an item
    // with no flags keeps the bold.
    bool ownStyle = (item.bold && !s.bold) || (item.italic && !s.italic) || item.underline;
    font.bold = ownStyle ? item.bold : s.bold != 0;
    font.italic = ownStyle ? item.italic : s.italic != 0;
    font.underline = ownStyle && item.underline;
    return true;
}

}  // namespace glintwork

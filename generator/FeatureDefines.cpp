/*
 * Turns menu settings into fragments of the generated page and script: feature defines, CSS
 * declarations, a style attribute and the attribute array of the pop-ups. Optional values are used
 * when their switch is on and their text is not empty, otherwise they are left out or replaced by
 * a default. WriteTopLevelCss and WriteMenuAttributes build script code, so they and
 * WriteFontStyle pass setting texts through EscapeJsString. The writers change no settings and
 * keep no state of their own, so none depends on an earlier call to another.
 */
#include "generator/FeatureDefines.h"

#include <cstdlib>

#include "document/MenuSettings.h"
#include "generator/DerivedSettings.h"
#include "generator/GenerationContext.h"
#include "generator/base/FileDescription.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// A text counts as set when its flag is on and it is not empty.
bool IsSet(const CMenuSettings& s, int textKey, int flagKey) {
    return s.Int(flagKey) != 0 && !s.Text(textKey).IsEmpty();
}
bool TextColourSet(const CMenuSettings& s, int i) {
    return IsSet(s, ColourKey(i, kTextColour), ColourSwitchKey(i, kTextColour));
}
bool HighlightTextSet(const CMenuSettings& s, int i) {
    return IsSet(s, ColourKey(i, kHighlightTextColour), ColourSwitchKey(i, kHighlightTextColour));
}
bool HighlightBackSet(const CMenuSettings& s, int i) {
    return IsSet(s, ColourKey(i, kHighlightBackground), ColourSwitchKey(i, kHighlightBackground));
}
bool FontSizeSet(const CMenuSettings& s, int i) { return IsSet(s, FontSizeKey(i), FontSizeSwitchKey(i)); }
bool BackgroundSet(const CMenuSettings& s, int i) {
    return IsSet(s, BackgroundKey(i), BackgroundSwitchKey(i));
}

// A bare number gets the unit CSS requires, so "12" becomes "12px"; a text IsNumber rejects, such
// as "x-small", passes unchanged.
CString FontSize(const CMenuSettings& s, int i) {
    CString size = s.Text(FontSizeKey(i));
    return IsNumber(size) ? size + "px" : size;
}

CString JoinFamilies(const StrList& families) {
    CString joined;
    for (POSITION pos = families.GetHeadPosition(); pos != nullptr;) {
        if (!joined.IsEmpty()) joined += ",";
        joined += families.GetNext(pos);
    }
    return joined;
}

// value / 100 with two decimals, independent of the locale.
CString Hundredths(int value) {
    CString text;
    long magnitude = std::labs(static_cast<long>(value));
    // The sign is printed separately because integer division would lose it for small values: -5
    // has the whole part 0 and must give "-0.05". 85 gives "0.85".
    text.Format("%s%ld.%02ld", value < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

}  // namespace

CString EscapeJsString(const CString& text) {
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '<' && i + 1 < text.GetLength() && text[i + 1] == '/') {
            // Only the "<" is consumed here; the next round appends the "/" after the added
            // backslash. JavaScript reads the pair as a plain "</", while an HTML parser no longer
            // sees the start of an end tag that could close the script element.
            escaped += "<\\";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

CString EscapeJsLiteral(const CString& text) {
    CString escaped = EscapeJsString(text);
    // Must follow EscapeJsString: done first, the backslash added here would itself be doubled and
    // the quote would end the string.
    escaped.Replace("'", "\\'");
    return escaped;
}

void WriteMenuDefines(int optimize, bool bitmapPopups, const CMenuSettings& s,
                      const GenerationContext& context, CString& defines) {
    defines.Empty();
    if (optimize == 0) {
        defines = "#alldef\n";
        return;
    }
    auto add = [&](bool condition, const char* name) {
        if (condition) defines += CString("#define ") + name + "\n";
    };
    int dynamicMode = s.Int(kDynamicMode);
    int method = s.Int(kGenerationMethod);
    add(s.Int(kPopupOpacity) != 100, "MENU_TRANSPARENCY_EFFECT");
    add(s.Int(kScrollOutTime) > 0, "MENU_SCROLL_EFFECT");
    add(s.Int(kFadingTime) > 0, "MENU_DELAY_EFFECT");
    add(s.Int(kScrollBar) != 0, "MENU_SCROLL");
    add(s.Int(kShadow) != 0 || s.Int(kGlow) != 0, "MENU_FILTERS");
    // One name of the pair is written in either case, so the script can test for the positive or
    // the negative form. The orientation and the bitmap top-level items work the same way.
    add(true, bitmapPopups ? "MENU_BITMAP_POPUPS" : "MENU_NO_BITMAP_POPUPS");
    add(s.Int(kReverseExpand) != 0, "MENU_ENABLE_REVERSED_POPUPS");
    add(true, s.Int(kOrientation) != 0 ? "MENU_VERTICAL" : "MENU_HORIZONTAL");
    add(s.Int(kFrames) != 0 && s.Int(kSameFrame) == 0, "MENU_SEPARATE_FRAME");
    // Dynamic mode covers the pop-ups unconditionally, but the top level drops out when both the
    // generation method and the bitmap scheme flag are nonzero. With mode 1, method 1 and flag 1,
    // only MENU_POPUP_DYNAMIC_CREATION is written.
    add(dynamicMode != 0 && !(method != 0 && s.BitmapSchemeFlag() != 0),
        "MENU_TOP_DYNAMIC_CREATION");
    add(s.Int(kSyncMode) != 0, "MENU_SYNCHRONIZATION");
    add(dynamicMode != 0, "MENU_POPUP_DYNAMIC_CREATION");
    add(s.Int(kPopupUnderline) != 0, "MENU_POPUP_UNDERLINE_ITEMS");
    add(!s.Text(kExtraBackgroundColours).IsEmpty() || !s.Text(kExtraHighlightColours).IsEmpty(), "MENU_MULTIPLE_BACKGROUNDS");
    add(s.Int(kBoldSelected) != 0, "MENU_BOLD_ON_HOVER");
    // The reference points into the context's cache and holds only until Skin is called under
    // another skin name.
    const SkinFile& skin = context.Skin(s);
    if (HasBitmapTopLevelItems(s, skin)) {
        add(true, "MENU_BITMAP_TOP_LEVEL_ITEMS");
        add(GetBitmapTopLevelMode(s, skin) == 2, "MENU_EX_BITMAP_TOP_LEVEL_ITEMS");
    } else {
        add(true, "MENU_NO_BITMAP_TOP_LEVEL_ITEMS");
    }
    add(s.Int(kKeepVisible) != 0, "MENU_KEEP_VISIBLE");
    add(s.Int(kForceKeepVisible) != 0, "FIX_IE_SELECT_BUG");
    // An icon column without width has no room for icons, so an entry with an icon is not enough.
    add(context.leftIcons != 0 && s.Int(kIconColumnWidth) > 0, "SHOW_ICONS");
    add(HasMenuSounds(s), "PLAY_SOUNDS");
}

void WriteBarStyleAttribute(const CMenuSettings& s, std::ostream& out, const char* extra) {
    int width = 0;
    CString colour;
    // GetTopLevelBorder runs only for a nonzero menu kind; width and colour are meaningful only
    // when border is true.
    bool border = s.Int(kMenuKind) != 0 && GetTopLevelBorder(s, width, colour);
    int opacity = s.Int(kTopLevelOpacity);
    // A non-null but empty extra text still yields an attribute, an empty one if nothing else is
    // set.
    if (opacity == 100 && !border && extra == nullptr) return;
    out << "style=\"";
    if (opacity != 100) {
        CString fraction = Hundredths(opacity);
        // The standard property as well: current browsers ignore the other two.
        out << "Filter:Alpha(Opacity=" << opacity << ");-moz-opacity:" << fraction
            << ";opacity:" << fraction;
    }
    if (border) {
        // The leading semicolon ends a preceding opacity declaration. Without one it leaves an
        // empty declaration, which CSS permits.
        out << ";border-style:solid;border-color:" << colour << ";border-width:" << width << "px";
        // With separators the bottom edge is one pixel thinner: width 3 gives 2, width 1 gives 0.
        // Width 0 is skipped, since CSS allows no negative border width.
        if (s.Int(kTopLevelSeparators) != 0 && width - 1 >= 0)
            out << ";border-bottom-width:" << width - 1 << "px";
    }
    // Neither part above ends with a semicolon, so an extra text that can follow one of them must
    // begin with its own.
    if (extra != nullptr) out << extra;
    out << "\"";
}

void WriteFontStyle(const CMenuSettings& s, std::ostream& out, bool variant, int level,
                    bool colourOnly, bool explicitNormal) {
    if (level > s.Int(kAppearanceDepth)) level = s.Int(kAppearanceDepth);
    if (level > 9) level = 9;
    // Each level has two blocks, the variant at the even index and the normal one at the odd.
    // Level 3 gives 6 or 7; level 12 with depth 20 is first limited to 9 and gives 18 or 19.
    int i = 2 * level + (variant ? 0 : 1);
    if (TextColourSet(s, i)) out << "color:" << EscapeJsString(s.Text(ColourKey(i, kTextColour))) << "; ";
    if (colourOnly) return;
    // Without explicitNormal, an unset bold or italic writes nothing and the element keeps what it
    // inherits; with it, an inherited style is cancelled.
    if (s.Int(BoldKey(i)) != 0)
        out << "font-weight:bold; ";
    else if (explicitNormal)
        out << "font-weight:normal; ";
    if (s.Int(ItalicKey(i)) != 0)
        out << "font-style:italic; ";
    else if (explicitNormal)
        out << "font-style:normal; ";
    const StrList& families = s.List(FontFamiliesKey(i));
    if (s.Int(FontFamilySwitchKey(i)) != 0 && !families.IsEmpty())
        out << "font-family:" << EscapeJsString(JoinFamilies(families)) << "; ";
    if (FontSizeSet(s, i)) out << "font-size:" << EscapeJsString(FontSize(s, i)) << "; ";
}

void WriteTopLevelCss(std::ostream& out, const CMenuSettings& s, bool bitmapBackground,
                      bool bitmapSkin) {
    CString n;
    n.Format("m%d", s.Int(kObjectNumber));
    // The block is one double-quoted script string, so line ends are written as a backslash and an
    // n; a real line break would end the string with a syntax error.
    out << "document.write(\"<style type='text/css'>\\n";
    out << "." << n << "CL0,." << n << "CL0:link{";
    // Value 2 underlines permanently. Value 1 starts without a line and gets it from the hover
    // rule below; other values give none.
    out << (s.Int(kTopLevelUnderline) == 2 ? "text-decoration:underline;" : "text-decoration:none;");
    if (!(bitmapBackground && s.Int(kGenerationMethod) != 0)) out << "width:100%;";
    WriteFontStyle(s, out, false, 0, true, false);
    out << "}\\n";
    CString visited = IsSet(s, 1612, 1616) ? s.Text(kVisitedLinkColour) : s.Text(kTopLevelTextColour);
    out << "." << n << "CL0:visited{" << "color:" << EscapeJsString(visited) << "}\\n";
    // Must come after the link rule: both selectors have the same specificity, so the later one
    // decides the decoration.
    if (s.Int(kTopLevelUnderline) == 1) out << "." << n << "CL0:hover{" << "text-decoration:underline}\\n";

    int space = s.Int(kItemSpace);
    // For a space of 20, centre gives 10 and 10, alignment 2 gives 5 and 15, and alignment 1 gives
    // 15 and 5. An odd space loses a pixel when centred: 21 gives 10 and 10.
    int left = space / 2, right = space / 2;  // centre, and any value outside 0 to 2
    if (s.Int(kTopLevelAlignment) == 2) {
        left = 5;
        right = space - 5;
    } else if (s.Int(kTopLevelAlignment) == 1) {
        left = space - 5;
        right = 5;
    }
    out << "." << n << "mit{" << "padding-left:" << left << "px;padding-right:" << right << "px;";
    WriteFontStyle(s, out, false, 0, false, false);
    if (s.Int(kOrientation) == 1 && bitmapSkin) {
        int padding = s.Int(kVerticalPadding) / 2;
        out << "padding-top:" << padding << "px;padding-bottom:" << padding << "px";
    }
    out << "}\\n";
    // The end tag is joined from pieces when the script runs, so the page source never holds it
    // whole inside the script.
    out << "\"+\"</\"+\"style>\");\n";
}

void WriteMenuAttributes(const CMenuSettings& s, std::ostream& out, const CString& menuName) {
    // The pop-ups take the block of level 1, index 3. An appearance depth of 0 leaves only level
    // 0, index 1.
    int level = s.Int(kAppearanceDepth) < 1 ? s.Int(kAppearanceDepth) : 1;
    int i = 2 * level + 1;
    auto quoted = [&](const CString& value) { out << '"' << EscapeJsString(value) << '"'; };
    CString background = BackgroundSet(s, i) ? s.Text(BackgroundKey(i))
                                             : CString(s.BitmapSchemeFlag() == 0 ? "white" : "");
    const StrList& families = s.List(FontFamiliesKey(i));
    // The entries are positional: an unset value is written as a default or an empty string,
    // because dropping it would shift those after it.
    out << menuName << ".attr = new Array (";
    quoted(FontSizeSet(s, i) ? FontSize(s, i) : CString("x-small"));
    out << "," << (s.Int(BoldKey(i)) != 0 ? "true" : "false");
    out << "," << (s.Int(ItalicKey(i)) != 0 ? "true" : "false");
    out << ",";
    quoted(TextColourSet(s, i) ? s.Text(ColourKey(i, kTextColour)) : CString("black"));
    out << ",";
    quoted(background);
    out << ",";
    quoted(HighlightTextSet(s, i) ? s.Text(ColourKey(i, kHighlightTextColour)) : CString("blue"));
    out << ",";
    quoted(s.Int(FontFamilySwitchKey(i)) != 0 && !families.IsEmpty() ? JoinFamilies(families)
                                                               : CString("Arial"));
    out << ",";
    // Without a highlight colour of its own the entry repeats the background resolved above,
    // including its "white" or empty fallback.
    quoted(HighlightBackSet(s, i) ? s.Text(ColourKey(i, kHighlightBackground)) : background);
    out << ",";
    quoted(s.Text(kTopLevelTextColour));
    out << ",";
    quoted(s.Text(kTopLevelBackground));
    out << ");\n\n";
}

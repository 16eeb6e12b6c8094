/*
 * Writes the start of a menu's configuration script as a series of JavaScript assignments to one
 * menu object. WriteMenuConfiguration emits them in a fixed order, turning settings into the
 * numbers, booleans and strings the script expects, and leaves the path and shadow lines to
 * helpers. Setting texts pass through EscapeJsLiteral before they go between quotes, while the
 * level offset is reduced to a number by LeadingInteger. Order matters where a property is
 * assigned twice, since the later line wins when the script runs.
 */
#include "generator/MenuConfiguration.h"

#include <cctype>

#include "document/MenuSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/OutputFolders.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

const char kVersion[] = "4.0.3";

// Gives the JavaScript literal; a bool sent straight to the stream would by default print as 1 or
// 0.
const char* Bool(bool value) { return value ? "true" : "false"; }

// The items of an extra colour list as "\"a\",\"b\""; empty when there is none.
CString QuotedItems(const CString& list) {
    // Two items a and b give "a","b". The quotes make the joined text non-empty after the first
    // item, even if that item is empty, so the comma test holds for each later one.
    StrList items;
    SplitStringList(items, list);
    CString joined;
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
        if (!joined.IsEmpty()) joined += ",";
        joined += "\"" + EscapeJsLiteral(items.GetNext(pos)) + "\"";
    }
    return joined;
}

// Writes how the script finds its folder. Without path tracking that is a fixed folder in v21.
// With it, the browser works the folder out from the src of the element whose id is TrackPath_
// followed by the menu name, so the page needs an element with that id.
void WritePathLines(std::ostream& out, const CMenuSettings& s, const GenerationContext& context,
                    const CString& m) {
    if (s.Int(kTrackPath) == 0) {
        out << m << ".v21=\"" << EscapeJsLiteral(GetImageHtmlFolder(context, s)) << "\";\n";
        return;
    }
    // Cuts the last component off pth, or gives "." when no separator is left. It relies on pths
    // having been computed from the current pth.
    const char* const up = "pth = (pths==-1)?'.':pth.substring(0,pths);\n";
    out << "var pth = document.getElementById('TrackPath_" << m << "').src;\n"
        << "if (pth.lastIndexOf(\"\\\\\")>pth.lastIndexOf(\"/\")) {sepCh = \"\\\\\";} else {sepCh = \"/\";}\n"
        << "var pths = pth.lastIndexOf(sepCh);\n"
        << up << m << ".v21=pth;\n";
    const CString& root = s.Text(kScriptPathRoot);
    // Goes up one more level, so pths must be computed again for the shortened path. From
    // "a/b/menu.js", v21 becomes "a/b" and v57 becomes "a".
    if (!root.IsEmpty()) {
        out << "pths = pth.lastIndexOf(sepCh);\n"
            << up << m << ".v57=pth;\n"
            << m << ".v56=\"" << EscapeJsLiteral(root) << "\";\n";
    }
}

// Shadow and glow share the property shs, told apart by sign: a shadow of 4 is written as 4, a
// glow of 4 as -4. When both are switched on the shadow wins, and with neither shs is 0 and no
// colour is written.
void WriteShadowLines(std::ostream& out, const CMenuSettings& s, const CString& m) {
    if (s.Int(kShadow) != 0)
        out << m << ".shs=" << s.Int(kShadowSize) << ";\n" << m << ".shc='" << EscapeJsLiteral(s.Text(kShadowColour)) << "';\n";
    else if (s.Int(kGlow) != 0)
        out << m << ".shs=-" << s.Int(kGlowSize) << ";\n" << m << ".shc='" << EscapeJsLiteral(s.Text(kGlowColour)) << "';\n";
    else
        out << m << ".shs=0;\n";
}

}  // namespace

// Skips blanks, takes one optional sign and then digits up to the first other character. " -12px"
// gives -12, while "px" and "- 5" give 0 because no digit follows directly.
int LeadingInteger(const CString& text) {
    int i = 0;
    const int length = text.GetLength();
    while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    // Digits past the limit are still consumed but no longer added. The value can pass the int
    // limit by one digit at most, which long long holds, and is clamped afterwards; the cast to
    // unsigned char keeps isdigit defined for characters above 127.
    for (; i < length && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        // Saturate rather than overflow on absurd texts.
        if (value < 2147483647LL) value = value * 10 + (text[i] - '0');
    }
    if (!any) return 0;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int>(negative ? -value : value);
}

void WriteMenuConfiguration(std::ostream& out, const CMenuSettings& s,
                            const GenerationContext& context, const CString& m,
                            const CString& baseName, int levelCount, bool bitmapBackgrounds,
                            bool imageTopLevelBar, bool bitmapPopups) {
    const int objectNumber = s.Int(kObjectNumber);
    const bool frames = s.Int(kFrames) != 0;
    const bool sameFrame = s.Int(kSameFrame) != 0;

    // lastm is only ever raised, so with several menus on a page it ends as the highest object
    // number, whatever order their scripts run in.
    out << "var ver='" << kVersion << "D" << "';\n"
        << "var " << m << "=new Object;\n"
        << m << ".name='" << m << "';\n"
        << m << ".fnm='" << EscapeJsLiteral(baseName) << "_" << m << "';\n"
        << "if(!window.lastm||window.lastm<" << objectNumber << ")lastm=" << objectNumber << ";\n";

    out << m << ".v17=null;\n"
        << m << ".v17Timeout='';\n"
        << "var maxZ=1000;\n"
        << m << ".v18;\n"
        << m << ".targetFrame;\n"
        << "var docLoaded=false;\n"
        << m << ".bIncBorder=true;\n"
        << m << ".v29=null;\n"
        << m << ".v29Str='';\n";
    // Some settings are adjusted on the way out: the scroll delay is 0 without a scroll bar, and
    // fewer than 2 transition steps become 2. v62 is 0 without synchronising, 2 with it in frames
    // and 1 with it elsewhere.
    out << m << ".v55=" << (s.Int(kScrollBar) != 0 ? s.Int(kScrollDelay) : 0) << ";\n"
        << m << ".scrollStep=" << s.Int(kScrollStep) << ";\n"
        << m << ".fadingSteps=" << (s.Int(kTransitionSteps) < 2 ? 2 : s.Int(kTransitionSteps)) << ";\n"
        << m << ".itemOverDelay=" << s.Int(kDelayBeforeOpen) << ";\n"
        << m << ".transTLO=" << (s.Int(kTransitionTopOnly) != 0 ? 1 : 0) << ";\n"
        << m << ".fixSB=" << (s.Int(kForceKeepVisible) != 0 ? 1 : 0) << ";\n"
        << m << ".v62=" << (s.Int(kSyncMode) == 0 ? 0 : frames ? 2 : 1) << ";\n";
    WritePathLines(out, s, context, m);

    const int alignment = s.Int(kPopupAlignment);
    // Alignment codes 101 and 102 become 1 and 2, and other codes 0. A scroll-out time above 0
    // turns the fading time off, a padding of 0 is written as 1, and a kept-visible menu with top
    // margin 0 gets -1, because 0 already means that the option is off.
    out << m << ".maxlev=" << levelCount << ";\n"
        << m << ".v22=" << (alignment == 101 ? 1 : alignment == 102 ? 2 : 0) << ";\n"
        << m << ".sepH=" << s.Int(kSeparatorHeight) << ";\n"
        << m << ".bHlNL=" << s.Int(kHighlightDummies) << ";\n"
        << m << ".showA=" << (s.Int(kPopupArrows) != 0 ? 1 : 0) << ";\n"
        << m << ".bVarWidth=" << s.Int(kPopupFitWidth) << ";\n"
        << m << ".bShowDel=" << (s.Int(kScrollOutTime) > 0 ? 0 : s.Int(kFadingTime)) << ";\n"
        << m << ".scrDel=" << s.Int(kScrollOutTime) << ";\n"
        << m << ".v23=" << s.Int(kPopupWidth) << ";\n"
        // A bare expression in the script: only its number may go there.
        << m << ".levelOffset=" << LeadingInteger(s.Text(kLevelOffset)) << ";\n"
        << m << ".bord=" << s.Int(kPopupBorderSize) << ";\n"
        << m << ".vertSpace=" << (s.Int(kPopupPadding) == 0 ? 1 : s.Int(kPopupPadding)) << ";\n"
        << m << ".sep=" << (s.Int(kPopupSeparators) != 0 ? 1 : 0) << ";\n"
        << m << ".v19=" << Bool(frames) << ";\n"
        << m << ".bkv=" << (s.Int(kKeepVisible) == 0 ? 0 : s.Int(kTopMargin) == 0 ? -1 : s.Int(kTopMargin)) << ";\n"
        << m << ".rev=" << (s.Int(kReverseExpand) != 0 ? "1" : "0") << ";\n";
    WriteShadowLines(out, s, m);
    if (s.Int(kPopupUnderline) != 0) out << m << ".popu=" << s.Int(kPopupUnderline) << ";\n";

    // The content frame falls back to the pop-up frame when no default target is set. v24 names
    // the top-level frame only if frames are used and the same-frame option is on.
    const CString& contentFrame = s.Text(kDefaultTargetFrame).IsEmpty() ? s.Text(kPopupMenuFrame) : s.Text(kDefaultTargetFrame);
    const CString& v24Frame = sameFrame && frames ? s.Text(kTopLevelMenuFrame) : s.Text(kPopupMenuFrame);
    out << m << ".xOff=" << s.Int(kBarDistanceX) << ";\n"
        << m << ".yOff=" << s.Int(kBarDistanceY) << ";\n"
        << m << ".xSOff=" << s.Int(kParentDistanceX) << ";\n"
        << m << ".ySOff=" << s.Int(kParentDistanceY) << ";\n"
        << m << ".v20=" << Bool(sameFrame) << ";\n"
        << m << ".cntFrame=\"" << EscapeJsLiteral(contentFrame) << "\"" << ";\n"
        << m << ".menuFrame=\"" << EscapeJsLiteral(s.Text(kTopLevelMenuFrame)) << "\"" << ";\n"
        << m << ".v24=" << "\"" << EscapeJsLiteral(v24Frame) << "\"" << ";\n"
        << m << ".mout=" << Bool(s.Int(kClosingEvent) != 0) << ";\n"
        << m << ".iconSize=" << (s.Int(kSmallArrows) != 0 ? "8" : "16") << ";\n"
        << m << ".closeDelay=" << s.Int(kAutoCloseTime) << ";\n"
        << m << ".tlmOrigBg=\"" << (s.Int(kTopLevelBackgroundSwitch) != 0 ? EscapeJsLiteral(s.Text(kTopLevelBackground)) : CString()) << "\";\n"
        << m << ".tlmOrigCol=\"" << EscapeJsLiteral(s.Text(kTopLevelTextColour)) << "\";\n";
    if (s.Int(kBoldSelected) != 0) out << m << ".boh=1;\n";
    const CString background = QuotedItems(s.Text(kExtraBackgroundColours));
    // The leading empty string puts the first extra colour at index 1. The array is left out when
    // the list is empty.
    if (!background.IsEmpty()) out << m << ".adbg=new Array(\"\"," << background << ");\n";
    const CString highlight = QuotedItems(s.Text(kExtraHighlightColours));
    if (!highlight.IsEmpty()) out << m << ".adbg2=new Array(\"\"," << highlight << ");\n";

    // Written unchanged when there are no bitmap pop-ups: v10 is 0, ppLeftPad 5 and v01 2.
    int openHeight = 0, leftPadding = 5, rightPadding = 2;
    if (bitmapPopups) {
        const SkinFile& skin = context.Skin(s);
        skin.ReadInt("BitmapSchemeFileSettings", "PopupOpenHeight", openHeight, 0);
        skin.ReadInt("BitmapSchemeFileSettings", "PopupLeftPadding", leftPadding, 0);
        skin.ReadInt("BitmapSchemeFileSettings", "PopupRightPadding", rightPadding, 0);
    }
    out << m << ".v25=" << Bool(bitmapBackgrounds) << ";\n"
        << m << ".v52=" << Bool(imageTopLevelBar) << ";\n"
        << m << ".v60 = " << (s.Int(kPopupOpacity) == 100 ? 0 : s.Int(kPopupOpacity)) << ";\n"
        << m << ".v11=" << Bool(bitmapPopups) << ";\n";
    // Must come after the earlier bord line, whose border size it overrides.
    if (bitmapPopups) out << m << ".bord=0;\n";
    out << m << ".v10=" << openHeight << ";\n"
        << m << ".ppLeftPad = " << leftPadding << ";\n"
        << m << ".v54 = " << (context.leftIcons != 0 ? s.Int(kIconColumnWidth) : 0) << ";\n"
        << m << ".v01=" << rightPadding << ";\n";

    // A highlight colour counts only if its switch is on and its text is not empty. Otherwise the
    // background is written as an empty string and the text colour as "blue".
    const bool hlBg = s.Int(kTopLevelHighlightBackgroundSwitch) != 0 && !s.Text(kTopLevelHighlightBackground).IsEmpty();
    const bool hlCol = s.Int(kTopLevelHighlightTextSwitch) != 0 && !s.Text(kTopLevelHighlightTextColour).IsEmpty();
    out << m << ".tlmHlBg=\"" << (hlBg ? EscapeJsLiteral(s.Text(kTopLevelHighlightBackground)) : CString()) << "\";\n"
        << m << ".tlmHlCol=\"" << (hlCol ? EscapeJsLiteral(s.Text(kTopLevelHighlightTextColour)) : CString("blue")) << "\";\n"
        << m << ".borderCol=\"" << EscapeJsLiteral(s.Text(kPopupBorderColour)) << "\";\n";
    if (frames) out << m << ".menuPos=" << s.Int(kDirectionCode) << ";\n";
    out << m << ".menuHorizontal=" << Bool(s.Int(kOrientation) == 0) << ";\n"
        << m << ".scrollHeight=6;\n";
}

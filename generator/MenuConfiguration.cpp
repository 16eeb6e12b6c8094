#include "generator/MenuConfiguration.h"

#include <cctype>

#include "document/MenuSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/OutputFolders.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"

namespace {

const char kVersion[] = "4.0.3";

const char* Bool(bool value) { return value ? "true" : "false"; }

// The items of an extra colour list as "\"a\",\"b\""; empty when there is none.
CString QuotedItems(const CString& list) {
    StrList items;
    SplitStringList(items, list);
    CString joined;
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
        if (!joined.IsEmpty()) joined += ",";
        joined += "\"" + EscapeJsLiteral(items.GetNext(pos)) + "\"";
    }
    return joined;
}

void WritePathLines(std::ostream& out, const CMenuSettings& s, const GenerationContext& context,
                    const CString& m) {
    if (s.Int(3216) == 0) {
        out << m << ".v21=\"" << EscapeJsLiteral(GetImageHtmlFolder(context, s)) << "\";\n";
        return;
    }
    const char* const up = "pth = (pths==-1)?'.':pth.substring(0,pths);\n";
    out << "var pth = document.getElementById('TrackPath_" << m << "').src;\n"
        << "if (pth.lastIndexOf(\"\\\\\")>pth.lastIndexOf(\"/\")) {sepCh = \"\\\\\";} else {sepCh = \"/\";}\n"
        << "var pths = pth.lastIndexOf(sepCh);\n"
        << up << m << ".v21=pth;\n";
    const CString& root = s.Text(3304);
    if (!root.IsEmpty()) {
        out << "pths = pth.lastIndexOf(sepCh);\n"
            << up << m << ".v57=pth;\n"
            << m << ".v56=\"" << EscapeJsLiteral(root) << "\";\n";
    }
}

void WriteShadowLines(std::ostream& out, const CMenuSettings& s, const CString& m) {
    if (s.Int(2788) != 0)
        out << m << ".shs=" << s.Int(2772) << ";\n" << m << ".shc='" << EscapeJsLiteral(s.Text(2776)) << "';\n";
    else if (s.Int(2792) != 0)
        out << m << ".shs=-" << s.Int(2780) << ";\n" << m << ".shc='" << EscapeJsLiteral(s.Text(2784)) << "';\n";
    else
        out << m << ".shs=0;\n";
}

}  // namespace

int LeadingInteger(const CString& text) {
    int i = 0;
    const int length = text.GetLength();
    while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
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
    const int objectNumber = s.Int(2648);
    const bool frames = s.Int(1652) != 0;
    const bool sameFrame = s.Int(1996) != 0;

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
    out << m << ".v55=" << (s.Int(2676) != 0 ? s.Int(3208) : 0) << ";\n"
        << m << ".scrollStep=" << s.Int(3212) << ";\n"
        << m << ".fadingSteps=" << (s.Int(3144) < 2 ? 2 : s.Int(3144)) << ";\n"
        << m << ".itemOverDelay=" << s.Int(3308) << ";\n"
        << m << ".transTLO=" << (s.Int(3148) != 0 ? 1 : 0) << ";\n"
        << m << ".fixSB=" << (s.Int(3092) != 0 ? 1 : 0) << ";\n"
        << m << ".v62=" << (s.Int(2652) == 0 ? 0 : frames ? 2 : 1) << ";\n";
    WritePathLines(out, s, context, m);

    const int alignment = s.Int(2640);
    out << m << ".maxlev=" << levelCount << ";\n"
        << m << ".v22=" << (alignment == 101 ? 1 : alignment == 102 ? 2 : 0) << ";\n"
        << m << ".sepH=" << s.Int(3312) << ";\n"
        << m << ".bHlNL=" << s.Int(3316) << ";\n"
        << m << ".showA=" << (s.Int(3320) != 0 ? 1 : 0) << ";\n"
        << m << ".bVarWidth=" << s.Int(1908) << ";\n"
        << m << ".bShowDel=" << (s.Int(3140) > 0 ? 0 : s.Int(1912)) << ";\n"
        << m << ".scrDel=" << s.Int(3140) << ";\n"
        << m << ".v23=" << s.Int(1936) << ";\n"
        // A bare expression in the script: only its number may go there.
        << m << ".levelOffset=" << LeadingInteger(s.Text(1716)) << ";\n"
        << m << ".bord=" << s.Int(1916) << ";\n"
        << m << ".vertSpace=" << (s.Int(1940) == 0 ? 1 : s.Int(1940)) << ";\n"
        << m << ".sep=" << (s.Int(1924) != 0 ? 1 : 0) << ";\n"
        << m << ".v19=" << Bool(frames) << ";\n"
        << m << ".bkv=" << (s.Int(3044) == 0 ? 0 : s.Int(3048) == 0 ? -1 : s.Int(3048)) << ";\n"
        << m << ".rev=" << (s.Int(2760) != 0 ? "1" : "0") << ";\n";
    WriteShadowLines(out, s, m);
    if (s.Int(2984) != 0) out << m << ".popu=" << s.Int(2984) << ";\n";

    const CString& contentFrame = s.Text(2704).IsEmpty() ? s.Text(2532) : s.Text(2704);
    const CString& v24Frame = sameFrame && frames ? s.Text(2700) : s.Text(2532);
    out << m << ".xOff=" << s.Int(2764) << ";\n"
        << m << ".yOff=" << s.Int(2768) << ";\n"
        << m << ".xSOff=" << s.Int(3332) << ";\n"
        << m << ".ySOff=" << s.Int(3336) << ";\n"
        << m << ".v20=" << Bool(sameFrame) << ";\n"
        << m << ".cntFrame=\"" << EscapeJsLiteral(contentFrame) << "\"" << ";\n"
        << m << ".menuFrame=\"" << EscapeJsLiteral(s.Text(2700)) << "\"" << ";\n"
        << m << ".v24=" << "\"" << EscapeJsLiteral(v24Frame) << "\"" << ";\n"
        << m << ".mout=" << Bool(s.Int(1976) != 0) << ";\n"
        << m << ".iconSize=" << (s.Int(1948) != 0 ? "8" : "16") << ";\n"
        << m << ".closeDelay=" << s.Int(1972) << ";\n"
        << m << ".tlmOrigBg=\"" << (s.Int(1524) != 0 ? EscapeJsLiteral(s.Text(1444)) : CString()) << "\";\n"
        << m << ".tlmOrigCol=\"" << EscapeJsLiteral(s.Text(812)) << "\";\n";
    if (s.Int(2996) != 0) out << m << ".boh=1;\n";
    const CString background = QuotedItems(s.Text(2988));
    if (!background.IsEmpty()) out << m << ".adbg=new Array(\"\"," << background << ");\n";
    const CString highlight = QuotedItems(s.Text(2992));
    if (!highlight.IsEmpty()) out << m << ".adbg2=new Array(\"\"," << highlight << ");\n";

    int openHeight = 0, leftPadding = 5, rightPadding = 2;
    if (bitmapPopups) {
        const CString qbb = s.SkinName() + ".qbb";
        ReadQbbInt(qbb, "BitmapSchemeFileSettings", "PopupOpenHeight", openHeight, 0);
        ReadQbbInt(qbb, "BitmapSchemeFileSettings", "PopupLeftPadding", leftPadding, 0);
        ReadQbbInt(qbb, "BitmapSchemeFileSettings", "PopupRightPadding", rightPadding, 0);
    }
    out << m << ".v25=" << Bool(bitmapBackgrounds) << ";\n"
        << m << ".v52=" << Bool(imageTopLevelBar) << ";\n"
        << m << ".v60 = " << (s.Int(1920) == 100 ? 0 : s.Int(1920)) << ";\n"
        << m << ".v11=" << Bool(bitmapPopups) << ";\n";
    if (bitmapPopups) out << m << ".bord=0;\n";
    out << m << ".v10=" << openHeight << ";\n"
        << m << ".ppLeftPad = " << leftPadding << ";\n"
        << m << ".v54 = " << (context.leftIcons != 0 ? s.Int(3104) : 0) << ";\n"
        << m << ".v01=" << rightPadding << ";\n";

    const bool hlBg = s.Int(1060) != 0 && !s.Text(820).IsEmpty();
    const bool hlCol = s.Int(1056) != 0 && !s.Text(816).IsEmpty();
    out << m << ".tlmHlBg=\"" << (hlBg ? EscapeJsLiteral(s.Text(820)) : CString()) << "\";\n"
        << m << ".tlmHlCol=\"" << (hlCol ? EscapeJsLiteral(s.Text(816)) : CString("blue")) << "\";\n"
        << m << ".borderCol=\"" << EscapeJsLiteral(s.Text(1960)) << "\";\n";
    if (frames) out << m << ".menuPos=" << s.Int(2504) << ";\n";
    out << m << ".menuHorizontal=" << Bool(s.Int(1944) == 0) << ";\n"
        << m << ".scrollHeight=6;\n";
}

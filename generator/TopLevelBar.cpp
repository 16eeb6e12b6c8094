/*
 * Writes the visible top level of a menu as HTML and, for a dynamic menu, the script code that
 * goes with it. WriteTopLevelMenuHtml picks the form from the mode and the skin: a table of item
 * cells, a bar of images, or an empty element followed by code. The table is made of a head, the
 * items and a tail, each emitting unclosed tags that the next part relies on. The parts work out
 * orientation, skin and border again from the settings, so a condition changed in one must change
 * in the others. Head and tail can also be delivered as JavaScript strings.
 */
#include "generator/TopLevelBar.h"

#include <sstream>

#include "document/MenuSettings.h"
#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/ImageTopLevel.h"
#include "generator/ItemArrays.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/ServerCode.h"
#include "generator/TemplateText.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// Agrees with GetAlignmentName, where 2 is "left".
constexpr int kAlignLeft = 2;
constexpr int kOpenOnClick = 1;
const char kQbbSection[] = "BitmapSchemeFileSettings";

bool Vertical(const CMenuSettings& s) { return s.Int(kOrientation) != 0; }

// Asks for a skin name but not for a generation method, whereas ImageBar does the reverse. A menu
// can therefore meet one test without the other.
bool NamedBitmapSkin(const CMenuSettings& s) {
    return s.BitmapSchemeFlag() != 0 && !s.SkinName().IsEmpty();
}

bool ImageBar(const CMenuSettings& s) {
    return s.Int(kGenerationMethod) != 0 && s.BitmapSchemeFlag() != 0;
}

// The value starts at 0, and the callers that write a width treat 0 as having none.
int QbbInt(const CMenuSettings& s, const GenerationContext& context, const char* key) {
    int value = 0;
    context.Skin(s).ReadInt(kQbbSection, key, value, 0);
    return value;
}

// Menu 2 is "m2". The name starts the element ids and is also passed to the script functions as a
// variable.
CString MenuName(const CMenuSettings& s) {
    CString name;
    name.Format("m%d", s.Int(kObjectNumber));
    return name;
}

// img + "/" + base + "_" + N + the file name: the images copied for the menu.
CString MenuImage(const CMenuSettings& s, GenerationContext& context, const CString& menuName,
                  const char* file) {
    // With the folder "images", the page "index.html" and menu m1, the file "bg0.gif" gives
    // "images/index_m1bg0.gif".
    return AttributeValue(GetImageHtmlFolder(context, s) + "/" + RemoveExtension(s.Text(kPageFileName)) +
                          "_" + menuName + file);
}

// A pixel count, or a CSS length as written.
CString CssLength(const CString& width) { return IsNumber(width) ? width + "px" : width; }

// The declarations of the bar's style attribute (opacity, border), without
// the attribute around them; empty when it has none.
CString BarStyleDeclarations(const CMenuSettings& s) {
    // Cuts the fixed opening and the final quote off the written attribute. For style="border:0"
    // that is 16 characters less 7 and 1, which leaves the 8 of "border:0". It depends on
    // WriteBarStyleAttribute ending its output with the quote.
    std::ostringstream attribute;
    WriteBarStyleAttribute(s, attribute);
    std::string text = attribute.str();
    const std::string open = "style=\"";
    if (text.size() < open.size() + 1) return CString();
    return CString(text.substr(open.size(), text.size() - open.size() - 1));
}

// A dummy is a plain item without a link. A folder is none even when it has no link, since it
// still opens a pop-up.
bool IsDummy(bool isFolder, const FileDescription& entry) {
    return !isFolder && entry.secondLink.IsEmpty();
}

// Looks for the word anywhere in the style, so "Bold Italic" satisfies both tests.
bool HasBold(const FileDescription& entry) { return entry.TextStyle().Find("Bold") >= 0; }
bool HasItalic(const FileDescription& entry) { return entry.TextStyle().Find("Italic") >= 0; }

CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// Items count from 0, so the first of menu m1 is "m1tlm0". The link inside the cell adds an "a" to
// this id, and the cell's mouse handler relies on that.
CString ItemId(const CString& menuName, int item) { return menuName + "tlm" + Number(item); }

void WriteLeftIcon(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                   const FileDescription& entry) {
    WriteIconImage(entry.LeftIcon(), context, s, out, nullptr, true, 0);
}

void WriteStatus(std::ostream& out, const FileDescription& entry) {
    if (entry.StatusText().IsEmpty()) return;
    // This exact text is passed through bare, without the handlers around it.
    if (entry.StatusText() == "(status)") {
        out << entry.StatusText();
        return;
    }
    out << "onmouseover=\"window.status='" << entry.StatusText() << "';return true\" "
        << "onmouseout=\"window.status='';return true\" ";
}

void WriteFontStyleAttribute(std::ostream& out, const FileDescription& entry) {
    // Leaves out the attribute altogether when it would be empty. The trailing space written below
    // lets the next attribute follow directly.
    if (entry.TextColor().IsEmpty() && !HasBold(entry) && !HasItalic(entry)) return;
    out << "style=\"";
    if (!entry.TextColor().IsEmpty()) out << "color:" << entry.TextColor() << ";";
    if (HasBold(entry)) out << "font-weight:bold;";
    if (HasItalic(entry)) out << "font-style:italic;";
    out << "\" ";
}

// The link goes into a double-quoted attribute.
CString LinkAttribute(const CMenuSettings& s, const FileDescription& entry) {
    CString link = GetItemLink(s, entry);
    EscapeAttribute(link);
    return link;
}

// The item's own frame wins over the default one, which counts only when kFrames is on.
CString Target(const CMenuSettings& s, const FileDescription& entry) {
    if (!entry.frame.IsEmpty()) return "target=\"" + AttributeValue(entry.frame) + "\"";
    if (s.Int(kFrames) != 0) return "target=\"" + AttributeValue(s.Text(kDefaultTargetFrame)) + "\"";
    return CString();
}

}  // namespace

CString GetAlignmentName(int alignment) {
    if (alignment == 1) return "right";
    if (alignment == 2) return "left";
    return "center";
}

// True for a vertical bar in two cases: it shows arrows, is not right-aligned and is no image bar,
// or it has left icons and an icon column at least 1 wide. The cell and its content both ask this,
// and they must get the same answer, because class and alignment move from the outer cell to the
// inner one.
bool UsesItemLayoutTable(const CMenuSettings& s, const GenerationContext& context) {
    bool vertical = Vertical(s);
    if (vertical && s.Int(kTopLevelAlignment) != 1 && s.Int(kTopLevelArrows) != 0 && !ImageBar(s)) return true;
    return context.leftIcons != 0 && vertical && s.Int(kIconColumnWidth) >= 1;
}

// The size has to match the arrow column that WriteTopLevelItemContent reserves, 8 or 16 pixels by
// the same setting.
void WriteArrowImage(std::ostream& out, const CMenuSettings& s, const CString& menuName,
                     GenerationContext& context) {
    int size = s.Int(kSmallArrows) != 0 ? 8 : 16;
    out << "<img " << "width=\"" << size << "\" height=\"" << size << "\" src=\""
        << MenuImage(s, context, menuName, Vertical(s) ? "ia.gif" : "iad.gif")
        << "\" style=\"vertical-align:middle;border-style:none\" alt=\"\" />";
}

// Opens one table, or two when a border is drawn. A horizontal bar leaves its row open for the
// item cells; in a vertical bar each item opens a row of its own.
void WriteTopLevelBarHead(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                          const CString& menuName) {
    bool bitmap = NamedBitmapSkin(s);
    bool vertical = Vertical(s);
    bool variableSize = s.Int(kMenuKind) != 0;
    int borderWidth = 0;
    CString borderColour;
    bool border = GetTopLevelBorder(s, borderWidth, borderColour);
    // The tail repeats this test to decide whether to close the outer table.
    bool outer = border && !variableSize && !bitmap;
    const CString& barWidth = s.Text(kMenuBarWidth);

    if (outer) {
        // The border is the outer table's background showing through its padding. With separators
        // the inner table has a cell spacing of 1, which adds one pixel at its edge, so the
        // padding is one less: a border of 3 is made of 2 + 1.
        out << "<table " << " id=\"" << menuName << "mainQBMenu1\" cellspacing=\"0\""
            << " cellpadding=\"" << (s.Int(kTopLevelSeparators) != 0 ? borderWidth - 1 : borderWidth) << "\""
            << " style=\"";
        if (s.Int(kTopLevelOpacity) != 100) out << BarStyleDeclarations(s) << ";";
        out << "background-color:" << borderColour;
        if (!barWidth.IsEmpty()) out << ";width:" << CssLength(barWidth);
        out << "\"" << "><tr><td>";
    }
    int itemWidth = bitmap ? QbbInt(s, context, "TopLevelItemWidth") : 0;

    out << "<table " << "id=\"" << menuName << "mainQBMenu2\" ";
    if (bitmap) {
        out << "cellspacing=\"0\" cellpadding=\"0\"";
    } else {
        out << "cellspacing=\"" << (s.Int(kTopLevelSeparators) != 0 && !variableSize ? 1 : 0)
            << "\" cellpadding=\"" << (variableSize ? 0 : s.Int(kVerticalPadding)) << "\"";
    }
    out << " ";

    CString width;
    if (outer) {
        // The outer table already carries the real width, and the inner one just fills it.
        width = "100%";
    } else if (bitmap && vertical && itemWidth > 0) {
        // A vertical skinned bar takes its width from the skin, not from kMenuBarWidth. A
        // horizontal one sets none.
        width.Format("%dpx", itemWidth);
    } else if (!bitmap) {
        width = CssLength(barWidth);
    }
    if (outer) {
        out << "style=\"" << (width.IsEmpty() ? CString() : "width:" + width) << "\"";
    } else {
        out << " ";
        WriteBarStyleAttribute(s, out, ";width:" + width);
    }
    out << ">\n";

    // A skinned bar starts with a cell for the opening image, matched by the closing image in the
    // tail.
    if (bitmap) {
        CString align;
        context.Skin(s).ReadString(kQbbSection, "TopLevelVAlign", align);
        out << "<tr " << "style=\"" << (align.CompareNoCase("Top") == 0 ? "vertical-align:top;" : "")
            << "\">\n";
        int openWidth = QbbInt(s, context, "TopLevelOpenWidth");
        out << "<td style=\"";
        if (s.Int(kGenerationMethod) == 0 && vertical) out << ";line-height:0px";
        if (openWidth > 0) out << ";width:" << openWidth << "px";
        out << "\"" << "><img src=\"" << MenuImage(s, context, menuName, "bg0.gif")
            << "\" alt=\"\" /></td>";
        // The vertical opening image is a row by itself. In a horizontal bar the row stays open,
        // and the tail ends it.
        if (vertical) out << "</tr>";
    } else if (!vertical) {
        out << "<tr style=\"text-align:" << GetAlignmentName(s.Int(kTopLevelAlignment)) << "\">\n";
    }
}

// Closes what WriteTopLevelBarHead opened, the inner table first. A horizontal skinned bar puts
// its closing image in the shared row and ends it, while a vertical one needs a new row for the
// image. A vertical bar without a skin has no row left to close.
void WriteTopLevelBarTail(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                          const CString& menuName) {
    bool vertical = Vertical(s);
    int borderWidth = 0;
    CString borderColour;
    bool bitmap = NamedBitmapSkin(s);
    bool outer = GetTopLevelBorder(s, borderWidth, borderColour) && s.Int(kMenuKind) == 0 &&
                 !bitmap;
    if (bitmap && !outer) {
        if (vertical) out << "<tr>";
        int closeWidth = QbbInt(s, context, "TopLevelCloseWidth");
        out << "<td style=\"";
        if (s.Int(kGenerationMethod) == 0 && vertical) out << ";line-height:0px";
        if (closeWidth > 0) out << ";width:" << closeWidth << "px";
        out << "\"" << "><img src=\"" << MenuImage(s, context, menuName, "bg3.gif")
            << "\" alt=\"\" /></td>" << "</tr>";
    } else if (!vertical) {
        out << "\n</tr>";
    }
    out << "\n</table>";
    if (outer) out << "</td></tr></table>\n";
}

// Runs between two items, when the previous cell, and for a vertical bar its row, is already
// closed. It therefore writes a bare cell in a horizontal bar and a complete row in a vertical
// one. Without a named skin there is no separator markup.
void WriteTopLevelSeparator(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                            const CString& menuName) {
    if (!NamedBitmapSkin(s)) return;
    int width = QbbInt(s, context, "TopLevelSepWidth");
    CString image = MenuImage(s, context, menuName, "bg2.gif");
    if (!Vertical(s)) {
        out << "<td";
        if (width > 0) out << " style=\"width:" << width << "px\"";
        out << "><img src=\"" << image << "\" alt=\"\" /></td>";
        return;
    }
    out << "<tr>" << "<td style=\"";
    if (width > 0) {
        out << "width:" << width << "px;";
        if (s.Int(kGenerationMethod) == 0) out << ";line-height:0px";
    } else {
        out << "line-height:0px;";
    }
    out << "\"><img " << "src=\"" << image << "\" alt=\"\" /></td></tr>";
}

// Leaves the cell open, and for a vertical bar the row too; WriteTopLevelItems closes both after
// the content. item counts all entries from 0 and folder counts folders from 1, so after one plain
// item the first folder has the id "m1tlm1" and the pop-up "m1mn1". extra holds attributes for the
// row of a vertical bar or the cell of a horizontal one, and may be null.
void WriteTopLevelItemCell(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                           const CString& menuName, int item, int folder, bool isFolder,
                           const FileDescription& entry, const char* extra) {
    bool layoutTable = UsesItemLayoutTable(s, context);
    bool bitmap = NamedBitmapSkin(s);
    bool vertical = Vertical(s);
    bool dummy = IsDummy(isFolder, entry);
    // Folders are never dummies, so they get the highlight calls whatever the setting says.
    bool highlight = !dummy || s.Int(kHighlightDummies) != 0;
    bool onClick = s.Int(kOpeningEvent) == kOpenOnClick;
    CString id = ItemId(menuName, item);
    CString popup = menuName + "mn" + Number(folder);

    if (vertical) {
        out << "<tr";
        if (extra != nullptr) out << " " << extra;
        if (!layoutTable)
            out << " style=\"text-align:" << GetAlignmentName(s.Int(kTopLevelAlignment)) << "\"";
        out << ">";
    }
    out << "<td ";
    if (!vertical && extra != nullptr) out << extra << " ";

    out << "onmouseover=\"";
    if (highlight) out << "chgBg(" << menuName << ",'" << id << "',3)";
    if (isFolder) {
        // When pop-ups open on click, this text ends the onmouseover attribute and begins an
        // onclick one in the middle of the output. The quote written after the block then closes
        // whichever attribute is open.
        out << (onClick ? "\" onclick=\"" : ";") << "exM(" << menuName << ",'" << popup << "','"
            << id << "',event)";
    } else {
        // A plain item passes 'none' where a folder passes its pop-up name. Without highlighting
        // the handler begins with ";", which is an empty statement in JavaScript.
        if (!onClick) out << ";exM(" << menuName << ",'none','',event)";
        if (!s.Text(kHoverSound).IsEmpty()) out << ";f55('sndMnu1')";
    }
    out << "\" ";

    out << "onmouseout=\"";
    if (highlight)
        out << "chgBg(" << menuName << ",'" << id << "',0" << (isFolder && !onClick ? ")" : ",1)");
    if (isFolder) out << ";coM(" << menuName << ",'" << popup << "')";
    out << "\" ";

    out << "id=\"" << id << "\" ";
    // The id with "a" is the one WriteTopLevelItemContent gives to the link, so the two have to be
    // changed together.
    if (!entry.secondLink.IsEmpty()) out << "onmousedown=\"f58('" << id << "a" << "')\" ";

    CString background;
    if (!bitmap) {
        // The text "(bgcol)" is kept whatever the switch says. Otherwise a colour needs the switch
        // on and a default set, and the item's own colour then replaces the default. A skinned bar
        // gets its image instead.
        if (entry.BgColor() == "(bgcol)") {
            background = "background-color:" + entry.BgColor() + ";";
        } else if (s.Int(kTopLevelBackgroundSwitch) != 0 && !s.Text(kTopLevelBackground).IsEmpty()) {
            background = "background-color:" +
                         (entry.BgColor().IsEmpty() ? s.Text(kTopLevelBackground) : entry.BgColor()) + ";";
        }
    }
    CString width;
    // A fixed width applies to horizontal bars only, where each item is a column.
    if (!vertical && s.Int(kFixedWidthSwitch) != 0 && s.Int(kFixedWidth) > 0)
        width.Format("width:%dpx;", s.Int(kFixedWidth));
    // A dummy has no link element to carry bold or italic, so the cell must do it. For the other
    // entries WriteFontStyleAttribute sets them on the link.
    bool dummyStyle = dummy && (HasBold(entry) || HasItalic(entry));
    if (bitmap || !width.IsEmpty() || !background.IsEmpty() || !entry.TextColor().IsEmpty() ||
        dummyStyle) {
        out << "style=\"" << width;
        if (!entry.TextColor().IsEmpty()) out << "color:" << entry.TextColor() << ";";
        if (bitmap) {
            out << "background-repeat:" << (vertical ? "repeat-y" : "repeat-x") << ";"
                << "background-image:url(" << MenuImage(s, context, menuName, "bg1.gif") << ");";
        }
        if (dummy && HasBold(entry)) out << "font-weight:bold;";
        if (dummy && HasItalic(entry)) out << "font-style:italic;";
        out << background << "\" ";
    }
    // With a layout table the inner text cell takes this class instead.
    if (!layoutTable) out << "class=\"" << menuName << "mit\" ";
    out << ">";
}

// Fills the cell opened by WriteTopLevelItemCell without closing it. The layout table has an
// optional icon column, the text and an arrow column; without it, icon, text and arrow simply
// follow each other.
void WriteTopLevelItemContent(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                              const CString& menuName, int item, int folder, bool isFolder,
                              const FileDescription& entry) {
    (void)folder;  // the pop-up is opened by the cell's handlers
    bool layoutTable = UsesItemLayoutTable(s, context);
    bool vertical = Vertical(s);
    bool dummy = IsDummy(isFolder, entry);
    int iconColumn = s.Int(kIconColumnWidth);
    bool arrows = s.Int(kTopLevelArrows) != 0;
    CString id = ItemId(menuName, item);

    if (layoutTable) {
        out << "<table cellpadding='0' cellspacing='0' style='width:100%'><tr>";
        if (context.leftIcons != 0 && vertical && iconColumn >= 1) {
            // Written for entries without an icon as well, so that the texts of all rows start at
            // the same place.
            out << "<td style='width:" << iconColumn << "px'>";
            WriteLeftIcon(out, s, context, entry);
            out << "</td>";
        }
        out << "<td ";
        int alignment = s.Int(kTopLevelAlignment);
        bool bold = dummy && HasBold(entry);
        bool italic = dummy && HasItalic(entry);
        // Left is the normal alignment of a table cell and needs no declaration.
        if (!entry.TextColor().IsEmpty() || alignment != kAlignLeft || bold || italic) {
            out << "style=\"";
            if (!entry.TextColor().IsEmpty()) out << "color:" << entry.TextColor() << ";";
            if (alignment != kAlignLeft) out << "text-align:" << GetAlignmentName(alignment) << ";";
            if (bold) out << "font-weight:bold;";
            if (italic) out << "font-style:italic;";
            out << "\" ";
        }
        out << "class='" << menuName << "mit'";
        // Elsewhere this id sits on the link, which a dummy does not have.
        if (dummy) out << " id='" << id << "a'";
        out << ">";
    }

    if (isFolder) {
        out << "<a " << "id=\"" << id << "a\" ";
        WriteStatus(out, entry);
        WriteFontStyleAttribute(out, entry);
        out << "class=\"" << menuName << "CL0\" ";
        // The folder's own link is used only if the pop-up opens on hover. When a click opens it,
        // following a link would leave the page, so the address does nothing.
        if (s.Int(kOpeningEvent) != kOpenOnClick && !entry.secondLink.IsEmpty())
            out << "href=\"" << LinkAttribute(s, entry) << "\" " << Target(s, entry) << " ";
        else
            out << "href=\"javascript:void(0);\" ";
        out << ">";
        if (!layoutTable) WriteLeftIcon(out, s, context, entry);
        out << entry.textPrefix() << entry.text << entry.textSuffix();
        WriteIconImage(entry.RightIcon(), context, s, out, nullptr, true, 0);
        // Only a horizontal bar has the arrow inside the link; a vertical one shows it in the
        // layout table's last column.
        if (!layoutTable && arrows && !vertical) WriteArrowImage(out, s, menuName, context);
        out << "</a>";
    } else if (!dummy) {
        out << "<a " << "id=\"" << id << "a\" ";
        WriteStatus(out, entry);
        WriteFontStyleAttribute(out, entry);
        out << "class=\"" << menuName << "CL0\" " << "href=\"" << LinkAttribute(s, entry) << "\" "
            << Target(s, entry) << ">";
        if (!layoutTable) WriteLeftIcon(out, s, context, entry);
        out << entry.textPrefix() << entry.text << "</a>" << entry.textSuffix();
    } else {
        if (!layoutTable) WriteLeftIcon(out, s, context, entry);
        out << entry.textPrefix() << entry.text;
    }

    if (layoutTable) {
        // The column is there for plain items too, with nothing in it, which keeps the text column
        // equally wide in each row.
        out << "</td>" << "<td style='text-align:right;width:" << (s.Int(kSmallArrows) != 0 ? 8 : 16)
            << "px'>";
        if (isFolder && arrows) WriteArrowImage(out, s, menuName, context);
        out << "</td>" << "</tr></table>";
    }
}

// Separators stand between entries only, so 4 entries get 3. The folder number goes up after its
// entry is written, so a folder is written with its own number, starting at 1.
void WriteTopLevelItems(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                        const TreeDescription& root, const CString& menuName) {
    TreeDescription::ChildIterator children(root);
    bool isFolder = false;
    int item = 0;
    int folder = 1;
    while (FileDescription* entry = children.Next(isFolder)) {
        if (item >= 1) WriteTopLevelSeparator(out, s, context, menuName);
        WriteTopLevelItemCell(out, s, context, menuName, item, folder, isFolder, *entry);
        WriteTopLevelItemContent(out, s, context, menuName, item, folder, isFolder, *entry);
        out << "</td>\n";
        if (Vertical(s)) out << "</tr>";
        if (isFolder) ++folder;
        ++item;
    }
}

void WriteTopLevelBar(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                      const TreeDescription& root, const CString& menuName) {
    WriteTopLevelBarHead(out, s, context, menuName);
    WriteTopLevelItems(out, s, context, root, menuName);
    WriteTopLevelBarTail(out, s, context, menuName);
}

// Gives an assignment such as window.m1tbl1 = "..."; for the head and m1tbl2 for the tail. If the
// temporary file fails the markup is empty, and the statement is still valid with an empty string.
CString MakeBarTemplate(bool head, const CMenuSettings& s, GenerationContext& context,
                        const CString& menuName) {
    CString markup;
    RenderThroughTempFile(
        [&](std::ostream& out) {
            if (head)
                WriteTopLevelBarHead(out, s, context, menuName);
            else
                WriteTopLevelBarTail(out, s, context, menuName);
        },
        markup);
    return "window." + menuName + "tbl" + (head ? "1" : "2") + " = \"" + EscapeTemplateText(markup) +
           "\";\n";
}

namespace {

void WriteImageBar(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                   const TreeDescription& root, const CString& menuName) {
    CString html;
    // A failure is only logged; the table around the missing images is still written.
    if (RenderImageTopLevelMenu(menuName, s, context, root, html) == 0)
        GenerationLog::AddText("Error: Could not generate top-level menu images");
    CString image = AttributeValue(JoinPath(GetImageHtmlFolder(context, s),
                                            RemoveExtension(s.Text(kPageFileName)) + "_" + menuName + ".png",
                                            true));
    CString declarations = BarStyleDeclarations(s);
    out << "\n<table "
        << "style=\"" << (declarations.IsEmpty() ? CString() : declarations + ";") << "line-height:0px\""
        << " cellpadding='0' cellspacing='0'>";
    bool tableForm = HasBitmapTopLevelItems(s, context.Skin(s));
    // In table form the rendered HTML goes inside the table. A horizontal bar has it wrapped in
    // one row, so for a vertical bar it has to bring its own rows. Otherwise the table holds a
    // single picture tied to the map "m1map" (for menu m1), and the HTML follows after the table.
    if (tableForm) {
        if (!Vertical(s)) out << "<tr>";
        out << html;
        if (!Vertical(s)) out << "</tr>";
    } else {
        out << "<tr><td style='vertical-align:top'><div id='" << menuName
            << "tln'></div></td><td><div id='" << menuName
            << "tl' style='position:static'><img style='border-style:none' src='" << image
            << "' usemap=\"#" << menuName << "map" << "\" alt=\"\"/></div></td></tr>";
    }
    out << "</table>\n";
    if (!tableForm) out << html;
}

}  // namespace

// Mode 0 writes the bar and no script. Another mode without an image bar writes an empty element
// and leaves the whole menu to the code. Another mode with an image bar writes the images first
// and then code that attaches the sub-menus to them.
void WriteTopLevelMenuHtml(std::ostream& out, const CMenuSettings& s, const CProjectSettings& project,
                           GenerationContext& context, const TreeDescription& root,
                           const CString& programFolder) {
    (void)project;
    (void)programFolder;
    CString menuName = MenuName(s);
    bool imageBar = ImageBar(s);
    int mode = s.Int(kDynamicMode);
    bool keepVisible = s.Int(kKeepVisible) != 0;
    // Each menu of a page declares variables of its own.
    CString variable = GetServerVariableRoot(s);
    // Records that the script block is open, so it is opened once at most and closed only if it
    // was opened.
    bool serverHead = false;

    if (mode == 0 || imageBar) {
        if (keepVisible) out << "<div style=\"position:absolute\" id=\"menubar_" << menuName << "\">\n";
        if (imageBar)
            WriteImageBar(out, s, context, root, menuName);
        else
            WriteTopLevelBar(out, s, context, root, menuName);
        if (keepVisible) out << "</div>\n";
    } else {
        out << "<div id=\"menubar_" << menuName << "\""
            << (keepVisible ? " style=\"position:absolute\"" : "") << "></div>\n";
        WriteServerHead(s, out, context.wholePage);
        // Writes just the top level: nothing skipped, one level walked. This declares the folder
        // variables, such as e_1, that the later pass uses as parents.
        WriteServerItemCode(out, s, context, root, menuName, 0, 1, variable, false);
        serverHead = true;
    }
    if (mode != 0) {
        if (!serverHead) WriteServerHead(s, out, context.wholePage);
        serverHead = true;
        // The images already show the top level, so the folder variables are fetched by number
        // instead of being added a second time.
        if (imageBar) WriteServerItemCode(out, s, context, root, menuName, 0, 1, variable, true);
        // Walks the top level without writing and then writes everything below it. It must come
        // after one of the two passes above, which declare the parents it names.
        WriteServerItemCode(out, s, context, root, menuName, 1, -1, variable, false);
    }
    if (serverHead) WriteServerTail(s, out);
    WriteSoundEmbeds(s, context, out);
    CString imageFolder = GetImageUploadFolder(context, s);
    // An empty upload folder means that no images are copied.
    if (!imageFolder.IsEmpty()) context.fileList.CopyFiles(imageFolder);
    out << "\n";
    // Plain links for browsers without scripts, taken from the same tree.
    if (s.Int(kNoscriptLinks) != 0) {
        out << "<noscript>\n";
        WriteNoscriptLinks(root, out);
        out << "</noscript>\n";
    }
}

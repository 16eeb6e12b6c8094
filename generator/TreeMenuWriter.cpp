/*
 * Writes a tree menu into the page as a flat run of div elements, one for each folder line and
 * item; the nesting shows only in ids, classes and the CSS of each level. WriteTreeMenu copies the
 * files, writes the settings block and puts the bar table around WriteTreeLevel, which recurses
 * through the folders. One counter is passed by reference through the whole recursion and keeps
 * the ids distinct, so the order of its increments matters. WriteTreeFolder closes its own div,
 * while WriteTreeLevel must close those opened by WriteTreeItemContainer.
 */
#include "generator/TreeMenuWriter.h"

#include "document/MenuSettings.h"
#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/ItemArrays.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/TopLevelBar.h"
#include "generator/TreeMenuScript.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// The image style whose expand/collapse image stands bare, without class,
// alignment or the space after it.
constexpr int kBareImageStyle = 2;
// The element counter's first value: the first top-level container is "QBR".
constexpr int kFirstCounter = 5;

// The class every icon image of a tree carries.
const char kIconClass[] = "im";

// Must give the same stem as the one CopyTreeImages uses, or the image tags point at files that
// were never copied.
CString BaseName(const CMenuSettings& s) { return RemoveExtension(s.Text(kPageFileName)); }

CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

bool IsSeparator(const FileDescription& entry) {
    return FileDescription::GetDisplayText(entry) == "-";
}

bool HasLink(const FileDescription& entry) { return !entry.secondLink.IsEmpty(); }

// `target="frame"`, or empty when the entry opens in its own frame.
CString TargetAttribute(const FileDescription& entry, const CMenuSettings& s) {
    CString frame = entry.GetFrame();
    // The entry's own frame wins; the popup menu frame stands in only while frames are on.
    if (frame.IsEmpty() && s.Int(kFrames) != 0) frame = s.Text(kPopupMenuFrame);
    if (frame.IsEmpty()) return CString();
    return "target=\"" + AttributeValue(frame) + "\"";
}

// Colours handed to itemHL on mouse over. When both are empty, the callers write no handlers.
struct Highlight {
    CString text;
    CString background;  // empty when not used
};

Highlight LevelHighlight(const CMenuSettings& s, int level) {
    const bool top = level == 0;
    Highlight colours;
    colours.text = s.Text(top ? kTopLevelHighlightTextColour : kPopupHighlightTextColour);
    // The background has a switch of its own, while the text colour is used whenever it is set.
    if (s.Int(top ? kTopLevelHighlightBackgroundSwitch : kPopupHighlightBackgroundSwitch) != 0)
        colours.background = s.Text(top ? kTopLevelHighlightBackground : kPopupHighlightBackground);
    return colours;
}

// An empty background is still written as '' to hold its argument's place; an empty text colour
// just drops the last argument.
void WriteHighlightHandlers(std::ostream& output, const Highlight& colours) {
    output << " onmouseover=\"itemHL(this,'" << colours.background << "'";
    if (!colours.text.IsEmpty()) output << ",'" << colours.text << "'";
    output << ")\" onmouseout=\"itemHL(this)\"";
}

// "p06(null,L,n)" and the folder sound, the call that toggles a folder.
void WriteToggleCall(std::ostream& output, const CMenuSettings& s, int level, int counter) {
    // Level and counter must be those in the folder's id: p06(null,0,6) belongs to "I0QBE6QBP". No
    // semicolon ends the call, so a caller can add its own.
    output << "p06(null," << level << "," << counter << ")";
    if (!s.Text(kFolderSound).IsEmpty()) output << ";f55('sndMnu3')";
}

void WriteClickSound(std::ostream& output, const CMenuSettings& s) {
    if (!s.Text(kClickSound).IsEmpty()) output << "onclick=\"f55('sndMnu2')\" ";
}

// The LeftIcon in the icon column, or a spacer of the column's width.
void WriteLeftIcon(std::ostream& output, const FileDescription& entry, const CMenuSettings& s,
                   GenerationContext& context) {
    const int width = s.Int(kIconColumnWidth);
    // The spacer keeps captions aligned when only some entries have an icon.
    if (!entry.GetLeftIcon().IsEmpty())
        WriteIconImage(entry.GetLeftIcon(), context, s, output, kIconClass, true, width);
    else
        WriteSpacerImage(context, s, output, nullptr, true, width);
}

void WriteRightIcon(std::ostream& output, const FileDescription& entry, const CMenuSettings& s,
                    GenerationContext& context) {
    if (!entry.GetRightIcon().IsEmpty())
        WriteIconImage(entry.GetRightIcon(), context, s, output, kIconClass, false, 0);
}

}  // namespace

// Clearing kDynamicTreeUpdate has to come first, because the optimiser defines and the n03
// variable are taken from it; the caller's settings keep the change. The copiers' results are not
// checked here, as they report failures themselves and the markup is written either way.
void WriteTreeMenu(std::ostream& output, const TreeDescription& root, GenerationContext& context,
                   CMenuSettings& s, CString& scripts) {
    // A tree is always written into the one page.
    s.Int(kDynamicTreeUpdate) = 0;
    CopyTreeImages(context, s);
    CopyTreeScript(context, s);
    scripts += "tree_dom.js\r\n";
    WriteTreeSettingsScript(context, s, output, root);

    // Mode 2 gives the visitor a link to synchronise by hand, where mode 1 sets autoSync in the
    // script block. Class QBLR lets the level 0 link rules style the caption.
    if (s.Int(kSyncMode) == 2) {
        const CString location = s.Int(kFrames) != 0
                                     ? "parent.frames['" + s.Text(kPopupMenuFrame) + "'].location"
                                     : CString("document.location");
        output << "<a href=\"javascript:void(0);\" onclick=\"synchronize(" << location
               << "); return false\">\n"
               << "<span class=\"QBLR" << "\">" << s.Text(kSyncCaption) << "</span></a>\n";
    }

    CString menuName;
    menuName.Format("m%d", s.Int(kObjectNumber));
    const bool keepVisible = s.Int(kKeepVisible) != 0;
    if (keepVisible) {
        // A top margin of 0 is written as -1px.
        const int top = s.Int(kTopMargin) != 0 ? s.Int(kTopMargin) : -1;
        output << "<div style=\"position:absolute;top:" << top << "px\" id=\"menubar_" << menuName
               << "\">\n";
    }
    WriteTopLevelBarHead(output, s, context, menuName);
    // The whole tree goes into a single cell between the bar's head and tail.
    output << "<tr><td>";
    int counter = kFirstCounter;
    CString containerId;
    WriteTreeLevel(context, s, output, root, containerId, counter);
    output << "</td></tr>";
    WriteTopLevelBarTail(output, s, context, menuName);
    if (keepVisible) output << "</div>\n";
    WriteSoundEmbeds(s, context, output);

    const CString imageFolder = GetImageUploadFolder(context, s);
    if (!imageFolder.IsEmpty()) context.fileList.CopyFiles(imageFolder);
}

// Take a root with item A, a folder F holding X and Y, then item B. The ids are "QBR" for A,
// "I0QBE6QBP" for F, "I0QBE6QBC" for X, "I0QBE8QBC" for Y and "QBR9" for B. X moves the counter
// twice, once before the loop and once in it. An empty folder writes no children but still
// advances the counter.
void WriteTreeLevel(GenerationContext& context, const CMenuSettings& s, std::ostream& output,
                    const TreeDescription& folder, CString& containerId, int& counter) {
    // Item means that an item's div is still open and must be closed before the next sibling or at
    // the end. A folder leaves nothing open.
    enum class Last { Nothing, Item, Folder };
    // The root needs a depth of -1 to put its children at level 0.
    const int level = folder.depth + 1;
    Last last = Last::Nothing;

    TreeDescription::ChildIterator children(folder);
    bool isFolder = false;
    // A folder's first item is opened before the counter moves on, so it
    // shares its number with the folder line above it.
    FileDescription* first = children.Next(isFolder, true);
    // The loop fetches this child again, finds last at Nothing and writes the item into the div
    // opened here.
    if (first && !isFolder) containerId = WriteTreeItemContainer(level, counter, output, s, first);
    if (level > 0) ++counter;

    while (FileDescription* child = children.Next(isFolder)) {
        if (isFolder) {
            if (last == Last::Item) output << "</div>\n\n";
            const auto& subfolder = *static_cast<const TreeDescription*>(child);
            containerId = WriteTreeFolder(level, counter, subfolder, output, s, context);
            // The recursion overwrites containerId, so an item that follows a folder always opens
            // a container of its own.
            WriteTreeLevel(context, s, output, subfolder, containerId, counter);
            last = Last::Folder;
            continue;
        }
        if (last == Last::Nothing) {
            ++counter;
        } else {
            if (last == Last::Item) output << "</div>\n\n";
            containerId = WriteTreeItemContainer(level, counter, output, s, child);
            ++counter;
        }
        WriteTreeItem(level, *child, output, s, context, containerId);
        last = Last::Item;
    }
    if (last == Last::Item) output << "</div>\n\n";
}

// Below the top the id carries the parent's level, so a folder "I0QBE6QBP" and its first item
// "I0QBE6QBC" differ only in the last letter.
CString WriteTreeItemContainer(int level, int counter, std::ostream& output,
                               const CMenuSettings& s, const FileDescription* entry) {
    CString id;
    if (level == 0)
        id = counter == kFirstCounter ? CString("QBR") : "QBR" + Number(counter);
    else
        id.Format("I%dQBE%dQBC", level - 1, counter);
    output << "<div id=\"" << id << "\"";

    const Highlight colours = LevelHighlight(s, level);
    const bool separator = entry && IsSeparator(*entry);
    // An entry without a link, or a null one, is highlighted only when kHighlightDummies is set.
    const bool active = s.Int(kHighlightDummies) != 0 || (entry && HasLink(*entry));
    if (!separator && active && (!colours.background.IsEmpty() || !colours.text.IsEmpty()))
        WriteHighlightHandlers(output, colours);
    if (entry) WriteTreeItemStyle(*entry, s, output);
    output << " class=\"" << (level == 0 ? CString("QBR") : "QBC" + Number(level - 1)) << "\">\n";
    return id;
}

void WriteTreeItemStyle(const FileDescription& entry, const CMenuSettings& s,
                        std::ostream& output) {
    output << " ";
    if (!entry.GetStatusText().IsEmpty()) output << "st=\"" << entry.GetStatusText() << "\" ";

    // The first colour found wins: the entry's own, the parent's popup colour, then the extra
    // colour for the index of the top-level ancestor. All three may be empty.
    CString background = entry.BgColor();
    if (background.IsEmpty() && entry.parent) background = entry.parent->GetPopupBgColor();
    if (background.IsEmpty()) {
        if (const TreeDescription* top = entry.GetTopLevelParent())
            background = GetExtraColor(s, top->index, false);
    }
    const bool bold = entry.TextStyle().Find("Bold") >= 0;
    const bool italic = entry.TextStyle().Find("Italic") >= 0;
    const bool separator = IsSeparator(entry);
    // Leaving here avoids an empty style attribute; a separator goes on because it needs its
    // height.
    if (background.IsEmpty() && entry.TextColor().IsEmpty() && !bold && !italic && !separator) return;

    output << "style=\"";
    // A length without a unit means nothing to a page in standards mode.
    if (separator) output << "height:" << s.Int(kSeparatorHeight) << "px;";
    if (!background.IsEmpty()) output << "background-color:" << background << ";";
    if (!entry.TextColor().IsEmpty()) output << "color:" << entry.TextColor() << ";";
    if (bold) output << "font-weight:bold;";
    if (italic) output << "font-style:italic;";
    output << "\" ";
}

void WriteTreeItem(int level, const FileDescription& entry, std::ostream& output,
                   const CMenuSettings& s, GenerationContext& context, const CString& containerId) {
    const CString target = TargetAttribute(entry, s);
    // kItemImage acts as a switch here. An entry's own icon replaces the shared picture, which is
    // image 4 of CopyTreeImages, "menui4.gif" for the page "menu.html".
    if (!s.Text(kItemImage).IsEmpty()) {
        output << "<img src=\"";
        if (!entry.icon().IsEmpty())
            output << AttributeValue(entry.icon());
        else
            output << AttributeValue(GetImageHtmlFolder(context, s) + "/" + BaseName(s)) << "i4.gif";
        output << "\"";
        if (s.Int(kTreeImageAltTexts) != 0) output << " alt=\"" << "Item" << "\"";
        output << " style=\"vertical-align:bottom\" class=\"im\" />";
    }
    if (context.leftIcons != 0) WriteLeftIcon(output, entry, s, context);

    const CString text = FileDescription::GetDisplayText(entry);
    // A separator gets neither text nor link; the height from WriteTreeItemStyle gives it its
    // size.
    if (text != "-") {
        if (HasLink(entry)) {
            output << "<a class=\"QBL" << (level == 0 ? CString("R") : "C" + Number(level - 1))
                   << "\" ";
            if (!containerId.IsEmpty()) output << "id=\"" << containerId << "A\" ";
            WriteClickSound(output, s);
            output << "href=\"" << AttributeValue(entry.GetLink()) << "\" " << target << ">" << text
                   << "</a>";
        } else {
            output << text;
        }
    }
    output << entry.textSuffix() << "\n";
    WriteRightIcon(output, entry, s, context);
}

// Writes only the folder's own line. The counter must not move before WriteTreeLevel starts on the
// children, since a first item reuses its value.
CString WriteTreeFolder(int level, int counter, const TreeDescription& folder,
                        std::ostream& output, const CMenuSettings& s, GenerationContext& context) {
    CString id;
    id.Format("I%dQBE%dQBP", level, counter);
    output << "<div id=\"" << id << "\" ";

    Highlight colours = LevelHighlight(s, level);
    if (level == 0) {
        // A top-level folder's extra colour overrides the level's highlight, even when the
        // background switch is off.
        const CString extra = GetExtraColor(s, folder.index, true);
        if (!extra.IsEmpty()) colours.background = extra;
    }
    if (!colours.background.IsEmpty() || !colours.text.IsEmpty()) {
        WriteHighlightHandlers(output, colours);
        output << " ";
    }
    const bool nameToggles = s.Int(kFolderNameToggles) != 0;
    // When names toggle, a click anywhere on the line counts, so neither the image nor the caption
    // gets a link that would act a second time.
    if (nameToggles) {
        output << "onclick=\"";
        WriteToggleCall(output, s, level, counter);
        output << "\" ";
    }
    WriteTreeItemStyle(folder, s, output);
    output << "class=\"QBP" << level << "\">\n";

    const bool bareImage = s.Int(kTreeImageStyle) == kBareImageStyle;
    const bool expandImages = s.Int(kFolderImageChoice) > 0;
    if (expandImages) {
        if (!nameToggles) {
            output << "\t<a href=\"javascript:void(0);\" onclick=\"";
            WriteToggleCall(output, s, level, counter);
            output << ";return false\">\n";
        }
        // Levels that start expanded show the collapse image.
        const int image = level < s.Int(kHideAboveLevel) - 1 ? 1 : 0;
        // With kHideAboveLevel at 3, folders on levels 0 and 1 get image 1 and those on level 2
        // get image 0, in step with WriteTreeCss, which hides levels from 3 on unless folders are
        // remembered. The image id is the div's id with "M" in front.
        output << "\t<img id=\"MI" << level << "QBE" << counter << "QBP" << "\" src=\""
               << AttributeValue(GetImageHtmlFolder(context, s) + "/" + BaseName(s)) << "i" << image
               << ".gif\" ";
        if (!bareImage) output << "class=\"im\"";
        output << " style=\"border-style:none;" << (bareImage ? "" : "vertical-align:bottom") << "\""
               << " ";
        if (s.Int(kTreeImageAltTexts) != 0) output << "alt=\"Click to expand or collapse folder\" ";
        output << " />";
        if (!nameToggles) output << "</a>";
    }
    if (!bareImage) output << " ";
    // The left icon is written only when the expand images are off, as both stand before the
    // caption.
    if (!expandImages && context.leftIcons != 0) WriteLeftIcon(output, folder, s, context);

    const CString target = TargetAttribute(folder, s);
    const bool linked = !nameToggles && HasLink(folder);
    if (linked) {
        output << "<a class=\"QBLP" << level << "\" " << "id=\"" << id << "A\" ";
        WriteClickSound(output, s);
        output << "href=\"" << AttributeValue(folder.GetLink()) << "\" " << target << ">";
    }
    output << FileDescription::GetDisplayText(folder);
    if (linked) output << "</a>";
    output << folder.textSuffix();
    WriteRightIcon(output, folder, s, context);
    output << "\n" << "</div>\n\n";
    return id;
}

// Stretches the "empty.gif" that CopyTreeImages provides to the given width, at a height of 1, to
// hold the icon column open. A null className leaves out the class attribute.
void WriteSpacerImage(GenerationContext& context, const CMenuSettings& s, std::ostream& output,
                      const char* className, bool trailingSpace, int width) {
    output << " <img src='" << AttributeValue(JoinPath(GetImageHtmlFolder(context, s), "empty.gif", true)) << "' "
           << "width='" << width << "' height='1' ";
    if (className) output << "class='" << className << "' ";
    output << "style='border-style:none;vertical-align:middle' alt='' />";
    if (trailingSpace) output << " ";
}

// The image-drawn top-level bar: options, item records and the plug-in run.
#include "generator/ImageTopLevel.h"

#include <cstdlib>

#include "document/MenuSettings.h"
#include "generator/ColorNames.h"
#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/ItemArrays.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

const char kSchemeSettings[] = "BitmapSchemeFileSettings";
const char kImageMarker[] = "img name='qbimg' src='";

CString SchemeString(const SkinFile& skin, const char* key) {
    CString text;
    skin.ReadString(kSchemeSettings, key, text);
    return text;
}

// The default is both the starting value and the fallback handed to ReadInt, which lets SetMargins
// use -1 for a margin that is not set.
int SchemeInt(const SkinFile& skin, const char* key, int defaultValue) {
    int value = defaultValue;
    skin.ReadInt(kSchemeSettings, key, value, defaultValue);
    return value;
}

COLORREF ColorOrWhite(const CString& text) { return text.IsEmpty() ? 0xFFFFFF : ParseColorString(text); }


// Text alignment of the plug-in (0 left, 1 centre, 2 right) from the setting
// (1 right, 2 left, else centre).
int PlugInTextAlignment(int setting) { return setting == 1 ? 2 : setting == 2 ? 0 : 1; }

// Turns the skin's margins into a left and a right value. It reads o.textAlignment, so
// FillImageOptions has to set that before the call.
void SetMargins(const SkinFile& skin, ImagePlugIn::Options& o) {
    const int left = SchemeInt(skin, "TopLevelMinHorizontalMarginLeft", -1);
    const int right = SchemeInt(skin, "TopLevelMinHorizontalMarginRight", -1);
    const int margin = SchemeInt(skin, "TopLevelMinHorizontalMargin", 0);
    // With neither side set, the side the text is aligned to gets 1 and the other the general
    // margin. A margin of 10 gives 1 and 10 for left alignment, 10 and 1 for right, and 10 on both
    // sides for centre.
    if (left == -1 && right == -1) {
        const int a = o.textAlignment;
        o.minMarginLeft = a == 0 ? 1 : margin;
        o.minMarginRight = a == 2 ? 1 : margin;
        if (o.minMarginLeft == -1) o.minMarginLeft = 1;
    } else if (left == -1) {
        o.minMarginLeft = 1;
        o.minMarginRight = right;
    } else {
        o.minMarginLeft = left;
        o.minMarginRight = right;
    }
    // Covers a right side still at -1: a left of 8 with no right ends as 8 and 1.
    if (o.minMarginRight == -1) o.minMarginRight = 1;
}

void FillImageOptions(const CString& menuName, const CMenuSettings& s, const GenerationContext& context,
                      ImagePlugIn::Options& o) {
    const SkinFile& skin = context.Skin(s);
    CString open, item, separator, close, popupOpen, popupItem, popupClose;
    CString openHover, closeHover, itemHover, separatorLeftHover, separatorRightHover;
    int itemWidth = 0, popupItemWidth = 0, itemHeight = 0;
    skin.ReadBitmapPaths(open, item, separator, close, popupOpen, popupItem, popupClose, itemWidth,
                         popupItemWidth, itemHeight, openHover, closeHover, itemHover, separatorLeftHover,
                         separatorRightHover);

    o.menuName = menuName;
    // For page index.htm and menu m1 the base is index_m1, so the single image is index_m1.png and
    // WriteImageTable's pieces are index_m1_b.png, index_m1_i0.png and so on.
    o.baseName = RemoveExtension(s.Text(kPageFileName)) + "_" + menuName;
    o.imageUploadFolder = GetImageUploadFolder(context, s);
    o.imageHtmlFolder = GetImageHtmlFolder(context, s);
    CreateFolderPath(o.imageUploadFolder);
    o.singleImagePath = JoinPath(o.imageUploadFolder, o.baseName + ".png");

    o.scale = s.Int(kAntiAlias) ? 2 : 1;
    // Only False turns transparency off, so an empty value leaves it on. True colour below is the
    // reverse: only True turns it on.
    o.transparent = SchemeString(skin, "TopLevelMenuTransparency").CompareNoCase("False") == 0 ? 0 : 1;
    o.backgroundColor = ColorOrWhite(s.Text(kBarBackgroundColour));
    o.textColor = ColorOrWhite(s.Text(kTopLevelTextColour));
    const StrList& families = s.List(kTopLevelFontFamilies);
    o.fontFamily = families.IsEmpty() ? CString() : families.GetHead();
    o.fontSize = ImagePlugIn::FontSizeInPixels(s.Text(kTopLevelFontSize));
    o.trueColor = SchemeString(skin, "TopLevelMenuTrueColor").CompareNoCase("True") == 0 ? 1 : 0;
    o.bold = s.Int(kTopLevelBold);
    o.italic = s.Int(kTopLevelItalic);

    o.beginImage = GetSkinImagePath(open);
    o.itemImage = GetSkinImagePath(item);
    o.endImage = GetSkinImagePath(close);
    o.separatorImage = GetSkinImagePath(separator);
    o.topPadding = o.bottomPadding = s.Int(kVerticalPadding);
    o.leftPadding = o.rightPadding = s.Int(kItemSpace);
    const CString vAlign = SchemeString(skin, "TopLevelVAlign");
    o.verticalAlignment = vAlign.CompareNoCase("Top") == 0 ? 0 : vAlign.CompareNoCase("Bottom") == 0 ? 2 : 1;
    o.textAlignment = PlugInTextAlignment(s.Int(kTopLevelAlignment));
    o.spaceBefore = o.spaceAfter = 0;
    // The setting and the option run opposite ways: orientation 0 is a horizontal bar and gives 1
    // here.
    o.horizontal = s.Int(kOrientation) == 0 ? 1 : 0;
    o.imageSpacing = 2;
    o.fixedHeightOn = itemHeight > 0 ? 1 : 0;
    o.fixedHeight = itemHeight;
    o.reserved = 0;
    o.layoutMode = GetBitmapTopLevelMode(s, skin);
    o.barWidth = std::atoi(s.Text(kMenuBarWidth));
    o.spread = o.barWidth != 0 ? 1 : 0;

    o.hoverBeginImage = GetSkinImagePath(openHover);
    o.hoverEndImage = GetSkinImagePath(closeHover);
    o.hoverItemImage = GetSkinImagePath(itemHover);
    // In the table layouts an item without a hover image falls back to its normal one. itemImage
    // and layoutMode have to be set before this line.
    if (o.hoverItemImage.IsEmpty() && o.layoutMode != 0) o.hoverItemImage = o.itemImage;
    o.hoverSeparatorLeftImage = GetSkinImagePath(separatorLeftHover);
    o.hoverSeparatorRightImage = GetSkinImagePath(separatorRightHover);
    o.popupBeginImage = GetSkinImagePath(popupOpen);
    o.popupItemImage = GetSkinImagePath(popupItem);
    o.popupEndImage = GetSkinImagePath(popupClose);
    o.hoverTextColor = ParseColorString(s.Text(kTopLevelHighlightTextColour));
    o.hueShift = s.Int(kHueShift);
    o.saturationShift = s.Int(kSaturationShift);
    o.luminanceShift = s.Int(kLuminanceShift);

    SetMargins(skin, o);
}

// The icon when its file exists; a missing one is logged and left out.
void AddIcon(const CString& path, StrList& images) {
    if (path.IsEmpty()) return;
    if (FileExists(path))
        images.AddTail(path);
    else
        GenerationLog::AddText("Error: Cannot copy file: " + path);
}

// The caption the plug-in draws: no embedded image, line-break tags as breaks.
CString ItemText(CString text) {
    // Everything from the image tag on is dropped, text after it included. The test at > 0 below
    // keeps text[at - 1] in range when the marker comes first.
    int at = text.Find(kImageMarker);
    if (at >= 0) {
        // The tag's "<" goes with it.
        if (at > 0 && text[at - 1] == '<') --at;
        text = text.Left(at);
    }
    // Replace is case-sensitive, so each spelling has its own call.
    text.Replace("<br>", "\n");
    text.Replace("<BR>", "\n");
    text.Replace("<Br>", "\n");
    return text;
}

}  // namespace

// The position of an entry gives its id. The handlers differ with the layout: with bitmap hover
// they pass the item's id to the script, otherwise a rectangle that WriteImageMap fills in.
void BuildImageItemData(const CString& menuName, const CMenuSettings& s, const SkinFile& skin,
                        const TreeDescription& root, int horizontal, ImagePlugIn::ItemList& items) {
    const CString& n = menuName;
    // Needs per-item images as well as a bitmap skin: in layout mode 0 the whole bar is one image,
    // so there is no single item image to change.
    const bool bitmapHover = s.Int(kBitmapSchemeFlag) != 0 && !s.Text(kSkinName).IsEmpty() &&
                             s.Int(kGenerationMethod) != 0 && GetBitmapTopLevelMode(s, skin) != 0;
    const bool openOnClick = s.Int(kOpeningEvent) != 0;
    // Counts folders only, while item ids count all entries. For link, folder, link, folder the
    // ids run from m1tlm0 to m1tlm3, and the pop-ups m1mn1 and m1mn2 belong to m1tlm1 and m1tlm3.
    int folders = 0;

    TreeDescription::ChildIterator children(root);
    bool isFolder = false;
    while (const FileDescription* entry = children.Next(isFolder)) {
        QB_MENU_ITEM_DATA item;
        item.itemId.Format("%stlm%d", n.GetString(), static_cast<int>(items.size()));
        item.text = ItemText(entry->text);
        // secondLink only decides whether there is a link; GetItemLink takes the address from
        // entry->link. An item without one gets a link that loads nothing.
        item.link = entry->secondLink.IsEmpty() ? CString() : GetItemLink(s, *entry);
        if (item.link.IsEmpty()) item.link = "javascript:void(0);";
        item.target = entry->frame;
        // The entry's own frame wins; the default target is used only with frames on.
        if (item.target.IsEmpty() && s.Int(kFrames)) item.target = s.Text(kDefaultTargetFrame);
        AddIcon(entry->LeftIcon(), item.imagesBefore);
        AddIcon(entry->RightIcon(), item.imagesAfter);
        item.fixedWidth = s.Int(kFixedWidthSwitch) && s.Int(kFixedWidth) > 0 && horizontal ? s.Int(kFixedWidth) : 0;
        item.bold = entry->TextStyle().Find("Bold") >= 0 ? 1 : 0;
        item.italic = entry->TextStyle().Find("Italic") >= 0 ? 1 : 0;
        item.underline = 0;
        item.colorOverride = entry->TextColor().IsEmpty() ? 0 : 1;
        item.textColor = item.colorOverride ? static_cast<int>(ParseColorString(entry->TextColor())) : 0;

        CString open;
        if (isFolder) {
            ++folders;
            CString popup;
            popup.Format("%smn%d", n.GetString(), folders);
            item.hasSubMenu = 1;
            open = "exM(" + n + ",'" + popup + "',";
            // Gives exM(m1,'m1mn1','m1tlm0',event) with bitmap hover, else
            // exM(m1,'m1mn1','coords',0,$c), whose $c stays until WriteImageMap puts the rectangle
            // in.
            open += bitmapHover ? "'" + item.itemId + "',event)" : CString("'coords',0,$c)");
            item.mouseOut = "coM(" + n + ",'" + popup + "'";
            if (bitmapHover) item.mouseOut += ",'" + item.itemId + "'";
            item.mouseOut += ")";
            // The click now opens the pop-up, so the folder's own link must not load a page at the
            // same time.
            if (openOnClick) item.link = "javascript:void(0);";
            // Added at the tail, so the arrow comes after the entry's own right icon.
            if (s.Int(kTopLevelArrows) && horizontal)
                item.imagesAfter.AddTail(
                    JoinPath(JoinPath(GetAppFolder(), "graphics"), GetArrowImageName(s.Int(kArrowStyle), false)));
        } else if (bitmapHover) {
            // A plain entry calls exM too, with none in place of a pop-up name, but gets no
            // mouseOut here.
            open = "exM(" + n + ",'none','',event)";
        }
        // The opening handler goes to exactly one of the two events; the other stays empty.
        if (!open.IsEmpty()) (openOnClick ? item.click : item.mouseOver) = open;
        items.push_back(item);
    }
}

int RenderImageTopLevelMenu(const CString& menuName, const CMenuSettings& settings, GenerationContext& context,
                            const TreeDescription& root, CString& html) {
    // The options come first because the items need options.horizontal.
    ImagePlugIn::Options options;
    FillImageOptions(menuName, settings, context, options);
    ImagePlugIn::ItemList items;
    BuildImageItemData(menuName, settings, context.Skin(settings), root, options.horizontal, items);
    // The block's arrow is for vertical bars; horizontal ones carry it per item.
    bool found = false;
    GetArrowImagePath(options.horizontal != 0, settings, options.arrowImage, found);
    options.arrowOn = found ? 1 : 0;
    return ImagePlugIn::Generate(ImagePlugIn::GetLibraryPath(), options, items, menuName + "map", html);
}

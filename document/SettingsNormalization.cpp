// The two settings records keep many values twice: in the form the options and
// the job file set, and in the per-block form the generator and the file
// formats read. NormalizeSettings pushes the first into the second (with
// repairs); UpdateDerivedSettings pulls it back.
#include "document/MenuProject.h"

#include "generator/base/GenerationLog.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"
#include "document/ProjectSettingsKeys.h"

using namespace MenuKey;

namespace {

// Folder images of the tree menu by the image choice 1 to 11: collapse, expand.
const char* const kFolderImages[11][2] = {
    {"col1.gif", "exp1.gif"},   {"col2.gif", "exp2.gif"},   {"col33.gif", "exp33.gif"},
    {"col5.gif", "exp5.gif"},   {"col6.gif", "exp6.gif"},   {"col8.gif", "exp8.gif"},
    {"col7.gif", "exp7.gif"},   {"col11.gif", "exp11.gif"}, {"col12.gif", "exp12.gif"},
    {"col13.gif", "exp13.gif"}, {"col14.gif", "exp14.gif"},
};

int Flag(bool set) { return set ? 1 : 0; }

// Drops trailing "\" and "/"; a folder that is only separators keeps its first
// one, so "/" stays the root instead of becoming "no folder".
void TrimTrailingSeparators(CString& folder) {
    // The lower limit of 1 also covers an empty folder, whose characters are then never read.
    // "out\/" becomes "out" and "//" becomes "/".
    int length = folder.GetLength();
    while (length > 1 && (folder[length - 1] == '\\' || folder[length - 1] == '/'))
        --length;
    if (length < folder.GetLength())
        folder = folder.Left(length);
}

void RefillFontFamilies(StrList& families, const CString& faces) {
    // Emptied first so that families from an earlier run do not linger beside the new ones.
    families.RemoveAll();
    SplitStringList(families, faces);
}

void SetTreeFolderImages(CMenuSettings& g) {
    // Choice 3 takes row 2, "col33.gif" and "exp33.gif". A choice outside 0 to 11 leaves both
    // image names as they were, while the remaining fields below are reset for any choice.
    int choice = g.Int(kFolderImageChoice);
    if (choice == 0) {
        g.Text(kCollapseImage).Empty();
        g.Text(kExpandImage).Empty();
    } else if (choice >= 1 && choice <= 11) {
        g.Text(kCollapseImage) = kFolderImages[choice - 1][0];
        g.Text(kExpandImage) = kFolderImages[choice - 1][1];
    }
    g.Text(kClosedFolderImage).Empty();
    g.Text(kOpenFolderImage).Empty();
    g.Text(kItemImage).Empty();
    g.Int(kTreeImageStyle) = 1;
}

// Block 0 serves the expanded tree's top level like block 1, block 2 its
// pop-up level like block 3.
void CopyTreeBlocks(CMenuSettings& g) {
    g.Text(FontSizeKey(0)) = g.Text(FontSizeKey(1));
    g.Text(FontSizeKey(2)) = g.Text(FontSizeKey(3));
    g.Int(FontSizeSwitchKey(0)) = g.Int(FontSizeSwitchKey(1));
    g.Int(FontSizeSwitchKey(2)) = g.Int(FontSizeSwitchKey(3));
    RefillFontFamilies(g.List(FontFamiliesKey(0)), g.Text(kTopLevelFontFace));
    RefillFontFamilies(g.List(FontFamiliesKey(2)), g.Text(kPopupFontFace));
    // Only colour 0 is copied; the other colours of blocks 0 and 2 keep their own values.
    g.Text(ColourKey(0, 0)) = g.Text(ColourKey(1, 0));
    g.Text(ColourKey(2, 0)) = g.Text(ColourKey(3, 0));
}

void SetStyleFlags(CMenuSettings& g, int block, int style) {
    // The italic field receives 0 or 2, not 0 or 1: style 3 stores bold 1 and italic 2. Code that
    // reads it has to test for non-zero.
    g.Int(BoldKey(block)) = style & 1;
    g.Int(ItalicKey(block)) = style & 2;
}

void SetPresenceFlags(CMenuSettings& g, int block) {
    // The switches follow from whether the values are empty, so this must run after the font
    // lists, colours and backgrounds of the block are final.
    g.Int(FontFamilySwitchKey(block)) = Flag(!g.List(FontFamiliesKey(block)).IsEmpty());
    for (int k = 0; k < 3; ++k)
        g.Int(ColourSwitchKey(block, k)) = Flag(!g.Text(ColourKey(block, k)).IsEmpty());
    g.Int(BackgroundSwitchKey(block)) = Flag(!g.Text(BackgroundKey(block)).IsEmpty());
}

void DefaultFrameNames(CMenuSettings& g) {
    // Both are references into the record, so assigning a default name below changes the record
    // itself.
    CString& popup = g.Text(kPopupMenuFrame);
    CString& topLevel = g.Text(kTopLevelMenuFrame);
    if (popup.IsEmpty() && topLevel.IsEmpty()) {
        g.Int(kFrames) = 0;
        return;
    }
    g.Int(kFrames) = 1;
    // At most one of the names is empty here, as the case of both was handled above.
    if (topLevel.IsEmpty()) {
        topLevel = "menu";
        GenerationLog::AddText(
            "Warning: The top-level menu frame name is undefined. Using default frame name 'menu'.");
    } else if (popup.IsEmpty()) {
        popup = "content";
        GenerationLog::AddText(
            "Warning: The pop-up menu frame name is undefined. Using default frame name "
            "'content'.");
    }
}

// Horizontal 2, horizontal reversed 3, vertical 0, vertical reversed 1.
int DirectionCode(int orientation, int reversed) {
    // Any orientation other than 0 counts as vertical.
    int code = orientation == 0 ? 2 : 0;
    return reversed != 0 ? code + 1 : code;
}

bool IsReversedDirection(int code) { return code == 1 || code == 3; }

void ApplyFullWidthBar(CMenuSettings& g) {
    if (g.Int(kFullWidthBar) != 0) {
        // The switch is turned into a width and cleared, so a width set afterwards is not
        // overwritten by the next call.
        g.Text(kMenuBarWidth) = "100%";
        g.Int(kFullWidthBar) = 0;
    }
}

}  // namespace

// Many steps read what earlier ones wrote, so the order counts: folders are trimmed before they
// are copied, the menu kind is settled before the tree steps test it, and presence flags come
// after the fonts and colours they look at.
void CMenuProject::NormalizeSettings(CMenuProject& project) {
    CMenuSettings& g = project.menuSettings;
    CProjectSettings& w = project.projectSettings;

    g.List(kIndexPages) = w.List(ProjectKey::kIndexPages);
    if (w.Int(ProjectKey::kMarkerMode) == 0)
        w.Int(ProjectKey::kMarkerMode) = 2;
    // Compared before the frame names get their defaults below.
    const CString& popupFrame = g.Text(kPopupMenuFrame);
    // With pop-up frame "menu" and no top-level frame this gives 0. After the defaults the
    // top-level name would be "menu" as well, and the two would wrongly count as the same.
    g.Int(kSameFrame) = Flag(!popupFrame.IsEmpty() && popupFrame == g.Text(kTopLevelMenuFrame));
    g.Int(kSchemeFileVersion) = 2;
    TrimTrailingSeparators(g.Text(kOutputFolder));
    g.Text(kScriptPathRoot) = g.Int(kIncludeType) == 7 ? "<root>" : "";
    TrimTrailingSeparators(g.Text(kScriptUploadFolder));
    // The image folders are overwritten from the script folders on each run, so a value set in
    // them directly does not last.
    g.Text(kImageUploadFolder) = g.Text(kScriptUploadFolder);
    g.Text(kImageHtmlFolder) = g.Text(kScriptHtmlFolder);

    if (g.Int(kHostObjectNumber) == 0) {
        g.Int(kObjectNumber) = 1;
        g.Int(kOptimizeScripts) = 1;
    }
    // Catches a number below 1 that came with a non-zero host object number; the branch above has
    // already set 1 otherwise.
    if (g.Int(kObjectNumber) < 1)
        g.Int(kObjectNumber) = 1;
    if (g.Int(kBitmapSchemeFlag) != 0 &&
        (g.SkinName().IsEmpty() || g.SkinName().CompareNoCase("gray") == 0))
        g.SkinName() = "ZedI";
    if (g.Int(kKeepTransientText) == 0)
        g.Text(kTransientText).Empty();
    // Copied after trimming, so both records hold the same folder text. UpdateDerivedSettings
    // copies it the other way.
    w.Text(ProjectKey::kOutputFolder) = g.Text(kOutputFolder);

    if (g.Int(kScrollOutTime) > 0)
        g.FadingTime() = 0;
    if (g.Int(kTransitionSteps) < 2)
        g.Int(kTransitionSteps) = 2;
    ApplyFullWidthBar(g);
    // A horizontal menu has no tree form. Clearing the kind here makes both tree steps below skip
    // it.
    if (g.Orientation() == 0)
        g.MenuKind() = 0;
    g.Int(kTreeImageAltTexts) = 1;
    g.Int(kVisitedLinkSwitch) = Flag(!g.Text(kVisitedLinkColour).IsEmpty());
    if (g.MenuKind() != 0)
        SetTreeFolderImages(g);
    g.Int(kAppearanceDepth) = 1;

    RefillFontFamilies(g.List(FontFamiliesKey(1)), g.Text(kTopLevelFontFace));
    RefillFontFamilies(g.List(FontFamiliesKey(3)), g.Text(kPopupFontFace));
    // For a tree menu, blocks 0 and 2 take over values of blocks 1 and 3; for other menus their
    // fonts and colours stay untouched.
    if (g.MenuKind() != 0)
        CopyTreeBlocks(g);
    for (int block = 0; block < 2; ++block)
        SetStyleFlags(g, block, g.Int(kTopLevelFontStyle));
    for (int block = 2; block < 4; ++block)
        SetStyleFlags(g, block, g.Int(kPopupFontStyle));
    for (int block = 0; block < CMenuSettings::kBlockCount; ++block)
        SetPresenceFlags(g, block);

    DefaultFrameNames(g);
    g.Int(kDirectionCode) = DirectionCode(g.Orientation(), g.Int(kReverseExpand));
    // Reading the flag back from the code reduces it to 0 or 1: orientation 0 with a flag of 5
    // gives code 3 and then flag 1.
    g.Int(kReverseExpand) = Flag(IsReversedDirection(g.Int(kDirectionCode)));
    int arrowStyle = g.Int(kArrowStyle);
    // Styles 1 and 3 switch the small arrows off; every other number, 0 included, switches them
    // on.
    g.Int(kSmallArrows) = Flag(arrowStyle != 1 && arrowStyle != 3);
    g.Int(kClearedFlag) = 0;
    g.Text(kSyncBackground) = g.Text(ColourKey(1, 2));
}

// Works from the block form back to the options. Fonts and styles are read from block 1 for the
// top level and block 3 for the pop-ups; blocks 0 and 2 are not consulted.
void CMenuProject::UpdateDerivedSettings(CMenuProject& project) {
    CMenuSettings& g = project.menuSettings;
    CProjectSettings& w = project.projectSettings;

    g.Int(kSchemeFileVersion) = 2;
    g.Text(kOutputFolder) = w.Text(ProjectKey::kOutputFolder);
    g.Int(kAppearanceDepth) = 1;
    g.Text(kTopLevelFontFace) = JoinStringList(g.List(FontFamiliesKey(1)), ',');
    g.Text(kPopupFontFace) = JoinStringList(g.List(FontFamiliesKey(3)), ',');
    // Flag reduces the stored italic value 2 to 1 before it is weighted: bold 1 and italic 2 give
    // style 3, where the raw values would give 5.
    g.Int(kTopLevelFontStyle) = Flag(g.Int(BoldKey(1)) != 0) + 2 * Flag(g.Int(ItalicKey(1)) != 0);
    g.Int(kPopupFontStyle) = Flag(g.Int(BoldKey(3)) != 0) + 2 * Flag(g.Int(ItalicKey(3)) != 0);
    SetPresenceFlags(g, 1);
    SetPresenceFlags(g, 3);

    // -1 marks a file from before the top-level border had its own options.
    if (g.Int(kTopLevelBorderSize) == -1) {
        // A pop-up border of 2 becomes a top-level border of 2, or 0 when the old switch says
        // there is none. The colour is taken over in both cases.
        g.Int(kTopLevelBorderSize) = g.Int(kNoTopLevelBorder) != 0 ? 0 : g.Int(kPopupBorderSize);
        g.Text(kTopLevelBorderColour) = g.Text(kPopupBorderColour);
    }
    if (g.Int(kFrames) == 0) {
        // NormalizeSettings derives the frames switch from these names, so names left behind would
        // turn frames on again at its next run.
        g.Text(kPopupMenuFrame).Empty();
        g.Text(kTopLevelMenuFrame).Empty();
    }
    // Here the direction code is the source and the flag follows it; codes 1 and 3 give 1.
    g.Int(kReverseExpand) = Flag(IsReversedDirection(g.Int(kDirectionCode)));
    w.List(ProjectKey::kIndexPages) = g.List(kIndexPages);
    ApplyFullWidthBar(g);
}

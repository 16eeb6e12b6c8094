/*
 * Describes the options of a menu skin by adding entries to the group that the caller passes in.
 * An entry joins a label, a help text and a default to the numeric key of a 'g' field, the same
 * keys that MenuSettingsKeys.h computes and the scheme file functions store. The numbers given to
 * AddValue are the values such a field holds, so labels can be reworded while renumbering would
 * change the meaning of saved settings. Defaults here are separate from those in the field table:
 * 'Horizontal space between items' starts at 30 here and at 20 there.
 */
#include "document/OptionCatalogue.h"

#include "document/OptionCatalogueSupport.h"

namespace Document {
namespace OptionCatalogue {

// The character rule for the name stands only in the help text; nothing in this function checks
// it. The returned pointer gives the caller direct access to the name option.
SchemeNameOption* BuildOutput(SchemeOption& group) {
    return &Add<SchemeNameOption>(group, "Skin name",
                                  "The name under which this skin is listed in the editor. Letters, digits, "
                                  "spaces, '-', '_' and '!' only.",
                                  "Untitled", Gs(2000));
}

SchemeOptionEnum* BuildTopLevelMenu(SchemeOption& group) {
    SchemeOption& fonts = Group(group, "Fonts & Colors");
    // Keys 2740 and 2744 are summary fields for the top-level font. WriteSchemePart does not write
    // them; it stores the font list and the bold and italic flags of block 1, at 108, 644 and 724.
    Text(fonts, "Font face", "One or more font names, separated by commas.", "Arial, Helvetica", 2740);
    Text(fonts, "Font size", "A CSS font size, such as x-small, 10px or 12px.", "11px", 1284);
    // The values add up like bits, 1 for bold and 2 for italic, which makes bold italic 3, the
    // same coding WriteSchemePart uses for its flags.
    auto& style = Enum(fonts, "Font style", "Style of the item texts.", 0, 2744);
    style.AddValue("Regular", 0);
    style.AddValue("Bold", 1);
    style.AddValue("Italic", 2);
    style.AddValue("Bold Italic", 3);
    // These keys belong to appearance block 1: 812 is 800 + 12 * 1 + 4 * 0, and the two highlight
    // colours follow in steps of 4. Their switches are separate fields, 1052, 1056 and 1060, which
    // the entries here do not name.
    Color(fonts, "Text color", "Color of the item texts.", "#000000", 812);
    Color(fonts, "Highlight text color", "Color of the text of the item under the cursor.", "#FFFFFF", 816);
    Color(fonts, "Highlight background", "Background color of the item under the cursor.", "#003366", 820);
    Color(fonts, "Background color", "Background color of the menu bar.", "#B2CFEB", 1444);
    auto& underline = Enum(fonts, "Underline links", "When the item texts are underlined.", 1, 1620);
    underline.AddValue("Never underline links", 0);
    underline.AddValue("Underline links on hover", 1);
    underline.AddValue("Always underline links", 2);

    SchemeOption& fixed = Group(group, "Fixed item width");
    Bool(fixed, "Enable fixed item width",
         "All top-level items get the same width instead of one taken from their text (horizontal menus). "
         "The total width of the bar is set by 'Menu bar width'.",
         false, 2804);
    // Integer takes its default as text, so a width can start out empty, which is different from
    // 0.
    Integer(fixed, "Width", "The width of the top-level items, in pixels.", "", 2808);

    // The reference matters: the address is returned at the end, so it must be that of the option
    // Enum added. A plain local copy would be gone by then.
    auto& orientation = Enum(group, "Menu orientation", "", 0, 1944);
    orientation.AddValue("Horizontal", 0);
    orientation.AddValue("Vertical", 1);

    // This is a text option although it holds a width, because the field also accepts a percent
    // value or nothing at all.
    Text(group, "Menu bar width",
         "Total width of the menu bar in pixels (500) or percent (100%). Empty: computed from the other "
         "options and the widths of the item texts. No effect for bitmap schemes or with a fixed item width.",
         "", 2980);
    // The numbers do not follow the order on screen: left is 2, not 0. They are what key 1932
    // stores in the bitmap section.
    auto& alignment = Enum(group, "Text alignment", "Alignment of the item texts.", 0, 1932);
    alignment.AddValue("Center", 0);
    alignment.AddValue("Right", 1);
    alignment.AddValue("Left", 2);
    auto& opening = Enum(group, "Opening event", "The action that opens the first-level pop-up menus.", 0, 1956);
    opening.AddValue("User moves cursor over the item", 0);
    opening.AddValue("User clicks the item", 1);
    Bool(group, "Keep on top when scrolling",
         "Keeps the menu bar visible near the top of the window while the page scrolls.", false, 3044);
    Integer(group, "Top margin", "Distance between the menu bar and the top edge of the window, in pixels.", "0",
            3048);
    Integer(group, "Horizontal space between items", "Space between two top-level items, in pixels.", "30", 1980);
    Integer(group, "Vertical padding", "Padding above and below the texts of the top-level items, in pixels.", "5",
            1964);
    Color(group, "Border color", "Color of the border of the menu bar.", "#FFFFFF", 3096);
    Integer(group, "Border size", "Width of the border in pixels; 0 removes the border.", "0", 3100);
    Bool(group, "Add item separators", "Draws a separator line between the top-level items.", true, 1984);
    Integer(group, "Opacity (transparency)", "0 to 100; 100 is fully opaque.", "100", 2976);
    Bool(group, "Show arrows", "Shows arrows on the top-level items that have sub-menus.", true, 1988);
    return &orientation;
}

void BuildTreeMenu(SchemeOption& group) {
    // The switch doubles as the menu kind in key 3324, where 0 is a drop-down menu and 1 a tree.
    // The condition that the menu be vertical is only described here; this function does not tie
    // it to 'Menu orientation'.
    Bool(group, "Vertical menu without popups (variable size)",
         "Vertical menus only: sub-items are inserted below their parent item instead of in a pop-up menu.",
         false, 3324);
    Integer(group, "Upon loading hide all items above level",
            "When the page loads, the tree is shown expanded up to this level.", "1", 1780);
    Bool(group, "Clicking folder name expands/collapses",
         "Clicking the text of an item with sub-items expands or collapses it.", false, 1668);
    Bool(group, "Remember expanded folders", "The expanded folders are kept for the visitor's next visit.", false,
         1676);
    Bool(group, "Collapse all siblings when expanding a folder",
         "Expanding a folder collapses the other folders of its level.", false, 2628);
    // The colour is stored apart from its switch, key 1616, which is 1 when a colour is set. The
    // scheme file holds the two side by side.
    Color(group, "Color of visited links", "Text color of the items whose links were visited.", "#E0E0E0", 1612);
    // The offset is a number of pixels but its field is text, and WriteSchemePart writes it as a
    // string.
    Text(group, "Offset between levels", "Horizontal indent of a child under its parent, in pixels.", "20", 1716);
    // Its values come from the skin; the options panel fills them in.
    Enum(group, "'Expand/collapse folder' images", "", 0, 3328);
}

void BuildBitmapScheme(SchemeOption& group) {
    auto& method = Enum(group, "Top-level menu generation method", "", 0, 2660);
    method.AddValue("HTML code", 0);
    method.AddValue("Generate images with hover effect", 1);
    method.AddValue("Generate images without hover effect", 2);
    Bool(group, "Popup bitmap background", "Pop-up menus get bitmap backgrounds where possible.", true, 2680);
    Bool(group, "Apply anti-alias effect",
         "Draws the top-level texts anti-aliased. No effect with the generation method 'HTML code'.", false, 3040);
    // The limits of the three shifts appear only in the help texts; the calls pass no range.
    Integer(group, "Color shift", "Hue offset of the skin images, -128 to +128.", "0", 3000);
    Integer(group, "Luminance shift", "Luminance offset of the skin images, -128 to +128.", "0", 3036);
    Integer(group, "Saturation shift", "Saturation offset of the skin images, -128 to +128.", "0", 3032);
}

void BuildFrames(SchemeOption& group) {
    // ReadSchemePart and ReadBitmapPart do not touch the three frame names, so loading those parts
    // leaves them as they were.
    Text(group, "Top-level menu frame", "Name of the frame that holds the menu bar.", "", 2700);
    Text(group, "Pop-up menu frame", "Name of the frame in which the pop-up menus appear.", "", 2532);
    Text(group, "Default target frame",
         "Frame in which the item links open; the window names \"_blank\", \"_top\" and \"_parent\" are "
         "allowed.",
         "", 2704);
}

void BuildMisc(SchemeOption& group) {
    // The position in this array is the value stored in key 2800: 'Inverted' is 2 and 'Navy Blue'
    // 14. New styles belong at the end, since an insertion would renumber those after it. 'Blue'
    // stands at both 4 and 13, so a label alone does not identify a style.
    static const char* const arrows[] = {"Black",  "Large Black", "Inverted",    "Large Inverted", "Blue",
                                         "Red",    "Yellow",      "Green",       "Purple",         "Orange",
                                         "Pink",   "Light Green", "Light Blue",  "Blue",           "Navy Blue"};
    auto& arrow = Enum(group, "'Expand pop-up' arrow style", "", 0, 2800);
    // The bound comes from the array itself, so an added name needs no change here.
    for (int value = 0; value < static_cast<int>(sizeof arrows / sizeof *arrows); ++value)
        arrow.AddValue(value, arrows[value], value);
    Integer(group, "Icon column width",
            "Width reserved for the item icons, in pixels; it also moves the item texts to the right.", "20", 3104);
    Bool(group, "Highlight dummy items", "Items with neither a link nor a sub-menu are highlighted on hover.", true,
         3316);
    Bool(group, "Synchronization of menu with current URL",
         "The menu follows the page being shown (or the content frame). Needs absolute links.", false, 2652);
}

}  // namespace OptionCatalogue
}  // namespace Document

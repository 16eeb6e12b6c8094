/*
 * Builds the pop-up menu part of the catalogue: sub-groups, options and their default values.
 * BuildPopupMenus passes its group to five local builders, each of which opens one sub-group in
 * it, and then adds further options directly to the group. Children are appended, so the order of
 * the calls is the order of the options, and a second run on the same group would add everything
 * again. The closing number of a call goes into the option's key, together with a kind, text or
 * integer, that the helper picks.
 */
#include "document/OptionCatalogue.h"
#include "document/OptionCatalogueSupport.h"

namespace Document {
namespace OptionCatalogue {

namespace {

void BuildFonts(SchemeOption& group) {
    SchemeOption& fonts = Group(group, "Fonts & Colors");
    Text(fonts, "Font face", "One or more font names, separated by commas.", "Arial, Helvetica", 2748);
    // The size is a text option rather than an integer, so its value carries the CSS unit, as in
    // "11px".
    Text(fonts, "Font size", "A CSS font size, such as x-small, 10px or 12px.", "11px", 1292);
    auto& style = Enum(fonts, "Font style", "Style of the item texts.", 0, 2752);
    // The default passed to Enum is one of these numbers, not a label: 0 makes Regular the
    // starting style.
    style.AddValue("Regular", 0);
    style.AddValue("Bold", 1);
    style.AddValue("Italic", 2);
    style.AddValue("Bold Italic", 3);
    Color(fonts, "Text color", "Color of the item texts.", "#000000", 836);
    Color(fonts, "Highlight text color", "Color of the text of the item under the cursor.", "#FFFFFF", 840);
    Color(fonts, "Highlight background", "Background color of the item under the cursor.", "#003366", 844);
    Color(fonts, "Background color", "Background color of the pop-up menus.", "#B2CFEB", 1452);
    auto& underline = Enum(fonts, "Underline links", "When the item texts are underlined.", 0, 2984);
    underline.AddValue("Never underline links", 0);
    underline.AddValue("Underline links on hover", 1);
    underline.AddValue("Always underline links", 2);
    Bool(fonts, "Make selected item bold", "The text of the item under the cursor turns bold.", false, 2996);
}

void BuildEffects(SchemeOption& group) {
    SchemeOption& effects = Group(group, "Special effects");
    // This and the three groups below hang from effects, not from group, so they sit one level
    // deeper than the other sub-groups.
    SchemeOption& colors = Group(effects, "Multi-colored backgrounds");
    // With two extra colors the cycle has three steps: the first four top-level items get normal,
    // first extra, second extra and normal again.
    Text(colors, "Extra background colors",
         "Comma-separated colors. The pop-up menus under the first top-level item keep the normal background, "
         "those under the second take the first extra color, and so on, starting again from the normal color "
         "when the list is used up.",
         "", 2988);
    Text(colors, "Extra highlight colors",
         "Comma-separated colors for the highlight background, used by the same rule as the extra background "
         "colors.",
         "", 2992);

    SchemeOption& shadow = Group(effects, "Shadow effect");
    Bool(shadow, "Add shadow effect", "Pop-up menus cast a shadow.", false, 2788);
    Integer(shadow, "Shadow size", "Size of the shadow, in pixels.", "3", 2772);
    Color(shadow, "Shadow color", "Color of the shadow.", "#000000", 2776);

    SchemeOption& glow = Group(effects, "Glow effect");
    Bool(glow, "Add glow effect", "Pop-up menus glow.", false, 2792);
    Integer(glow, "Radiance size", "Size of the glow, in pixels.", "6", 2780);
    Color(glow, "Radiance color", "Color of the glow.", "#7b68ee", 2784);

    SchemeOption& transition = Group(effects, "Transition effect");
    // Both times start at 0, so neither transition runs until the author sets one of them. Steps
    // counts for whichever is set.
    Integer(transition, "Fading time (ms)",
            "Fade-in time in milliseconds; 0 means no fading. Does not combine with scrolling out.", "0", 1912);
    Integer(transition, "Scroll-out time (ms)",
            "Slide-out time in milliseconds; 0 means none. Does not combine with fading.", "0", 3140);
    Integer(transition, "Steps", "Number of steps of either transition.", "8", 3144);
    Bool(transition, "Only top popups", "Yes: only the first-level pop-up menus use the transition.", false, 3148);
    Integer(transition, "Delay before open",
            "Milliseconds before a pop-up menu opens; 0 closes the open pop-up at once when another item is "
            "hovered.",
            "0", 3308);
}

void BuildPositioning(SchemeOption& group) {
    SchemeOption& positioning = Group(group, "Positioning");
    auto& bar = Tuple(positioning, "Distance to menu bar",
                      "Distance of the first-level pop-up menus from the menu bar, in pixels.");
    // The tuple is the parent here and is given no value or key itself. Both tuples name their
    // parts X and Y; the keys tell them apart, 2764 and 2768 here against 3332 and 3336 below.
    Integer(bar, "X", "Extra horizontal offset, positive or negative.", "0", 2764);
    Integer(bar, "Y", "Extra vertical offset, positive or negative.", "0", 2768);
    auto& parent = Tuple(positioning, "Distance to parent pop-up",
                         "Distance of a pop-up menu from its parent pop-up menu, in pixels (second and deeper "
                         "levels).");
    Integer(parent, "X", "Extra horizontal offset, positive or negative.", "0", 3332);
    Integer(parent, "Y", "Extra vertical offset, positive or negative.", "0", 3336);
    Bool(positioning, "Reverse expand direction",
         "Pop-up menus open upwards (horizontal menu) or to the left (vertical menu).", false, 2760);
}

void BuildClosing(SchemeOption& group) {
    SchemeOption& closing = Group(group, "Closing");
    // The default 1 selects closing when the cursor moves outside. With the delay below at 1000,
    // the menus then close one second after the cursor leaves.
    auto& event = Enum(closing, "Event", "The action that closes the pop-up menus.", 1, 1976);
    event.AddValue("User clicks outside", 0);
    event.AddValue("User moves the cursor outside", 1);
    Integer(closing, "Popups automatically close after ... (ms)",
            "Milliseconds after the cursor leaves the menu.", "1000", 1972);
}

void BuildScrollbar(SchemeOption& group) {
    SchemeOption& scrollbar = Group(group, "Optional Scrollbar");
    Bool(scrollbar, "Enable optional scrollbar", "Pop-up menus that do not fit on the screen scroll.", true, 2676);
    // At the defaults a menu scrolls 10 pixels every 50 milliseconds, that is 20 steps or 200
    // pixels a second.
    Integer(scrollbar, "Scroll delay (ms)", "Milliseconds between two scroll steps.", "50", 3208);
    Integer(scrollbar, "Scroll step", "Pixels per scroll step.", "10", 3212);
}

}  // namespace

void BuildPopupMenus(SchemeOption& group) {
    BuildFonts(group);
    BuildEffects(group);
    BuildPositioning(group);
    BuildClosing(group);
    BuildScrollbar(group);

    // The pop-up alignment values are 100 to 102, unlike the top-level one's.
    auto& alignment = Enum(group, "Text alignment", "Alignment of the item texts.", 100, 2640);
    alignment.AddValue("Center", 101);
    alignment.AddValue("Right", 102);
    // Left is the default although it is added last: the 100 given to Enum is a value, not a
    // position in the list.
    alignment.AddValue("Left", 100);
    Color(group, "Border color", "Color of the borders of the pop-up menus.", "#FFFFFF", 1960);
    Integer(group, "Border size", "Width of the borders in pixels; 0 removes the borders.", "1", 1916);
    Bool(group, "Add item separators", "Draws a separator line between the items.", true, 1924);
    Integer(group, "Item padding", "Padding around the item texts, in pixels.", "5", 1940);
    Integer(group, "Menu width", "Width of the pop-up menus, in pixels. No effect for bitmap-based pop-up menus.",
            "150", 1936);
    Bool(group, "Fit width", "First-level pop-up menus take the width of their top-level item.", false, 1908);
    Integer(group, "Opacity (transparency)", "0 to 100; 100 is fully opaque.", "75", 1920);
    Bool(group, "Force keep on top",
         "Keeps the pop-up menus above drop-down list controls, at the cost of part of the transparency effect.",
         false, 3092);
    // This concerns only items whose text is a lone "-"; the lines between ordinary items are
    // switched by the separator option above.
    Integer(group, "White-space separator height",
            "Height in pixels of a separator item (an item whose text is \"-\").", "10", 3312);
    Bool(group, "Show arrows", "Shows arrows on the items that have sub-menus.", true, 3320);
}

}  // namespace OptionCatalogue
}  // namespace Document

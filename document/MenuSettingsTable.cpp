#include "document/MenuSettings.h"

#include "document/FieldTableRows.h"

// The field table of the 'g' record. Comments name the option or the use of a
// field where it has one; the others are carried unchanged.

using namespace FieldTableRows;

const char* const CMenuSettings::kStylesheetSkeleton =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
    "<xsl:output method=\"html\" version=\"4.0\"/>\r\n"
    "\r\n"
    "<!-- insert your XSL transformations here -->\r\n"
    "\r\n"
    "</xsl:stylesheet>";

SettingsFieldTable CMenuSettings::BuildTable() {
    // Built here rather than at namespace scope: the table may be wanted
    // while other files are still being initialised.
    const std::vector<const char*> kFontFamilies = {"Verdana", "Arial", "Helvetica"};

    const std::vector<const char*> kIndexPageNames = {
        "index.htm",     "index.html",   "index.shtm",   "index.shtml",  "index.asp",    "index.php",
        "index.php3",    "index.php4",   "index.cfm",    "default.htm",  "default.html", "default.shtm",
        "default.shtml", "default.asp",  "default.php",  "default.php3", "default.php4", "default.cfm",
    };

    const std::vector<std::pair<const char*, const char*>> kSearchLabels = {
        {"Link to previous results", "&lt;&lt;&nbsp;Previous"},
        {"Link to next results", "Next&nbsp;&gt;&gt;"},
        {"Total result count", "Total results"},
        {"Currently displayed result numbers", "Displaying results"},
        {"Search submit button", "Search"},
        {"No results.", "No document matches your query."},
    };

    SettingsFieldTable t('g');
    // The rows below make about 630 fields: grown one at a time, they would be
    // copied ten times over into ever larger blocks at every start.
    t.Reserve(640);
    // The twenty appearance blocks: member key = base + i * step.
    for (int i = 0; i < kBlockCount; ++i) {
        t.Int(4 * i, 1, Q());                     // font-family switch
        t.List(80 + 28 * i, kFontFamilies, Q());  // font families, first choice first
        t.Int(640 + 4 * i, 0, Q());               // bold
        t.Int(720 + 4 * i, 0, Q());               // italic
        t.Text(800 + 12 * i, "#003063", Q());     // text colour
        t.Text(804 + 12 * i, "", Q());            // highlight text colour
        t.Text(808 + 12 * i, "", Q());            // highlight background
        t.Int(1040 + 12 * i, 1, Q());             // switches of the three colours
        t.Int({1044 + 12 * i, 1048 + 12 * i}, 0, Q());
        t.Text(1280 + 4 * i, "12px", Q());        // font size
        t.Int(1360 + 4 * i, 1, Q());              // font-size switch
        t.Text(1440 + 4 * i, "White", Q());       // background colour
        t.Int(1520 + 4 * i, 1, Q());              // background switch
        t.Text(3224 + 4 * i, "", None());         // block text
    }

    t.Int(1600, 0, Q());  // appearance depth
    t.Text(1604, "", Q());
    t.Text(1608, "#FFFFFF", Q());  // background colour of the image-drawn top-level bar
    t.Text(1612, "", Q(305));  // Color of visited links
    t.Int(1616, 0, Q(305));  // visited-link colour switch (1 when key 1612 is set)
    t.Int(1620, 0, Q(306));  // Underline links
    t.Text(1624, "Blue", Q());
    t.Int(1628, 0, Q(301));
    t.Int(1632, 1, Q());
    t.Int(1636, 3, Q());
    t.Int(1640, 1, Q());
    t.Int(1648, 0, Q(301));
    t.Int(1652, 0, Q());  // frames flag
    t.Int({1656, 1664}, 1, Q());
    t.Int(1668, 0, Q(305));  // Clicking folder name expands/collapses
    t.Int(1672, 0, Q(305));
    t.Int(1676, 0, Q(303));  // Remember expanded folders
    t.Int(1680, 1, Q());
    t.Int(1684, 1, None());
    t.Text({1688, 1692}, "", Q());
    t.Text(1696, "", Q(305));
    t.Int(1700, 0, Q());
    t.Text(1704, "", Q());
    t.Int({1708, 1712}, 1, Q());
    t.Text(1716, "20", Q());  // Offset between levels
    t.Int(1720, 1, Q());  // scheme-file version
    t.List(1724, kIndexPageNames, Q());  // index page names, kept equal to 'w' 384
    t.Text(1752, "", Q());  // image folder as written into the page
    t.Text(1756, "", Q(309));  // script folder as written into the page (job key ScriptFolderHtml)
    t.Text(1760, "", Q(309));  // image upload folder
    t.Text(1764, "", Q(309));  // script upload folder (job key ScriptFolderUpload)
    t.Int(1768, 0, Q(309));  // include type of generated include files
    t.Int(1772, 1, Q(301));
    t.Int(1776, 0, Q(302));
    t.Int(1780, 1, Q(303));  // Upon loading hide all items above level
    t.Int(1784, 2, Q(303));  // tree image style
    t.Text(1788, "exp5.gif", Q());  // tree image
    t.Text(1792, "col5.gif", Q());  // tree image
    t.Text(1796, "closed3.gif", Q());  // tree image
    t.Text(1800, "open3.gif", Q());  // tree image
    t.Text(1804, "file4.gif", Q());  // tree image
    t.Text(1808, "empty.gif", Q());  // tree image
    t.Text({1812, 1828}, "", Q());
    t.Int(1832, 9, Q());
    t.Int({1836, 1844}, 2, Q());
    t.Text(1848, "sitemap.html", Q());  // name of the generated page (job key OutputName)
    t.Text(1852, "Site Map", Q());
    t.Int({1856, 1864}, 0, Q());
    t.Int(1868, 0, Q(309));  // dynamic tree update
    t.Text(1872, "", Q(309));  // text emptied by the normalisation while key 2688 is 0
    t.Text(1876, "", Q(309));
    t.Int({1880, 1884}, 0, Q(309));
    t.Text(1888, "", Q(309));
    t.Int({1892, 1896}, 0, Q(310));
    t.Text(1900, "Expand All", Q(310));
    t.Text(1904, "Collapse All", Q(310));
    t.Int(1908, 0, Q(310));  // Fit width
    t.Int(1912, 0, Q(310));  // Fading time (ms)
    t.Int(1916, 2, Q());  // Border size
    t.Int(1920, 100, Q(309));  // Opacity (transparency)
    t.Int(1924, 0, Q());  // Add item separators
    t.Int(1928, 0, Q());  // full-width bar switch
    t.Int(1932, 0, Q(305));  // Text alignment
    t.Int(1936, 110, Q());  // Menu width
    t.Int(1940, 3, Q());  // Item padding
    t.Int(1944, 0, Q());  // Menu orientation
    t.Int(1948, 1, Q());  // small-arrow flag, derived from 2800
    t.Int(1952, 0, Q(301));
    t.Int(1956, 0, Q());  // Opening event
    t.Text(1960, "Black", Q(300));  // Border color
    t.Int(1964, 2, Q(303));  // Vertical padding
    t.Int(1968, 1, Q(304));
    t.Int(1972, 1000, Q(305));  // Popups automatically close after ... (ms)
    t.Int(1976, 1, Q(301));  // Event
    t.Int(1980, 20, Q(301));  // Horizontal space between items
    t.Int(1984, 0, Q(303));  // Add item separators
    t.Int(1988, 1, Q(303));  // Show arrows
    t.Int(1992, 0, Q(303));  // the top-level bar takes no border from the pop-up border
    t.Int(1996, 0, Q(303));  // same-frame flag, derived
    t.Text(2000, "", Q(308));  // Skin name
    t.Int(2004, 0, Q(308));  // bitmap-component flag
    t.Int(2008, 5, Q(309));
    t.Int({2012, 2016}, 1, Q(309));
    t.Int(2020, 0, Q(309));
    t.Int(2024, 13, Q(309));
    t.Int(2028, 0, Q(309));
    t.Int(2032, 600, Q(309));
    t.Int(2036, 400, Q(309));
    t.Int(2040, 133, Q(309));
    t.Int(2044, 200, Q(309));
    t.Int(2048, 2, Q(309));
    t.Int(2052, 1, Q(309));
    t.Int(2056, 0, Q(309));
    t.Int(2060, 16711680, Q(309));
    t.Int(2064, 16777215, Q(309));
    t.Int(2068, 3, Q(309));
    t.Int(2072, 24, Q(309));
    t.Int({2076, 2080}, 36, Q(309));
    t.Int(2084, 24, Q(309));
    t.Int({2088, 2092}, 70, Q(309));
    t.Int(2096, 20, Q(309));
    t.Int({2100, 2104}, 0, Q(310));
    t.Int(2108, 2, Q(310));
    t.Text(2112, "", Q(310));
    t.Int(2116, 0, Q(310));
    t.Int(2120, 9, Q(310));
    t.Text({2124, 2128}, "", Q(310));
    t.Int(2132, 0, Q(310));
    t.Int(2136, 2, Q(310));
    t.Text(2140, "", Q(310));
    t.Int(2144, 0, Q(310));
    t.Int(2148, 2, Q(310));
    t.Text(2152, "", Q(310));
    t.Text(2156, "#FFFFFF", Q(310));
    t.Int(2160, 0, Q(310));
    t.Text(2164, "", Q(310));
    t.Int(2168, 200, Q(310));
    t.Int(2172, 300, Q(310));
    t.Int(2176, 3, Q(310));
    t.Int(2180, 16, Q(310));
    t.Int({2184, 2188}, 1, Q(310));
    t.Text(2192, "Root", Q(310));
    t.Int(2196, 10, Q(310));
    t.Text(2200, "#FFFFFF", Q(310));
    t.Int(2204, 0, Q(310));
    t.Text(2208, "", Q(310));
    t.Int(2212, 600, Q(310));
    t.Int(2216, 220, Q(310));
    t.Int(2220, 200, Q(310));
    t.Int(2224, 3, Q());
    t.Int(2228, 0, Q());
    t.Int(2232, 100, Q());
    t.Int(2236, 0, Q());
    t.Int(2240, 1, Q());
    t.Int(2244, 2, Q(301));
    t.Int(2248, 1, Q(301));
    t.Int(2252, 0, Q(301));
    t.Int(2256, 0, Q(306));
    t.Text(2260, kStylesheetSkeleton, Q(306));
    t.Text(2264, "", Q(306));
    t.Int(2268, 10, Q());
    t.Int(2272, 150, Q());
    t.Int(2276, 1, Q());
    t.Int(2280, 2, Q());
    t.Int(2284, 20, Q());
    t.Int(2288, 2, Q());
    t.Int(2292, 3, Q());
    t.Int(2296, 1, Q());
    t.Int(2300, 0, Q());
    t.Int(2304, 1, Q());
    t.Int(2308, 0, Q());
    t.Int(2312, 1, Q());
    t.Text(2316, "/", Q(303));
    t.Text(2320, "Top", Q(303));
    t.Int(2324, 0, Q(306));
    t.Int(2328, 0, Q(309));
    t.Text(2332, "", Q(306));
    t.Int(2336, 0, Q(306));
    t.Text(2340, "", Q(306));
    t.Int({2344, 2360}, 0, Q(306));
    t.Int(2364, 100, Q(306));
    t.Int(2368, 2, Q(306));
    t.Int(2392, 1, Q(306));
    t.Text({2396, 2408}, "", Q(306));
    t.Int(2412, 400, Q(306));
    t.Int(2416, 500, Q(306));
    t.Int({2420, 2424}, 0, Q(306));
    t.Pairs(2428, kSearchLabels, Q(306));
    t.Int(2456, 1, Q(306));
    t.Pairs(2460, {}, Q(307));
    t.Text(2488, "Navigate\\---------------", Q(304));
    t.Text(2492, "NavList", Q(304));
    t.Int({2496, 2500}, 0, Q(302));
    t.Int(2504, 0, Q());  // direction code
    t.Int(2508, 0, Q(303));
    t.Int(2512, 1, Q(309));
    t.Int(2516, 0, Q(309));
    t.Text(2520, "", Q(309));
    t.Text(2524, "300", Q());
    t.Text(2528, "*", Q());
    t.Text(2532, "content", Q(303));  // Pop-up menu frame
    t.Text(2536, "empty.htm", Q(304));
    t.Int(2540, 0, Q(303));  // output folder not given (1 when a job file gives an empty OutputDir)
    t.Text(2544, "", Q(303));
    t.Text(2548, "", Q(303));  // output folder (job key OutputDir)
    t.Text(2552, "", Q(303));
    t.Text(2556, "", Q(303));  // stored only while key 2684 is not 0
    t.Text(2560, "21", Q(303));
    t.Pairs(2564, {}, Q(303));  // the pairs of a file-name list (its counter is 2592)
    t.Int(2592, 0, None());  // the counter of that CFileNameList
    t.Text(2596, "exp5.gif", None());  // tree image name, copy of the tree image
    t.Text(2600, "col5.gif", None());  // tree image name, copy of the tree image
    t.Text(2604, "closed3.gif", None());  // tree image name, copy of the tree image
    t.Text(2608, "open3.gif", None());  // tree image name, copy of the tree image
    t.Text(2612, "file4.gif", None());  // tree image name, copy of the tree image
    t.Text(2616, "", Q(306));
    t.Int(2620, 0, Q(306));
    t.Text(2624, "", Q(306));
    t.Int(2628, 0, Q(311));  // Collapse all siblings when expanding a folder
    t.Int(2632, 1, Q(311));
    t.Text(2636, "Black", Q(311));
    t.Int(2640, 100, Q(309));  // Text alignment
    t.Text(2644, "", None());
    t.Int(2648, 1, Q(312));  // object number of the menu on its page (job key ObjectNumber)
    t.Int(2652, 0, Q(312));  // Synchronization of menu with current URL
    t.Text(2656, "Synchronize", Q(312));  // caption of the synchronise link
    t.Int(2660, 1, Q(312));  // Top-level menu generation method
    t.Int(2664, 0, None());
    t.Text(2668, "yellow", Q(313));  // background colour of the synchronised entry
    t.Int(2672, 1, Q(314));
    t.Int(2676, 1, Q(314));  // Enable optional scrollbar
    t.Int(2680, 1, Q(314));  // Popup bitmap background
    t.Int(2684, 1, Q(314));  // keeps key 2556 in the archive
    t.Int(2688, 0, None());  // keeps key 1872 through the normalisation
    t.Int(2692, 0, Q(315));  // object number given by the host (set to 1 whenever a job file is applied)
    t.Int(2696, 1, Q(315));  // optimise generated scripts (job key OptimizeJS)
    t.Text(2700, "tree", Q(315));  // Top-level menu frame
    t.Text(2704, "content", Q(315));  // Default target frame
    t.Text(2708, "", Q(315));  // page template
    t.Text(2712, "", Q(318));  // page template
    t.Int(2716, -1, Q(315));  // page template
    t.Int(2720, -1, Q(318));  // page template
    t.Text(2724, "", Q(315));  // page template
    t.Text(2728, "", Q(318));  // page template
    t.Int(2732, 0, Q(315));  // page template
    t.Int(2736, 0, Q(318));  // page template
    t.Text(2740, "Verdana,Arial,Helvetica", None());  // top-level font face, rebuilt from block 1
    t.Int(2744, 0, None());  // top-level font style, rebuilt from block 1
    t.Text(2748, "Verdana,Arial,Helvetica", None());  // pop-up font face, rebuilt from block 3
    t.Int(2752, 0, None());  // pop-up font style, rebuilt from block 3
    t.Int(2756, 0, Q(315));
    t.Int(2760, 0, Q(315));  // Reverse expand direction
    t.Int(2764, 0, Q(315));  // X
    t.Int(2768, 0, Q(315));  // Y
    t.Int(2772, 3, Q(315));  // Shadow size
    t.Text(2776, "black", Q(315));  // Shadow color
    t.Int(2780, 6, Q(315));  // Radiance size
    t.Text(2784, "#7b68ee", Q(315));  // Radiance color
    t.Int(2788, 0, Q(315));  // Add shadow effect
    t.Int(2792, 0, Q(315));  // Add glow effect
    t.Int(2796, 1, Q(315));  // menu configuration in a separate script file (job key SeparateJS)
    t.Int(2800, 0, Q(315));  // 'Expand pop-up' arrow style
    t.Int(2804, 0, Q(315));  // Enable fixed item width
    t.Int(2808, 100, Q(315));  // Width
    t.Text(2812, "", Q(315));
    t.Int(2816, 1, Q(316));  // write alt texts for the tree images
    t.Text(2820, "", Q(317));
    t.Items(2824, FieldKind::SearchBoxItems, Q(318));
    t.Items(2932, FieldKind::ResultFormatItems, Q(319));
    t.Text(2960, "", Q(319));
    t.Int(2964, 0, Q(320));  // server-side mode
    t.Int(2968, 1, Q(321));
    t.Int(2972, 0, Q(322));
    t.Int(2976, 100, Q(322));  // Opacity (transparency)
    t.Text(2980, "", L());  // Menu bar width
    t.Int(2984, 0, L());  // Underline links
    t.Text(2988, "", L());  // Extra background colors
    t.Text(2992, "", L());  // Extra highlight colors
    t.Int(2996, 0, L());  // Make selected item bold
    t.Int(3000, 0, L());  // Color shift
    t.Int(3032, 0, L());  // Saturation shift
    t.Int(3036, 0, L());  // Luminance shift
    t.Int(3040, 0, L());  // Apply anti-alias effect
    t.Int(3044, 0, L());  // Keep on top when scrolling
    t.Int(3048, 0, L());  // Top margin
    t.Items(3052, FieldKind::ResultOverviewItems, None());  // never stored
    t.Int(3092, 0, L());  // Force keep on top
    t.Text(3096, "", L());  // Border color
    t.Int(3100, -1, L());  // Border size
    t.Int(3104, 20, L());  // Icon column width
    t.Text(3108, "", L());  // item hover sound file
    t.Text(3112, "", L());  // item click sound file
    t.Text(3116, "", L());  // pop-up open sound file
    t.Int(3140, 0, L());  // Scroll-out time (ms)
    t.Int(3144, 8, L());  // Steps
    t.Int(3148, 0, L());  // Only top popups
    t.Int(3152, 1, Q(306));
    t.Int({3156, 3164}, 3, Q(306));
    t.Int(3168, 0, Q(307));
    t.Int(3192, 0, L());
    t.Text(3196, "", L());  // page template
    t.Text(3200, "", None());
    t.Int(3204, 0, L());  // page template
    t.Int(3208, 50, L());  // Scroll delay (ms)
    t.Int(3212, 10, L());  // Scroll step
    t.Int(3216, 0, L());  // track path (job key TrackPath)
    t.Text(3304, "", L());  // script path root (job key ModifyRelativePaths sets "<root>")
    t.Int(3308, 0, L());  // Delay before open
    t.Int(3312, 10, L());  // White-space separator height
    t.Int(3316, 1, L());  // Highlight dummy items
    t.Int(3320, 1, L());  // Show arrows
    t.Int(3324, 0, L());  // menu kind: 0 drop-down, 1 tree
    t.Int(3328, 11, L());  // 'Expand/collapse folder' images
    t.Int(3332, 0, L());  // X
    t.Int(3336, 2, L());  // Y
    t.Int(3344, 1, None());
    t.Int(3360, 0, L());  // no-script link list
    t.Int(3364, 0, L());
    t.KeepOnDefaults(2592);
    t.Finish();
    return t;
}

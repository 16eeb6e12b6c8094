#pragma once
// The names of the 'g' record's fields that code reads, by what they mean; the
// defaults and storage rules of every field are in MenuSettingsTable.cpp. Every
// reader names a field through this header and nowhere else.

namespace MenuKey {

// The twenty appearance blocks: block 1 is the top-level menu, block 3 the
// pop-up menus; blocks 0 and 2 take their copies in tree mode. Colour k of a
// block is one of the three below.
constexpr int kTopLevelBlock = 1;
constexpr int kPopupBlock = 3;
constexpr int kTextColour = 0;
constexpr int kHighlightTextColour = 1;
constexpr int kHighlightBackground = 2;

constexpr int FontFamilySwitchKey(int block) { return 4 * block; }
constexpr int FontFamiliesKey(int block) { return 80 + 28 * block; }
constexpr int BoldKey(int block) { return 640 + 4 * block; }
constexpr int ItalicKey(int block) { return 720 + 4 * block; }
constexpr int ColourKey(int block, int k) { return 800 + 12 * block + 4 * k; }
constexpr int ColourSwitchKey(int block, int k) { return 1040 + 12 * block + 4 * k; }
constexpr int FontSizeKey(int block) { return 1280 + 4 * block; }
constexpr int FontSizeSwitchKey(int block) { return 1360 + 4 * block; }
constexpr int BackgroundKey(int block) { return 1440 + 4 * block; }
constexpr int BackgroundSwitchKey(int block) { return 1520 + 4 * block; }
constexpr int BlockTextKey(int block) { return 3224 + 4 * block; }

enum : int {
    // Block members that the writers read by name.
    kTopLevelFontFamilies = FontFamiliesKey(kTopLevelBlock),
    kTopLevelBold = BoldKey(kTopLevelBlock),
    kTopLevelItalic = ItalicKey(kTopLevelBlock),
    kTopLevelTextColour = ColourKey(kTopLevelBlock, kTextColour),
    kTopLevelHighlightTextColour = ColourKey(kTopLevelBlock, kHighlightTextColour),
    kTopLevelHighlightBackground = ColourKey(kTopLevelBlock, kHighlightBackground),
    kPopupHighlightTextColour = ColourKey(kPopupBlock, kHighlightTextColour),
    kPopupHighlightBackground = ColourKey(kPopupBlock, kHighlightBackground),
    kTopLevelHighlightTextSwitch = ColourSwitchKey(kTopLevelBlock, kHighlightTextColour),
    kTopLevelHighlightBackgroundSwitch = ColourSwitchKey(kTopLevelBlock, kHighlightBackground),
    kPopupHighlightBackgroundSwitch = ColourSwitchKey(kPopupBlock, kHighlightBackground),
    kTopLevelFontSize = FontSizeKey(kTopLevelBlock),
    kTopLevelBackground = BackgroundKey(kTopLevelBlock),
    kPopupBackground = BackgroundKey(kPopupBlock),
    kTopLevelBackgroundSwitch = BackgroundSwitchKey(kTopLevelBlock),

    kAppearanceDepth = 1600,
    kBarBackgroundColour = 1608,   // the image-drawn top-level bar
    kVisitedLinkColour = 1612,
    kVisitedLinkSwitch = 1616,     // 1 when the visited-link colour is set
    kTopLevelUnderline = 1620,
    kFrames = 1652,                // the menu spans frames
    kFolderNameToggles = 1668,     // clicking a folder name expands or collapses it
    kRememberFolders = 1676,
    kLevelOffset = 1716,
    kSchemeFileVersion = 1720,
    kIndexPages = 1724,            // kept equal to the 'w' record's index pages
    kImageHtmlFolder = 1752,       // as written into the page
    kScriptHtmlFolder = 1756,
    kImageUploadFolder = 1760,
    kScriptUploadFolder = 1764,
    kIncludeType = 1768,
    kHideAboveLevel = 1780,
    kTreeImageStyle = 1784,
    kPageFileName = 1848,          // the generated page
    kDynamicTreeUpdate = 1868,
    kTransientText = 1872,         // emptied by the normalisation unless kKeepTransientText
    kPopupFitWidth = 1908,
    kFadingTime = 1912,            // ms
    kPopupBorderSize = 1916,
    kPopupOpacity = 1920,          // 0 to 100
    kPopupSeparators = 1924,
    kFullWidthBar = 1928,
    kTopLevelAlignment = 1932,
    kPopupWidth = 1936,
    kPopupPadding = 1940,
    kOrientation = 1944,           // 0 horizontal, 1 vertical
    kSmallArrows = 1948,           // derived from kArrowStyle
    kClearedFlag = 1952,           // carried in the bitmap section, cleared by the normalisation
    kOpeningEvent = 1956,
    kPopupBorderColour = 1960,
    kVerticalPadding = 1964,
    kAutoCloseTime = 1972,         // ms
    kClosingEvent = 1976,
    kItemSpace = 1980,             // horizontal space between top-level items
    kTopLevelSeparators = 1984,
    kTopLevelArrows = 1988,        // arrows on top-level items that open pop-ups
    kNoTopLevelBorder = 1992,      // the bar takes no border from the pop-up border
    kSameFrame = 1996,
    kSkinName = 2000,
    kBitmapSchemeFlag = 2004,      // 1: the skin has a bitmap section
    kDirectionCode = 2504,         // horizontal 2, reversed 3; vertical 0, reversed 1
    kPopupMenuFrame = 2532,
    kNoOutputFolder = 2540,        // 1 when a job file gives an empty output folder
    kOutputFolder = 2548,
    kExpandImage = 2596,           // tree images
    kCollapseImage = 2600,
    kClosedFolderImage = 2604,
    kOpenFolderImage = 2608,
    kItemImage = 2612,
    kSingleFolder = 2628,          // expanding a folder collapses its siblings
    kPopupAlignment = 2640,
    kObjectNumber = 2648,          // the menu's number on its page
    kSyncMode = 2652,              // synchronise the menu with the current address
    kSyncCaption = 2656,
    kGenerationMethod = 2660,      // how the top-level menu is made
    kSyncBackground = 2668,
    kScrollBar = 2676,             // optional scroll bar of long pop-ups
    kPopupBitmapBackground = 2680,
    kKeepTransientText = 2688,
    kHostObjectNumber = 2692,      // the object number was given by the host
    kOptimizeScripts = 2696,
    kTopLevelMenuFrame = 2700,
    kDefaultTargetFrame = 2704,
    kTemplateText = 2708,          // page template
    kInsertionPosition = 2716,
    kTemplatePath = 2724,
    kTemplateCrc = 2732,
    kTopLevelFontFace = 2740,      // rebuilt from the top-level block
    kTopLevelFontStyle = 2744,
    kPopupFontFace = 2748,         // rebuilt from the pop-up block
    kPopupFontStyle = 2752,
    kReverseExpand = 2760,
    kBarDistanceX = 2764,          // pop-ups' distance to the menu bar
    kBarDistanceY = 2768,
    kShadowSize = 2772,
    kShadowColour = 2776,
    kGlowSize = 2780,
    kGlowColour = 2784,
    kShadow = 2788,
    kGlow = 2792,
    kSeparateScript = 2796,        // the menu configuration in a script file of its own
    kArrowStyle = 2800,            // arrows of items that open a pop-up
    kFixedWidthSwitch = 2804,
    kFixedWidth = 2808,
    kTreeImageAltTexts = 2816,
    kSearchBoxItems = 2824,
    kResultFormatItems = 2932,
    kDynamicMode = 2964,           // server-side mode
    kTopLevelOpacity = 2976,       // 0 to 100
    kMenuBarWidth = 2980,
    kPopupUnderline = 2984,
    kExtraBackgroundColours = 2988,
    kExtraHighlightColours = 2992,
    kBoldSelected = 2996,
    kHueShift = 3000,
    kSaturationShift = 3032,
    kLuminanceShift = 3036,
    kAntiAlias = 3040,
    kKeepVisible = 3044,           // keep on top when scrolling
    kTopMargin = 3048,
    kResultOverviewItems = 3052,
    kForceKeepVisible = 3092,
    kTopLevelBorderColour = 3096,
    kTopLevelBorderSize = 3100,
    kIconColumnWidth = 3104,
    kHoverSound = 3108,
    kClickSound = 3112,
    kFolderSound = 3116,           // a pop-up opens
    kScrollOutTime = 3140,         // ms
    kTransitionSteps = 3144,
    kTransitionTopOnly = 3148,     // only top-level pop-ups fade
    kInsertionMarker = 3196,
    kAutoImport = 3204,
    kScrollDelay = 3208,           // ms
    kScrollStep = 3212,
    kTrackPath = 3216,
    kScriptPathRoot = 3304,
    kDelayBeforeOpen = 3308,       // ms
    kSeparatorHeight = 3312,
    kHighlightDummies = 3316,
    kPopupArrows = 3320,
    kMenuKind = 3324,              // 0 drop-down; 1 tree: a vertical menu without pop-ups
    kFolderImageChoice = 3328,     // the expand/collapse images, 1 to 11
    kParentDistanceX = 3332,       // pop-ups' distance to their parent pop-up
    kParentDistanceY = 3336,
    kNoscriptLinks = 3360,
};

}  // namespace MenuKey

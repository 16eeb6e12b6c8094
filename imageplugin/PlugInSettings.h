#ifndef LINTARO_IMAGEPLUGIN_PLUGINSETTINGS_H
#define LINTARO_IMAGEPLUGIN_PLUGINSETTINGS_H
/* The binary interface of the image plug-in GlintworkPlugIn: the settings block
 * that InitPlugIn copies and the seven functions the caller binds by name.
 * Plain C so that a C++ caller and a C program can both include it.
 *
 * Integers are 32-bit little-endian; colours are 0x00BBGGRR (red in the lowest
 * byte); text fields hold at most 1023 bytes in the code page at offset 6228
 * followed by a NUL. */
#include <stddef.h>
#include <stdint.h>

#define PLUGIN_TEXT_FIELD_SIZE 1024

typedef struct PlugInSettings {
    char singleImagePath[PLUGIN_TEXT_FIELD_SIZE];   /* 0: the one PNG of layout mode 0 */
    int32_t scaleFactor;                            /* 1024: 1, or 2 for anti-aliased text */
    int32_t transparent;                            /* 1028 */
    uint32_t backgroundColor;                       /* 1032 */
    uint32_t textColor;                             /* 1036 */
    char fontFamily[PLUGIN_TEXT_FIELD_SIZE];        /* 1040 */
    int32_t fontSize;                               /* 2064: pixels */
    int32_t trueColor;                              /* 2068: 0 = 8-bit palette output */
    int32_t bold;                                   /* 2072 */
    int32_t italic;                                 /* 2076 */
    char beginImage[PLUGIN_TEXT_FIELD_SIZE];        /* 2080 */
    char itemBackgroundImage[PLUGIN_TEXT_FIELD_SIZE]; /* 3104 */
    char endImage[PLUGIN_TEXT_FIELD_SIZE];          /* 4128 */
    char separatorImage[PLUGIN_TEXT_FIELD_SIZE];    /* 5152 */
    int32_t topPadding;                             /* 6176 */
    int32_t bottomPadding;                          /* 6180 */
    int32_t leftPadding;                            /* 6184 */
    int32_t rightPadding;                           /* 6188 */
    int32_t verticalAlignment;                      /* 6192: 0 top, 1 middle, 2 bottom */
    int32_t textAlignment;                          /* 6196: 0 left, 1 centre, 2 right */
    int32_t spaceBefore;                            /* 6200: before the first item */
    int32_t spaceAfter;                             /* 6204: after the last item */
    int32_t horizontal;                             /* 6208: 0 = items stacked */
    int32_t imageSpacing;                           /* 6212 */
    int32_t fixedItemHeightOn;                      /* 6216: vertical bars */
    int32_t fixedItemHeight;                        /* 6220 */
    int32_t reserved;                               /* 6224 */
    int32_t codePage;                               /* 6228: of texts and paths; 0 = 1252 */
    char arrowImage[PLUGIN_TEXT_FIELD_SIZE];        /* 6232 */
    int32_t arrowOn;                                /* 7256: vertical bars */
    int32_t minLeftMargin;                          /* 7260: vertical bars */
    int32_t minRightMargin;                         /* 7264: vertical bars */
    int32_t layoutMode;                             /* 7268: 0 one image, 1 per item, 2 per item + hover bar images */
    char outputFolder[PLUGIN_TEXT_FIELD_SIZE];      /* 7272: layout modes 1 and 2 */
    char baseName[PLUGIN_TEXT_FIELD_SIZE];          /* 8296 */
    char hoverBeginImage[PLUGIN_TEXT_FIELD_SIZE];   /* 9320 */
    char hoverEndImage[PLUGIN_TEXT_FIELD_SIZE];     /* 10344 */
    char hoverItemBackgroundImage[PLUGIN_TEXT_FIELD_SIZE]; /* 11368 */
    char hoverSeparatorRightImage[PLUGIN_TEXT_FIELD_SIZE]; /* 12392: written as "<base>_srh.png" */
    char hoverSeparatorLeftImage[PLUGIN_TEXT_FIELD_SIZE];  /* 13416: written as "<base>_slh.png" */
    uint32_t hoverTextColor;                        /* 14440 */
    int32_t hueShift;                               /* 14444 */
    int32_t saturationShift;                        /* 14448 */
    int32_t luminanceShift;                         /* 14452 */
    int32_t spreadToWidth;                          /* 14456: horizontal bars */
    int32_t targetWidth;                            /* 14460 */
} PlugInSettings;

#ifdef __cplusplus
#define PLUGIN_STATIC_ASSERT(cond, text) static_assert(cond, text)
#else
#define PLUGIN_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

/* The offsets are a binary interface shared with the caller. */
PLUGIN_STATIC_ASSERT(sizeof(PlugInSettings) == 14464, "settings block size");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, scaleFactor) == 1024, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, backgroundColor) == 1032, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, fontFamily) == 1040, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, fontSize) == 2064, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, beginImage) == 2080, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, itemBackgroundImage) == 3104, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, endImage) == 4128, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, separatorImage) == 5152, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, topPadding) == 6176, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, verticalAlignment) == 6192, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, spaceBefore) == 6200, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, horizontal) == 6208, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, fixedItemHeight) == 6220, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, codePage) == 6228, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, arrowImage) == 6232, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, arrowOn) == 7256, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, layoutMode) == 7268, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, outputFolder) == 7272, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, baseName) == 8296, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hoverBeginImage) == 9320, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hoverEndImage) == 10344, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hoverItemBackgroundImage) == 11368, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hoverSeparatorRightImage) == 12392, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hoverSeparatorLeftImage) == 13416, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hoverTextColor) == 14440, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, hueShift) == 14444, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, spreadToWidth) == 14456, "offset");
PLUGIN_STATIC_ASSERT(offsetof(PlugInSettings, targetWidth) == 14460, "offset");

/* The exports, looked up by these names; each answers 1 for success, 0 for failure. */
#ifdef __cplusplus
extern "C" {
#endif
typedef int (*InitPlugInFunc)(const PlugInSettings* settings, int32_t* rectangles, int32_t length);
typedef int (*AddPlugInStringFunc)(const char* text, int32_t itemId, int32_t hasSubmenu,
                                   int32_t fixedWidth, int32_t bold, int32_t italic,
                                   int32_t underline, int32_t colorOverride, uint32_t textColor);
typedef int (*AddMenuItemImageFunc)(int32_t listA, const char* path, int32_t itemId);
typedef int (*RunPlugInFunc)(void);
typedef int (*SaveFormattedImgAsPngFunc)(int32_t hueShift, int32_t saturationShift,
                                         int32_t luminanceShift, int32_t trueColor,
                                         int32_t transparent, uint32_t backgroundColor,
                                         const char* source, const char* target);
typedef int (*GetImgSizeFunc)(const char* path, int32_t* width, int32_t* height);
typedef int (*CleanUpPlugInFunc)(void);
#ifdef __cplusplus
}
#endif

#endif

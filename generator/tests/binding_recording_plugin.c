/* A stand-in for the image plug-in that records what its caller does.
 *
 * LINTARO_PLUGIN_RECORD names a folder: every call appends one line to
 * calls.txt there, and InitPlugIn writes the settings block it got to
 * block.bin. LINTARO_PLUGIN_FAIL lists calls that answer 0, separated by
 * blanks: a function name fails every call, "Name#n" only its n-th call.
 *
 * RunPlugIn fills rectangle i with (40i, 0, 40i + 39, 24). GetImgSize reads
 * "width height" from the file it is given.
 *
 * Plain C with static state, so the state goes away when the caller unloads
 * the library: an item left over from an earlier call shows that it did not. */
#include "imageplugin/PlugInSettings.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static int32_t* rectangles;
static int32_t rectangleCount;
static int items;      /* AddPlugInString calls since the library was loaded */
static int calls[8];   /* per function, for "Name#n" */

enum { kInit, kString, kImage, kRun, kFormatted, kSize, kCleanUp };
static const char* const names[] = {"InitPlugIn", "AddPlugInString", "AddMenuItemImage", "RunPlugIn",
                                    "SaveFormattedImgAsPng", "GetImgSize", "CleanUpPlugIn"};

/* Nothing is recorded when no folder is named. */
static int RecordPath(char* path, size_t size, const char* name) {
    const char* folder = getenv("LINTARO_PLUGIN_RECORD");
    if (!folder) return 0;
    snprintf(path, size, "%s/%s", folder, name);
    return 1;
}

static void Record(const char* format, ...) {
    char path[4096];
    FILE* f;
    va_list args;
    if (!RecordPath(path, sizeof path, "calls.txt")) return;
    f = fopen(path, "a");
    if (!f) return;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
    fputc('\n', f);
    fclose(f);
}

/* 1 unless the call is listed in LINTARO_PLUGIN_FAIL. */
static int Answer(int which) {
    const char* list = getenv("LINTARO_PLUGIN_FAIL");
    char wanted[64];
    int n = ++calls[which];
    if (!list) return 1;
    snprintf(wanted, sizeof wanted, "%s#%d", names[which], n);
    while (*list) {
        size_t len = strcspn(list, " ");
        if ((len == strlen(names[which]) && strncmp(list, names[which], len) == 0) ||
            (len == strlen(wanted) && strncmp(list, wanted, len) == 0))
            return 0;
        list += len;
        while (*list == ' ') ++list;
    }
    return 1;
}

EXPORT int InitPlugIn(const PlugInSettings* settings, int32_t* rects, int32_t length) {
    char path[4096];
    FILE* f;
    f = RecordPath(path, sizeof path, "block.bin") ? fopen(path, "wb") : NULL;
    if (f) {
        fwrite(settings, sizeof *settings, 1, f);
        fclose(f);
    }
    rectangles = rects;
    rectangleCount = length;
    Record("InitPlugIn %s %d", rects ? "array" : "null", (int)length);
    return Answer(kInit);
}

EXPORT int AddPlugInString(const char* text, int32_t itemId, int32_t hasSubmenu, int32_t fixedWidth, int32_t bold,
                           int32_t italic, int32_t underline, int32_t colorOverride, uint32_t textColor) {
    /* A line break of the text is recorded as "\n", keeping one line per call. */
    char shown[2 * PLUGIN_TEXT_FIELD_SIZE];
    size_t n = 0;
    for (; *text && n + 2 < sizeof shown; ++text) {
        if (*text == '\n') {
            shown[n++] = '\\';
            shown[n++] = 'n';
        } else {
            shown[n++] = *text;
        }
    }
    shown[n] = '\0';
    ++items;
    Record("AddPlugInString [%s] %d %d %d %d %d %d %d %06X", shown, (int)itemId, (int)hasSubmenu, (int)fixedWidth,
           (int)bold, (int)italic, (int)underline, (int)colorOverride, (unsigned)textColor);
    return Answer(kString);
}

EXPORT int AddMenuItemImage(int32_t listA, const char* path, int32_t itemId) {
    Record("AddMenuItemImage %d [%s] %d", (int)listA, path, (int)itemId);
    return Answer(kImage);
}

#ifndef RECORDING_PLUGIN_WITHOUT_RUN
EXPORT int RunPlugIn(void) {
    int i;
    Record("RunPlugIn %d", items);
    for (i = 0; rectangles && i < items && 4 * i + 3 < rectangleCount; ++i) {
        rectangles[4 * i] = 40 * i;
        rectangles[4 * i + 1] = 0;
        rectangles[4 * i + 2] = 40 * i + 39;
        rectangles[4 * i + 3] = 24;
    }
    return Answer(kRun);
}
#endif

EXPORT int SaveFormattedImgAsPng(int32_t hueShift, int32_t saturationShift, int32_t luminanceShift,
                                 int32_t trueColor, int32_t transparent, uint32_t backgroundColor,
                                 const char* source, const char* target) {
    Record("SaveFormattedImgAsPng %d %d %d %d %d %06X [%s] [%s]", (int)hueShift, (int)saturationShift,
           (int)luminanceShift, (int)trueColor, (int)transparent, (unsigned)backgroundColor, source, target);
    return Answer(kFormatted);
}

EXPORT int GetImgSize(const char* path, int32_t* width, int32_t* height) {
    FILE* f = fopen(path, "r");
    int w = 0, h = 0, read = f ? fscanf(f, "%d %d", &w, &h) : 0;
    if (f) fclose(f);
    Record("GetImgSize [%s]", path);
    if (read != 2 || !Answer(kSize)) return 0;
    *width = w;
    *height = h;
    return 1;
}

EXPORT int CleanUpPlugIn(void) {
    Record("CleanUpPlugIn");
    return Answer(kCleanUp);
}

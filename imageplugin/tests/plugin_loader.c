/* Loads GlintworkPlugIn.so as a plain C caller does, binds the seven exports by
 * name and renders sample bars from the fixture images:
 *     imageplugin_loader PLUGIN DATA_FOLDER OUTPUT_FOLDER
 * Writes mode0.png, mode0-truecolor.png, mode0-vertical.png, mode1/ and mode2/
 * (base name "menu"), and formatted.png, then prints the item rectangles.
 * Exits 1 at the first call that fails. */
#include "imageplugin/PlugInSettings.h"

#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* Holds the handle of one dlopen together with the entry points bound from it. The pointers are
   usable only until dlclose on that handle, so Render and main fill a fresh set for their own run. */
typedef struct Exports {
    void* handle;
    InitPlugInFunc init;
    AddPlugInStringFunc addString;
    AddMenuItemImageFunc addImage;
    RunPlugInFunc run;
    SaveFormattedImgAsPngFunc saveFormatted;
    GetImgSizeFunc imageSize;
    CleanUpPlugInFunc cleanUp;
} Exports;

/* fontconfig keeps its configuration and pango's cached patterns until the
 * process ends; the leak checker of the sanitizer build leaves them alone. */
const char* __lsan_default_suppressions(void);
/* LeakSanitizer finds this function by its exact name, so it needs external linkage; the
   declaration above gives it a prototype. */
const char* __lsan_default_suppressions(void) { return "leak:libfontconfig.so\n"; }

/* Both folders point into argv, so nothing frees them. main assigns them before the first call to
   Set or MakeFolder that reads them. */
static const char* dataFolder;
static const char* outputFolder;

/* Does not return, and callers count on that: Bind and Load go straight on to use the pointer they
   have just tested. Nothing is unloaded first; process exit takes care of it. */
static void Fail(const char* what) {
    fprintf(stderr, "imageplugin_loader: %s\n", what);
    exit(1);
}

static void* Bind(void* handle, const char* name) {
    void* f = dlsym(handle, name);
    if (!f) Fail(name);
    return f;
}

/* RTLD_NOW resolves the plugin's function references at load time, so an unresolved symbol stops
   the run here and not halfway through a render. RTLD_LOCAL keeps its symbols out of the global
   scope, leaving dlsym as the way in. */
static Exports Load(const char* path) {
    Exports e;
    e.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!e.handle) Fail(dlerror());
    e.init = (InitPlugInFunc)Bind(e.handle, "InitPlugIn");
    e.addString = (AddPlugInStringFunc)Bind(e.handle, "AddPlugInString");
    e.addImage = (AddMenuItemImageFunc)Bind(e.handle, "AddMenuItemImage");
    e.run = (RunPlugInFunc)Bind(e.handle, "RunPlugIn");
    e.saveFormatted = (SaveFormattedImgAsPngFunc)Bind(e.handle, "SaveFormattedImgAsPng");
    e.imageSize = (GetImgSizeFunc)Bind(e.handle, "GetImgSize");
    e.cleanUp = (CleanUpPlugInFunc)Bind(e.handle, "CleanUpPlugIn");
    return e;
}

/* Joins folder and name into a field that must hold PLUGIN_TEXT_FIELD_SIZE bytes. snprintf returns
   the length it wanted without the terminator, so a result equal to the size already means a
   cut-off path, hence >= and not >. */
static void Set(char* field, const char* folder, const char* name) {
    if (snprintf(field, PLUGIN_TEXT_FIELD_SIZE, "%s/%s", folder, name) >= PLUGIN_TEXT_FIELD_SIZE)
        Fail("path too long");
}

/* Leaves the joined path in the caller's buffer as well as creating the folder. EEXIST is accepted
   so that a second run into the same output folder works. */
static void MakeFolder(const char* name, char* path) {
    Set(path, outputFolder, name);
    if (mkdir(path, 0777) != 0 && errno != EEXIST) Fail(path);
}

/* Zeroes the block first, so fields not named below are 0 or empty text. That includes layoutMode,
   trueColor, singleImagePath and outputFolder, which main sets per run. */
static void HorizontalSettings(PlugInSettings* s) {
    memset(s, 0, sizeof *s);
    s->scaleFactor = 2;
    s->transparent = 1;
    /* Colours are 0x00BBGGRR, with red in the lowest byte; white and the greys used here read the
       same either way round. */
    s->backgroundColor = 0x00FFFFFF;
    s->textColor = 0x00FFFFFF;
    s->hoverTextColor = 0x00202020;
    strcpy(s->fontFamily, "Arial");
    s->fontSize = 13;
    s->bold = 1;
    Set(s->beginImage, dataFolder, "begin.png");
    Set(s->itemBackgroundImage, dataFolder, "item.png");
    Set(s->endImage, dataFolder, "end.png");
    Set(s->separatorImage, dataFolder, "sep.png");
    Set(s->hoverBeginImage, dataFolder, "begin_h.png");
    Set(s->hoverEndImage, dataFolder, "end_h.png");
    Set(s->hoverItemBackgroundImage, dataFolder, "item_h.png");
    Set(s->hoverSeparatorRightImage, dataFolder, "sep_rh.png");
    Set(s->hoverSeparatorLeftImage, dataFolder, "sep_lh.png");
    s->leftPadding = s->rightPadding = 10;
    s->verticalAlignment = 1;
    s->textAlignment = 1;
    s->horizontal = 1;
    s->imageSpacing = 2;
    s->codePage = 1252;
    strcpy(s->baseName, "menu");
}

/* kItems must equal the number of texts: it bounds the loops and sizes the rectangle array. */
static const char* const texts[] = {"Home", "Products", "Services", "About us", "Contact"};
enum { kItems = 5 };

/* Takes one bar through the whole life of the plugin: load, init, five strings, one image, run,
   clean up, unload. Loading again on each call means that a run also tests a first start. The
   order matters, since init starts an empty item list and images attach to items by id. */
static void Render(const char* plugin, const PlugInSettings* s, const char* label) {
    int32_t rectangles[kItems * 4];
    char icon[PLUGIN_TEXT_FIELD_SIZE];
    int i;
    Exports e = Load(plugin);
    Set(icon, dataFolder, "icon.png");
    if (!e.init(s, rectangles, kItems * 4)) Fail("InitPlugIn");
    for (i = 0; i < kItems; ++i) {
        /* "Products" has a submenu; "Contact" is underlined in its own colour. */
        if (!e.addString(texts[i], 100 + i, i == 1, 0, 0, 0, i == 4, i == 4, 0x0040FFFF)) Fail("AddPlugInString");
    }
    /* Id 100 is the first text, "Home", because the loop above numbers the items 100 to 104. */
    if (!e.addImage(1, icon, 100)) Fail("AddMenuItemImage");
    if (!e.run()) Fail(label);
    if (!e.cleanUp()) Fail("CleanUpPlugIn");
    dlclose(e.handle);
    printf("%s:", label);
    /* The array lives on this stack frame, so the results can still be read after the plugin is
       unloaded. */
    for (i = 0; i < kItems; ++i)
        printf(" [%d %d %d %d]", rectangles[i * 4], rectangles[i * 4 + 1], rectangles[i * 4 + 2], rectangles[i * 4 + 3]);
    printf("\n");
}

int main(int argc, char** argv) {
    PlugInSettings s;
    const char* plugin;
    char folder[PLUGIN_TEXT_FIELD_SIZE], source[PLUGIN_TEXT_FIELD_SIZE], target[PLUGIN_TEXT_FIELD_SIZE];
    Exports e;
    int32_t w = 0, h = 0;
    if (argc != 4) Fail("usage: imageplugin_loader PLUGIN DATA_FOLDER OUTPUT_FOLDER");
    plugin = argv[1];
    dataFolder = argv[2];
    outputFolder = argv[3];
    /* mkdir creates a single level, so the parent must exist already, and this must come before
       MakeFolder adds mode1 and mode2 below it. */
    if (mkdir(outputFolder, 0777) != 0 && errno != EEXIST) Fail(outputFolder);

    HorizontalSettings(&s);
    Set(s.singleImagePath, outputFolder, "mode0.png");
    Render(plugin, &s, "mode0");

    s.trueColor = 1;
    Set(s.singleImagePath, outputFolder, "mode0-truecolor.png");
    Render(plugin, &s, "mode0-truecolor");

    /* Starting over clears trueColor from the run before; the vertical values below then replace
       the horizontal ones. */
    HorizontalSettings(&s);
    s.horizontal = 0;
    s.transparent = 0;
    s.backgroundColor = 0x001E421E;
    s.textAlignment = 0;
    s.leftPadding = 6;
    s.topPadding = s.bottomPadding = 2;
    s.arrowOn = 1;
    s.minRightMargin = 6;
    s.spaceBefore = s.spaceAfter = 2;
    Set(s.beginImage, dataFolder, "vbegin.png");
    Set(s.itemBackgroundImage, dataFolder, "vitem.png");
    Set(s.endImage, dataFolder, "vend.png");
    Set(s.separatorImage, dataFolder, "vsep.png");
    Set(s.arrowImage, dataFolder, "arrow.png");
    Set(s.singleImagePath, outputFolder, "mode0-vertical.png");
    Render(plugin, &s, "mode0-vertical");

    /* Modes 1 and 2 write several files named from baseName into s.outputFolder, so
       singleImagePath stays empty here. */
    HorizontalSettings(&s);
    s.layoutMode = 1;
    MakeFolder("mode1", folder);
    strcpy(s.outputFolder, folder);
    Render(plugin, &s, "mode1");

    s.layoutMode = 2;
    MakeFolder("mode2", folder);
    strcpy(s.outputFolder, folder);
    Render(plugin, &s, "mode2");

    e = Load(plugin);
    memset(&s, 0, sizeof s);
    e.init(&s, NULL, 0); /* a zero block does not validate; images still work */
    Set(source, dataFolder, "item.png");
    Set(target, outputFolder, "formatted.png");
    /* The leading numbers are hue shift 60, saturation shift 0 and luminance shift 10, then
       trueColor off and transparent on, with white as the background. */
    if (!e.saveFormatted(60, 0, 10, 0, 1, 0x00FFFFFF, source, target)) Fail("SaveFormattedImgAsPng");
    Set(source, dataFolder, "icon.gif");
    if (!e.imageSize(source, &w, &h)) Fail("GetImgSize");
    printf("icon.gif: %d x %d\n", w, h);
    e.cleanUp();
    dlclose(e.handle);
    return 0;
}

#pragma once
// The files a drop-down menu needs beside its page: the run-time menu script,
// the blank shim page, the stock button images and a bitmap skin's background
// images. Copies get names made from the page's base name and the menu name,
// so several menus can share one folder. Failures never stop the generation;
// unless the run is silent they are shown in one message box.
#include <thread>
#include <vector>

#include "generator/ServerCode.h"
#include "platform/mfc/CString.h"

class CMenuSettings;
class SkinFile;
struct GenerationContext;

// The images and sizes of a bitmap skin's ".qbb" file.
struct MenuBitmapSet {
    CString topLevelOpen, topLevelItem, topLevelSeparator, topLevelClose;
    CString popupOpen, popupItem, popupClose;
    CString topLevelOpenHover, topLevelCloseHover, topLevelItemHover;
    CString topLevelSeparatorLeftHover, topLevelSeparatorRightHover;
    int topLevelItemWidth = 0;
    int popupItemWidth = 0;
    int topLevelItemHeight = 0;

    // Reads the set from the skin file; missing values stay empty or 0.
    void Read(const SkinFile& skin);
    // The background image of number 0 to 6 (top-level open, item, separator,
    // close, pop-up open, item, close); empty for any other number.
    const CString& Background(int number) const;
};

// Copies "menu_dom.js" through the optimiser into the script upload folder and,
// with "Force keep on top", "lzpblank.htm" into the image upload folder.
void CopyMenuDomScript(const CString& programFolder, bool bitmapPopups,
                       const CMenuSettings& settings, GenerationContext& context);

// CopyMenuDomScript in two steps, so the menu's own script can be written while
// the optimiser runs: Start as far as starting it, Finish the rest (the wait,
// the blank page and the report). One destroyed unfinished waits for its run.
class MenuDomScriptCopy {
public:
    void Start(const CString& programFolder, bool bitmapPopups, const CMenuSettings& settings,
               GenerationContext& context);
    void Finish();

private:
    MenuScriptCopy copy_;
    GenerationContext* context_ = nullptr;  // set while started
    CString blankSource_;
    CString blankTarget_;  // empty: no blank page wanted
};
// Copies the stock button images of the program's "graphics" folder.
void CopyButtonImages(const CMenuSettings& settings, GenerationContext& context);

// CopyButtonImages in two steps, so the menu's script can be written while the
// copies wait for the disk: Start logs each image and copies them on a worker
// thread; Finish waits for it, then logs and reports what failed. One
// destroyed unfinished waits for its copies.
class ButtonImageCopy {
public:
    ButtonImageCopy() = default;
    ~ButtonImageCopy();
    ButtonImageCopy(const ButtonImageCopy&) = delete;
    ButtonImageCopy& operator=(const ButtonImageCopy&) = delete;

    void Start(const CMenuSettings& settings, GenerationContext& context);
    void Finish();

private:
    struct Image {
        CString source;
        CString target;
        bool copied = false;
    };
    std::vector<Image> images_;
    std::thread worker_;
    GenerationContext* context_ = nullptr;  // set while started
};
// Copies backgrounds 0 to 3 (and 4 to 6 with bitmap pop-ups) from the graphics
// folder as <imagePrefix>bg<n>.gif; false when any copy failed.
bool CopyBitmapBackgrounds(const MenuBitmapSet& bitmaps, bool bitmapPopups,
                           const CString& imageUploadFolder, const CString& imagePrefix);
// Gives the file the current time as its last-write time, one second less when
// it already had that time.
void TouchFile(const CString& path);

// Marks the context and, unless it is silent, shows the box that a script copy
// failed, naming `scriptNames`.
void ReportScriptCopyFailure(GenerationContext& context, const CString& scriptNames);

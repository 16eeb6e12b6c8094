#pragma once
// The writers' view of one menu entry (an item, or the entry part of a folder)
// and of one item of an image-drawn top-level bar.
#include "foundation/StrList.h"
#include "platform/mfc/CString.h"

class TreeDescription;

class FileDescription {
public:
    // Every text empty, priority -1, changefreq 0, no parent.
    FileDescription() = default;
    // The frame is trimmed; the other property texts start empty.
    FileDescription(int depth, int index, const CString& link, const CString& secondLink,
                    const CString& text, const CString& textPrefix, const CString& textSuffix,
                    const CString& icon, const CString& frame, const CString& leftIcon = CString(),
                    const CString& rightIcon = CString());
    // Copies copy every field, the parent reference included.
    FileDescription(const FileDescription&) = default;
    FileDescription& operator=(const FileDescription&) = default;
    FileDescription(FileDescription&&) = default;
    FileDescription& operator=(FileDescription&&) = default;
    virtual ~FileDescription() = default;

    CString GetLink() const { return link; }
    CString GetFrame() const { return frame; }
    CString GetLeftIcon() const { return LeftIcon; }
    CString GetRightIcon() const { return RightIcon; }
    CString GetPopupWidth() const { return PopupWidth; }
    CString GetStatusText() const { return StatusText; }
    CString GetPopupBgColor() const { return PopupBgColor; }
    CString GetLastmod() const { return lastmod; }

    // The top-level folder (depth 0) that holds this entry; null for a top-level
    // entry or an entry without parent.
    TreeDescription* GetTopLevelParent() const;

    // The text prefix followed by the text, as a tree menu shows the entry.
    static CString GetDisplayText(const FileDescription& entry) {
        return entry.textPrefix + entry.text;
    }

    int depth = 0;        // 0 top level; the root folder of a tree has -1
    CString icon;         // image named by a sitemap's "icon" attribute
    int index = 0;        // position among the parent's children, placeholders not counted
    CString link;
    CString text;
    CString textPrefix;   // markup written right before the text
    CString textSuffix;   // markup written right after the text
    CString secondLink;   // the link as constructed: tells whether the entry has a link
    CString frame;
    CString LeftIcon;
    CString RightIcon;
    CString BgColor;
    CString TextColor;
    CString PopupWidth;
    CString StatusText;
    CString PopupBgColor;
    CString TextStyle;
    int priority = -1;    // sitemap priority in tenths; -1 not set
    CString lastmod;      // sitemap last modification; empty not set
    int changefreq = 0;   // 0 not set, 1 always ... 7 never
    TreeDescription* parent = nullptr;  // not owned
};

// True when the text is not empty and every character is an ASCII digit.
bool IsNumber(const CString& text);

// One item of a top-level bar that the image plug-in draws.
struct QB_MENU_ITEM_DATA {
    CString text;
    CString link;
    CString mouseOver;   // script of the image's mouse-over handler
    CString mouseOut;
    CString target;
    StrList imagesBefore;
    StrList imagesAfter;
    CString click;       // empty: no click handler
    int hasSubMenu = 0;
    int fixedWidth = 0;  // pixels; 0: the width follows the text
    CString itemId;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int textColor = 0;
    int colorOverride = 0;  // textColor replaces the bar's text colour
};

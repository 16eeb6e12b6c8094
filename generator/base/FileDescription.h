#pragma once
// The writers' view of one menu entry (an item, or the entry part of a folder)
// and of one item of an image-drawn top-level bar.
#include <memory>

#include "foundation/StrList.h"
#include "platform/mfc/CString.h"

class TreeDescription;

// The texts most entries leave empty, kept apart so an entry without them
// costs one pointer instead of a dozen strings (big menus hold many entries).
struct FileDescriptionExtras {
    CString icon;         // image named by a sitemap's "icon" attribute
    CString textPrefix;   // markup written right before the text
    CString textSuffix;   // markup written right after the text
    CString LeftIcon;
    CString RightIcon;
    CString BgColor;
    CString TextColor;
    CString PopupWidth;
    CString StatusText;
    CString PopupBgColor;
    CString TextStyle;
    CString lastmod;      // sitemap last modification; empty not set

    bool IsEmpty() const;
};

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
    FileDescription(const FileDescription& other);
    FileDescription& operator=(const FileDescription& other);
    FileDescription(FileDescription&&) = default;
    FileDescription& operator=(FileDescription&&) = default;
    virtual ~FileDescription() = default;

    CString GetLink() const { return link; }
    CString GetFrame() const { return frame; }
    CString GetLeftIcon() const { return LeftIcon(); }
    CString GetRightIcon() const { return RightIcon(); }
    CString GetPopupWidth() const { return PopupWidth(); }
    CString GetStatusText() const { return StatusText(); }
    CString GetPopupBgColor() const { return PopupBgColor(); }
    CString GetLastmod() const { return lastmod(); }

    // The rarely set texts; empty unless set through Extras().
    const CString& icon() const { return extras().icon; }
    const CString& textPrefix() const { return extras().textPrefix; }
    const CString& textSuffix() const { return extras().textSuffix; }
    const CString& LeftIcon() const { return extras().LeftIcon; }
    const CString& RightIcon() const { return extras().RightIcon; }
    const CString& BgColor() const { return extras().BgColor; }
    const CString& TextColor() const { return extras().TextColor; }
    const CString& PopupWidth() const { return extras().PopupWidth; }
    const CString& StatusText() const { return extras().StatusText; }
    const CString& PopupBgColor() const { return extras().PopupBgColor; }
    const CString& TextStyle() const { return extras().TextStyle; }
    const CString& lastmod() const { return extras().lastmod; }
    // False when every rarely set text is empty (most entries).
    bool HasExtras() const { return extras_ != nullptr; }
    // For setting them: made on first use.
    FileDescriptionExtras& Extras();
    // Takes the texts; none are kept when all are empty.
    void SetExtras(FileDescriptionExtras&& extras);

    // The top-level folder (depth 0) that holds this entry; null for a top-level
    // entry or an entry without parent.
    TreeDescription* GetTopLevelParent() const;

    // The text prefix followed by the text, as a tree menu shows the entry.
    static CString GetDisplayText(const FileDescription& entry) {
        return entry.textPrefix() + entry.text;
    }

    int depth = 0;        // 0 top level; the root folder of a tree has -1
    int index = 0;        // position among the parent's children, placeholders not counted
    CString link;
    CString text;
    CString secondLink;   // the link as constructed: tells whether the entry has a link
    CString frame;
    int priority = -1;    // sitemap priority in tenths; -1 not set
    int changefreq = 0;   // 0 not set, 1 always ... 7 never
    TreeDescription* parent = nullptr;  // not owned

private:
    const FileDescriptionExtras& extras() const;

    std::unique_ptr<FileDescriptionExtras> extras_;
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

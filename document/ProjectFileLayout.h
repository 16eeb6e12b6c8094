#pragma once
// One item record of the project file while it is written or read. The writer
// always writes link items (CustomLayout); older files also hold file items
// (FileLayout), whose link is a folder of the file's folder list and a name.
#include <memory>

#include "platform/mfc/Afx.h"
#include "platform/mfc/CString.h"

// The kind word: 0x1000 says the six colour and style strings follow.
constexpr DWORD kItemKindHasStyles = 0x1000;
constexpr DWORD kItemKindFile = 0;
constexpr DWORD kItemKindLink = 1;
// Tail flags of a link item.
constexpr DWORD kItemTailNested = 1;
constexpr DWORD kItemTailExtra = 2;

class ItemLayout {
public:
    explicit ItemLayout(DWORD kind) : kind(kind) {}
    virtual ~ItemLayout() = default;
    virtual CString GetUrl() const = 0;

    DWORD kind;
    CString text;
    CString frame;
    CString leftIcon;
    CString rightIcon;
    DWORD reserved1 = 1;
    DWORD reserved2 = 0;
    CString fileName;
    // In file order: "TextColor", "BgColor", "PopupBgColor", "PopupWidth",
    // "StatusText", "TextStyle".
    CString textColor;
    CString bgColor;
    CString popupBgColor;
    CString popupWidth;
    CString statusText;
    CString textStyle;
    DWORD hasChildren = 0;
};

class FileLayout : public ItemLayout {
public:
    FileLayout() : ItemLayout(kItemKindFile) {}
    CString GetUrl() const override { return CString(); }

    DWORD folderIndex = 0;
    DWORD skipped = 0;
    DWORD unused = 0;
};

class CustomLayout : public ItemLayout {
public:
    CustomLayout() : ItemLayout(kItemKindLink) {}
    CString GetUrl() const override { return url; }

    CString url;
    // A record nested in this one, read as its child; null unless one was read.
    std::unique_ptr<ItemLayout> nested;
    CString extra;
    DWORD tailFlags = kItemTailExtra;
};

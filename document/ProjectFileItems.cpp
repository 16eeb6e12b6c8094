// The item tree of "settings.qb": a folder list, then levels of records. The
// first record of a level has the marker 2, later ones 1, and a 0 ends the
// level; a record whose element has items is followed by their level.
#include <memory>
#include <utility>
#include <vector>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "document/ProjectFileLayout.h"
#include "generator/base/Utils.h"

namespace {

constexpr DWORD kFirstMarker = 2;
constexpr DWORD kNextMarker = 1;

[[noreturn]] void ThrowTooDeep() {
    throw CArchive::Exception("the items are nested more deeply than a project allows");
}

CString Property(const CItemData& data, const char* name) {
    CString value;
    ElementTree::GetItemProperty(data, name, value);
    return value;
}

// Whether the element has an item to write below it (placeholders are not written).
bool HasWrittenChildren(const CElementInfo& element, const CElementDict& elements) {
    for (POSITION pos = element.children.GetHeadPosition(); pos;) {
        const CElementInfo* child = nullptr;
        if (ElementTree::GetElement(element.children.GetNext(pos), elements, child) &&
            !child->data.text.IsEmpty())
            return true;
    }
    return false;
}

std::unique_ptr<ItemLayout> ReadLayout(CArchive& ar, int depth) {
    if (depth > ElementTree::kMaxDepth)
        ThrowTooDeep();
    DWORD kind = 0;
    ar >> kind;
    bool hasStyles = (kind & kItemKindHasStyles) != 0;
    kind &= ~kItemKindHasStyles;
    std::unique_ptr<ItemLayout> record;
    if (kind == kItemKindFile)
        record = std::make_unique<FileLayout>();
    else
        record = std::make_unique<CustomLayout>();
    record->kind = kind;
    if (hasStyles) {
        ar >> record->textColor >> record->bgColor >> record->popupBgColor >> record->popupWidth >>
            record->statusText >> record->textStyle;
    }
    ar >> record->text >> record->frame >> record->leftIcon >> record->rightIcon;
    ar >> record->reserved1 >> record->reserved2 >> record->fileName >> record->hasChildren;
    if (kind == kItemKindFile) {
        auto& file = static_cast<FileLayout&>(*record);
        ar >> file.folderIndex >> file.skipped >> file.unused;
    } else {
        auto& link = static_cast<CustomLayout&>(*record);
        ar >> link.url >> link.tailFlags;
        if (link.tailFlags & kItemTailExtra)
            ar >> link.extra;
        if (link.tailFlags & kItemTailNested) {
            DWORD marker = 0;
            ar >> marker;
            link.nested = ReadLayout(ar, depth + 1);
        }
    }
    return record;
}

// The record's caption is moved into the element.
int InsertLayout(ItemLayout& record, int parentId, const std::vector<CString>& folders,
                 CBaseDispatch* dispatch, CMenuProject& project) {
    CString url = record.GetUrl();
    if (record.kind == kItemKindFile) {
        // An index outside the folder list leaves the file name alone.
        DWORD index = static_cast<const FileLayout&>(record).folderIndex;
        CString folder;
        if (index < folders.size())
            folder = folders[index];
        url = JoinPath(folder, record.fileName, true);
    }
    CItemData data;
    data.text = std::move(record.text);
    int id = ElementTree::InsertElement(true, 0, std::move(data), parentId, -1, project, dispatch);
    const std::pair<const char*, const CString*> properties[] = {
        {"URL", &url},
        {"Frame", &record.frame},
        {"LeftIcon", &record.leftIcon},
        {"RightIcon", &record.rightIcon},
        {"PopupBgColor", &record.popupBgColor},
        {"BgColor", &record.bgColor},
        {"TextColor", &record.textColor},
        {"PopupWidth", &record.popupWidth},
        {"StatusText", &record.statusText},
        {"TextStyle", &record.textStyle},
    };
    // A new element has no properties, and setting one empty changes nothing.
    for (const auto& [name, value] : properties) {
        if (!value->IsEmpty())
            ElementTree::SetElementProperty(true, id, name, *value, project, dispatch);
    }
    if (record.kind != kItemKindFile) {
        auto& link = static_cast<CustomLayout&>(record);
        if (link.nested)
            InsertLayout(*link.nested, id, folders, dispatch, project);
    }
    return id;
}

}  // namespace

void CMenuProject::WriteItemRecords(CArchive& ar, const CMenuProject& project) {
    ar << DWORD(0);  // the folder list: the writer keeps no file items
    WriteItemLevel(ar, ElementTree::kRootId, 1, project);
    ar << DWORD(0);
}

void CMenuProject::WriteItemLevel(CArchive& ar, int parentId, int depth, const CMenuProject& project) {
    // A file must never hold what its reader refuses.
    if (depth > ElementTree::kMaxDepth)
        ThrowTooDeep();
    const CElementInfo* parent = nullptr;
    DWORD marker = kFirstMarker;
    if (ElementTree::GetElement(parentId, project.elements, parent)) {
        for (POSITION pos = parent->children.GetHeadPosition(); pos;) {
            int childId = parent->children.GetNext(pos);
            const CElementInfo* child = nullptr;
            if (!ElementTree::GetElement(childId, project.elements, child) || child->data.text.IsEmpty())
                continue;
            CustomLayout record;
            record.text = child->data.text;
            record.url = Property(child->data, "URL");
            record.frame = Property(child->data, "Frame");
            record.leftIcon = Property(child->data, "LeftIcon");
            record.rightIcon = Property(child->data, "RightIcon");
            record.popupBgColor = Property(child->data, "PopupBgColor");
            record.popupWidth = Property(child->data, "PopupWidth");
            record.statusText = Property(child->data, "StatusText");
            record.textStyle = Property(child->data, "TextStyle");
            record.textColor = Property(child->data, "TextColor");
            record.bgColor = Property(child->data, "BgColor");
            record.hasChildren = child->children.IsEmpty() ? 0 : 1;
            WriteItemRecord(ar, marker, record);
            marker = kNextMarker;
            if (HasWrittenChildren(*child, project.elements))
                WriteItemLevel(ar, childId, depth + 1, project);
        }
    }
    ar << DWORD(0);
}

void CMenuProject::WriteItemRecord(CArchive& ar, DWORD marker, const ItemLayout& record) {
    ar << marker << (kItemKindHasStyles | record.kind);
    ar << record.textColor << record.bgColor << record.popupBgColor << record.popupWidth
       << record.statusText << record.textStyle;
    ar << record.text << record.frame << record.leftIcon << record.rightIcon;
    ar << record.reserved1 << record.reserved2 << record.fileName << record.hasChildren;
    if (record.kind == kItemKindFile) {
        const auto& file = static_cast<const FileLayout&>(record);
        ar << file.folderIndex << file.skipped << file.unused;
        return;
    }
    const auto& link = static_cast<const CustomLayout&>(record);
    ar << link.url << link.tailFlags;
    if (link.tailFlags & kItemTailExtra)
        ar << link.extra;
    if ((link.tailFlags & kItemTailNested) && link.nested)
        WriteItemRecord(ar, kFirstMarker, *link.nested);
}

void CMenuProject::ReadItemRecords(CArchive& ar, CBaseDispatch* dispatch, CMenuProject& project) {
    std::vector<CString> folders;
    DWORD folderCount = 0;
    ar >> folderCount;
    for (DWORD i = 0; i < folderCount; ++i) {
        CString folder;
        DWORD fileCount = 0;
        ar >> folder >> fileCount;
        for (DWORD n = 0; n < fileCount; ++n) {
            CString file;
            ar >> file;
        }
        folders.push_back(folder);
    }
    DWORD marker = 0;
    ar >> marker;
    ReadItemLevel(ar, marker, ElementTree::kRootId, 1, folders, dispatch, project);
}

DWORD CMenuProject::ReadItemLevel(CArchive& ar, DWORD marker, int parentId, int depth,
                                  const std::vector<CString>& folders, CBaseDispatch* dispatch,
                                  CMenuProject& project) {
    if (depth > ElementTree::kMaxDepth)
        ThrowTooDeep();
    while (marker == kFirstMarker || marker == kNextMarker) {
        int id = ReadItemRecord(ar, parentId, depth, folders, dispatch, project);
        ar >> marker;
        if (marker == kFirstMarker)
            marker = ReadItemLevel(ar, marker, id, depth + 1, folders, dispatch, project);
    }
    DWORD next = 0;
    ar >> next;
    return next;
}

int CMenuProject::ReadItemRecord(CArchive& ar, int parentId, int depth, const std::vector<CString>& folders,
                                 CBaseDispatch* dispatch, CMenuProject& project) {
    std::unique_ptr<ItemLayout> record = ReadLayout(ar, depth);
    return InsertLayout(*record, parentId, folders, dispatch, project);
}

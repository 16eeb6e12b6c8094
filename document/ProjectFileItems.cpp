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

// Reads the records of a load into the same few objects, one of each kind per
// depth, whose strings keep their room from record to record.
class LayoutReader {
public:
    explicit LayoutReader(CArchive& ar) : ar_(ar) {}

    // Reads the record at depth and those nested in it, each one depth further
    // in; answers how many were read.
    int Read(int depth) {
        if (depth > ElementTree::kMaxDepth)
            ThrowTooDeep();
        DWORD kind = 0;
        ar_ >> kind;
        bool hasStyles = (kind & kItemKindHasStyles) != 0;
        kind &= ~kItemKindHasStyles;
        bool isFile = kind == kItemKindFile;
        ItemLayout& record = Take(depth, isFile);
        record.kind = kind;
        if (hasStyles) {
            ar_ >> record.textColor >> record.bgColor >> record.popupBgColor >> record.popupWidth >>
                record.statusText >> record.textStyle;
        } else {
            for (CString* style : {&record.textColor, &record.bgColor, &record.popupBgColor, &record.popupWidth,
                                   &record.statusText, &record.textStyle})
                style->Empty();
        }
        ar_ >> record.text >> record.frame >> record.leftIcon >> record.rightIcon;
        ar_ >> record.reserved1 >> record.reserved2 >> record.fileName >> record.hasChildren;
        if (isFile) {
            auto& file = static_cast<FileLayout&>(record);
            ar_ >> file.folderIndex >> file.skipped >> file.unused;
            return 1;
        }
        auto& link = static_cast<CustomLayout&>(record);
        ar_ >> link.url >> link.tailFlags;
        if (link.tailFlags & kItemTailExtra)
            ar_ >> link.extra;
        if (!(link.tailFlags & kItemTailNested))
            return 1;
        DWORD marker = 0;
        ar_ >> marker;
        return 1 + Read(depth + 1);
    }

    // The record last read at depth.
    ItemLayout& At(int depth) { return *slots_[static_cast<size_t>(depth)]->last; }

private:
    struct Slot {
        FileLayout file;
        CustomLayout link;
        ItemLayout* last = nullptr;
    };

    ItemLayout& Take(int depth, bool isFile) {
        if (slots_.size() <= static_cast<size_t>(depth))
            slots_.resize(static_cast<size_t>(depth) + 1);
        std::unique_ptr<Slot>& place = slots_[static_cast<size_t>(depth)];
        if (!place)
            place = std::make_unique<Slot>();
        Slot& slot = *place;
        slot.last = isFile ? static_cast<ItemLayout*>(&slot.file) : &slot.link;
        return *slot.last;
    }

    CArchive& ar_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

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
    return id;
}

// The item tree after the folder list, each record inserted as soon as it and
// those nested in it are read.
class ItemTreeReader {
public:
    ItemTreeReader(CArchive& ar, const std::vector<CString>& folders, CBaseDispatch* dispatch,
                   CMenuProject& project)
        : ar_(ar), layouts_(ar), folders_(folders), dispatch_(dispatch), project_(project) {}

    void Read() {
        DWORD marker = 0;
        ar_ >> marker;
        ReadLevel(marker, ElementTree::kRootId, 1);
    }

private:
    // Reads the level that starts with marker; answers the enclosing level's next marker.
    DWORD ReadLevel(DWORD marker, int parentId, int depth) {
        if (depth > ElementTree::kMaxDepth)
            ThrowTooDeep();
        while (marker == kFirstMarker || marker == kNextMarker) {
            int id = ReadRecord(parentId, depth);
            ar_ >> marker;
            if (marker == kFirstMarker)
                marker = ReadLevel(marker, id, depth + 1);
        }
        DWORD next = 0;
        ar_ >> next;
        return next;
    }

    // A nested record becomes the child of the one it is nested in.
    int ReadRecord(int parentId, int depth) {
        int count = layouts_.Read(depth);
        int id = 0;
        for (int i = 0; i < count; ++i) {
            int inserted = InsertLayout(layouts_.At(depth + i), parentId, folders_, dispatch_, project_);
            if (i == 0)
                id = inserted;
            parentId = inserted;
        }
        return id;
    }

    CArchive& ar_;
    LayoutReader layouts_;
    const std::vector<CString>& folders_;
    CBaseDispatch* dispatch_;
    CMenuProject& project_;
};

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
    ItemTreeReader(ar, folders, dispatch, project).Read();
}

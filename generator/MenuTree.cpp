#include "generator/MenuTree.h"

#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "document/ElementTree.h"
#include "generator/base/Utils.h"

namespace {

CString Property(const CItemData& data, const char* name) {
    CString value;
    ElementTree::GetItemProperty(data, name, value);
    return value;
}

void SetProperties(FileDescription& entry, const CItemData& data) {
    FileDescriptionExtras extras;
    extras.LeftIcon = Property(data, "LeftIcon");
    extras.RightIcon = Property(data, "RightIcon");
    extras.TextColor = Property(data, "TextColor");
    extras.BgColor = Property(data, "BgColor");
    extras.PopupBgColor = Property(data, "PopupBgColor");
    extras.PopupWidth = Property(data, "PopupWidth");
    extras.StatusText = Property(data, "StatusText");
    extras.TextStyle = Property(data, "TextStyle");
    entry.SetExtras(std::move(extras));
}

}  // namespace

bool BuildTreeDescription(const CElementDict& elements, int elementId, int depth,
                          TreeDescription& parent) {
    // A work list instead of recursion: the tree may be as deep as the readers
    // allow. Each element is expanded once, so a damaged dictionary that lists
    // an element twice cannot make the walk endless.
    std::vector<std::tuple<int, int, TreeDescription*>> pending{{elementId, depth, &parent}};
    std::set<int> expanded;
    while (!pending.empty()) {
        auto [id, level, folder] = pending.back();
        pending.pop_back();
        const CElementInfo* element = nullptr;
        if (!expanded.insert(id).second || !ElementTree::GetElement(id, elements, element)) continue;

        std::vector<std::tuple<int, int, TreeDescription*>> subfolders;
        int index = 0;
        for (POSITION pos = element->children.GetHeadPosition(); pos != nullptr;) {
            int childId = element->children.GetNext(pos);
            const CElementInfo* child = nullptr;
            if (!ElementTree::GetElement(childId, elements, child) || child->data.text.IsEmpty())
                continue;
            CString link = Property(child->data, "URL");
            CString frame = Property(child->data, "Frame");
            CString text = child->data.text;
            if (level > 0) {
                EscapeAttribute(link);
                EscapeAttribute(text);
            }
            if (ElementTree::HasItems(child->children, elements)) {
                TreeDescription* sub = folder->AddChild(level, index, link, link, text, CString(),
                                                        CString(), CString(), frame);
                SetProperties(*sub, child->data);
                sub->parent = folder;
                subfolders.emplace_back(childId, level + 1, sub);
            } else {
                FileDescription item(level, index, link, link, text, CString(), CString(),
                                     CString(), frame);
                SetProperties(item, child->data);
                item.parent = folder;
                folder->items.MoveTail(std::move(item));
            }
            ++index;
        }
        // Reversed, so the first folder's subtree is built first.
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
    return true;
}

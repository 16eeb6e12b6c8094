#include "generator/MenuTree.h"

#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "document/ElementTree.h"
#include "generator/base/Utils.h"

namespace {

// The item properties the writers use, in the order of Found's slots.
enum Slot { kUrl, kFrame, kLeftIcon, kRightIcon, kTextColor, kBgColor, kPopupBgColor, kPopupWidth,
            kStatusText, kTextStyle, kSlots };
const std::string_view kSlotNames[kSlots] = {"URL",          "Frame",      "LeftIcon",   "RightIcon",
                                             "TextColor",    "BgColor",    "PopupBgColor", "PopupWidth",
                                             "StatusText",   "TextStyle"};

// The values of those properties, found in one pass over the item's own few
// properties instead of a search by name for each (a big menu has tens of
// thousands of items). Names compare ignoring case, as the dictionary does.
struct Found {
    const CString* value[kSlots] = {};
    bool extras = false;  // a slot from kLeftIcon on was found
    const CString& operator[](Slot slot) const {
        static const CString none;
        return value[slot] ? *value[slot] : none;
    }
};

// CString::CompareNoCase(...) == 0 for ASCII names, without a call per name.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

void FindProperties(const CItemData& data, Found& found) {
    const int count = data.properties.GetCount();
    CString name;
    for (int i = 0; i < count; ++i) {
        data.properties.GetKeyAt(i, name);
        for (int slot = 0; slot < kSlots; ++slot) {
            if (EqualNoCase(name.str(), kSlotNames[slot])) {
                found.value[slot] = &data.properties.GetValueAt(i);
                found.extras = found.extras || slot >= kLeftIcon;
                break;
            }
        }
    }
}

void SetProperties(FileDescription& entry, const Found& found) {
    bool any = false;
    for (int slot = kLeftIcon; slot < kSlots && found.extras && !any; ++slot)
        any = found.value[slot] != nullptr && !found.value[slot]->IsEmpty();
    // An entry without them keeps no block for them.
    if (!any) return;
    FileDescriptionExtras extras;
    extras.LeftIcon = found[kLeftIcon];
    extras.RightIcon = found[kRightIcon];
    extras.TextColor = found[kTextColor];
    extras.BgColor = found[kBgColor];
    extras.PopupBgColor = found[kPopupBgColor];
    extras.PopupWidth = found[kPopupWidth];
    extras.StatusText = found[kStatusText];
    extras.TextStyle = found[kTextStyle];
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
            Found found;
            FindProperties(child->data, found);
            CString link = found[kUrl];
            CString text = child->data.text;
            if (level > 0) {
                EscapeAttribute(link);
                EscapeAttribute(text);
            }
            if (ElementTree::HasItems(child->children, elements)) {
                TreeDescription* sub = folder->AddChild(level, index, link, link, text, CString(),
                                                        CString(), CString(), found[kFrame]);
                SetProperties(*sub, found);
                sub->parent = folder;
                subfolders.emplace_back(childId, level + 1, sub);
            } else {
                // Filled in place as the constructor would: the texts move in
                // instead of being copied once more.
                FileDescription item;
                item.depth = level;
                item.index = index;
                item.link = link;
                item.secondLink = std::move(link);
                item.text = std::move(text);
                if (found.value[kFrame] != nullptr) {
                    item.frame = *found.value[kFrame];
                    item.frame.Trim();
                }
                SetProperties(item, found);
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

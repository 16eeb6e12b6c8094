// Rebuilding and reordering the tree: clear, sort, placeholders, sample menu.
#include <algorithm>
#include <vector>

#include "document/ElementTree.h"

namespace ElementTree {

void Clear(CElementDict& elements) {
    elements.RemoveAll();
    CElementInfo root;
    root.parent = 0;
    root.id = kRootId;
    // Top-level inserts look the root up as their parent and give 0 without it, so it goes back in
    // at once. Its parent 0 is the value by which sibling lookups and CanRemove turn the root
    // away.
    elements.SetAt(kRootId, root);
}

void SortChildren(CElementHandleCollection& ids, const CElementDict& elements) {
    struct Entry {
        int id;
        CString caption;
    };
    std::vector<Entry> entries;
    for (POSITION pos = ids.GetHeadPosition(); pos;) {
        int id = ids.GetNext(pos);
        CString caption;
        // The result can be ignored: for a missing element the caption simply stays empty.
        GetElementText(id, elements, caption);
        entries.push_back(Entry{id, caption});
    }
    // Empty captions compare lowest, so placeholders move to the front: "b", "", "A" becomes "",
    // "A", "b". The stable sort keeps captions that differ only in case in their old order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.caption.CompareNoCase(b.caption) < 0;
    });
    ids.RemoveAll();
    for (const Entry& entry : entries)
        ids.AddTail(entry.id);
}

void SortSubtree(int id, CMenuProject& project) {
    // Each level is sorted on its own, so the order of visits does not matter.
    std::vector<int> pending{id};
    while (!pending.empty()) {
        CElementInfo* element = nullptr;
        int current = pending.back();
        pending.pop_back();
        if (!GetElement(current, project.elements, element))
            continue;
        SortChildren(element->children, project.elements);
        for (POSITION pos = element->children.GetHeadPosition(); pos;)
            pending.push_back(element->children.GetNext(pos));
    }
}

void AddPlaceholders(int id, CMenuProject& project, CBaseDispatch* sink) {
    // Depth first: a level gets its placeholder after every level below it. A
    // level's list is walked in place: only the levels below it change meanwhile,
    // and its own placeholder is added once the walk is over.
    struct Frame {
        int id;
        // Points into the dictionary while InsertEmptyElement adds entries to it, so the walk
        // relies on stored elements staying where they are.
        const CElementHandleCollection* children;
        POSITION next;
        bool hasEmpty;
    };
    std::vector<Frame> frames;
    auto enter = [&](int elementId) {
        CElementInfo* element = nullptr;
        if (GetElement(elementId, project.elements, element))
            frames.push_back(
                Frame{elementId, &element->children, element->children.GetHeadPosition(), false});
    };
    enter(id);
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next) {
            int child = top.children->GetNext(top.next);
            CElementInfo* element = nullptr;
            if (!GetElement(child, project.elements, element))
                continue;
            // A placeholder is not entered, so it gets no child of its own. An item without
            // children is entered, and its empty level receives one.
            if (IsItemEmpty(element->data))
                top.hasEmpty = true;
            else
                enter(child);
            // enter may have grown the vector and left top dangling, so the frame is fetched again
            // before any further use.
            continue;
        }
        // The record continues the undo step already begun, and -2 puts the placeholder after the
        // last child.
        if (!top.hasEmpty)
            InsertEmptyElement(false, 0, top.id, -2, project, sink);
        frames.pop_back();
    }
}

namespace {

CItemData SampleItem(const char* caption, const char* url, const char* frame = nullptr) {
    CItemData data;
    data.text = caption;
    if (url)
        data.properties.SetAt("URL", url);
    if (frame)
        data.properties.SetAt("Frame", frame);
    return data;
}

}  // namespace

// Only the first insert starts an undo step, so all six records belong to one. The root must exist
// beforehand, since the folders go below it; the returned ids serve as parents for the later
// inserts.
void AddSampleItems(CMenuProject& project, CBaseDispatch* sink, CViewState* view) {
    int folder1 = InsertElement(true, 0, SampleItem("Sample folder 1", nullptr), kRootId, 0, project, sink);
    InsertElement(false, 0, SampleItem("Item", "https://www.wikipedia.org/"), folder1, 0, project, sink);
    int subfolder =
        InsertElement(false, 0, SampleItem("Subfolder", "https://www.debian.org/"), folder1, 1, project, sink);
    InsertElement(false, 0, SampleItem("Item opened in a new window", "https://www.gnu.org/", "_blank"),
                  subfolder, 0, project, sink);
    int folder2 =
        InsertElement(false, 0, SampleItem("Sample folder 2", "https://www.w3.org/"), kRootId, 1, project, sink);
    InsertElement(false, 0, SampleItem("Item", "https://www.mozilla.org/"), folder2, 0, project, sink);
    if (view)
        Select(folder1, project, *view, sink);
}

}  // namespace ElementTree

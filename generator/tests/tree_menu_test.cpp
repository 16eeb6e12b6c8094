// The writers' menu tree: building it from the element tree, the child order,
// and the walks over it, also on trees far deeper than the stack allows for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"
#include "generator/MenuTree.h"

namespace {

// Child order, folders with their children in parentheses: "a b(c d)".
std::string Dump(const TreeDescription& folder) {
    // Calls itself once per folder level, so it suits the small trees here and not the deep chain
    // at the end.
    std::string out;
    TreeDescription::ChildIterator children(folder);
    bool isFolder = false;
    while (FileDescription* child = children.Next(isFolder)) {
        if (!out.empty()) out += " ";
        out += child->text.str();
        // The cast holds because Next sets isFolder for entries that come from the folder's
        // children list; plain items are no TreeDescription.
        if (isFolder) out += "(" + Dump(*static_cast<TreeDescription*>(child)) + ")";
    }
    return out;
}

// Gives access to the stored element, so a write changes the project itself. A tree already built
// does not follow: call Rebuild afterwards. The id must exist, as the pointer is used whatever the
// check says.
CItemData& Data(CMenuProject& project, int id) {
    CElementInfo* element = nullptr;
    EXPECT_TRUE(ElementTree::GetElement(id, project.elements, element)) << id;
    return element->data;
}

// Ids in line order: Home 1, Products 2, Cars 3, Bikes 6, Road 7, About 10.
const char kOutline[] =
    "Home\n"
    "Products\n"
    "  Cars\n"
    "    -\n"
    "  -\n"
    "  Bikes\n"
    "    Road\n"
    "    -\n"
    "  -\n"
    "About\n"
    "  -\n"
    "-\n";

// The tree is a snapshot of the project made in SetUp. A test that changes project_ has to call
// Rebuild, which replaces the whole tree, so entries fetched earlier with Find must not be used
// after it.
class MenuTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::BuildTree(project_, kOutline);
        Rebuild();
    }
    // Builds the tree (again, after a test changed the project).
    void Rebuild() {
        tree_ = std::make_unique<TreeDescription>();
        // The root is one level above its entries and is no entry itself.
        tree_->depth = -1;
        // The 0 is the depth given to the top-level entries, and it grows by one per level: Home
        // has 0, Cars 1 and Road 2.
        ASSERT_TRUE(BuildTreeDescription(project_.elements, ElementTree::kRootId, 0, *tree_));
    }
    // Follows the path one caption at a time from the given folder. "Products/Bikes/Road" finds
    // Products, then searches it for "Bikes/Road", then searches Bikes for "Road". The result is
    // null as soon as a caption is not found, and among equal captions the first in child order
    // wins.
    const FileDescription* Find(const TreeDescription& folder, const char* path) {
        // path: captions separated by "/"
        const TreeDescription* current = &folder;
        std::string rest = path;
        while (true) {
            // Without a slash find gives npos, and substr then takes the whole rest, which makes
            // the last caption need no case of its own.
            std::string head = rest.substr(0, rest.find('/'));
            TreeDescription::ChildIterator children(*current);
            bool isFolder = false;
            FileDescription* found = nullptr;
            while (FileDescription* child = children.Next(isFolder))
                if (child->text.str() == head) {
                    found = child;
                    break;
                }
            if (found == nullptr || rest.find('/') == std::string::npos) return found;
            // All captions before the last must name folders, because the entry is cast to one
            // here without a check.
            current = static_cast<TreeDescription*>(found);
            rest = rest.substr(rest.find('/') + 1);
        }
    }

    CMenuProject project_;
    std::unique_ptr<TreeDescription> tree_;
};

// A "-" line is a placeholder and does not reach the tree. Cars has nothing but a placeholder
// below it, so it becomes an item and not an empty folder.
TEST_F(MenuTreeTest, PlaceholdersSkippedAndLevelsOfPlaceholdersAreItems) {
    EXPECT_EQ(Dump(*tree_), "Home Products(Cars Bikes(Road)) About");
    // Folders and items are kept in two lists, but their indexes come from one count per level:
    // Home 0, Products 1, About 2. The shared count lets the iterator restore the original order.
    EXPECT_EQ(tree_->children.GetCount(), 1);  // Products
    EXPECT_EQ(tree_->items.GetCount(), 2);     // Home, About

    struct Case {
        const char* path;
        int depth;
        int index;
        const char* parent;  // null: the root
    } cases[] = {
        {"Home", 0, 0, nullptr},          {"Products", 0, 1, nullptr},
        {"About", 0, 2, nullptr},         {"Products/Cars", 1, 0, "Products"},
        {"Products/Bikes", 1, 1, "Products"},  // the placeholder before it is not counted
        {"Products/Bikes/Road", 2, 0, "Bikes"},
    };
    for (const Case& c : cases) {
        const FileDescription* entry = Find(*tree_, c.path);
        ASSERT_NE(entry, nullptr) << c.path;
        EXPECT_EQ(entry->depth, c.depth) << c.path;
        EXPECT_EQ(entry->index, c.index) << c.path;
        ASSERT_NE(entry->parent, nullptr) << c.path;
        if (c.parent)
            EXPECT_EQ(entry->parent->text, c.parent) << c.path;
        else
            EXPECT_EQ(entry->parent, tree_.get()) << c.path;
    }
}

TEST_F(MenuTreeTest, ValuesEscapedBelowTheTopLevelOnly) {
    // The three ids lie on one branch at the depths 0, 1 and 2, so the same values can be compared
    // on each level.
    for (int id : {2, 6, 7}) {  // Products, Bikes, Road
        CItemData& data = Data(project_, id);
        data.text = "Say \"hi\" \\o/";
        data.properties.SetAt("URL", "page.htm?q=\"x\"\\y");
        data.properties.SetAt("Frame", " content ");
        data.properties.SetAt("lefticon", "l.gif");  // property names ignore case
        data.properties.SetAt("RightIcon", "r.gif");
        data.properties.SetAt("TextColor", "#111111");
        data.properties.SetAt("BgColor", "#222222");
        data.properties.SetAt("PopupBgColor", "#333333");
        data.properties.SetAt("PopupWidth", "150");
        data.properties.SetAt("StatusText", "status \"s\"");
        data.properties.SetAt("TextStyle", "Bold Italic");
    }
    // The values were written to the project, and the tree from SetUp does not have them yet.
    Rebuild();
    // The first folder at each step is the wanted one: Products is the only folder of the top
    // level, and Cars is an item, which leaves Bikes as the first folder below it. Children are
    // held as pointers and items by value, hence the address taken for Road.
    const FileDescription* top = tree_->children.GetHead();
    const FileDescription* folder = static_cast<const TreeDescription*>(top)->children.GetHead();
    const FileDescription* item = &static_cast<const TreeDescription*>(folder)->items.GetHead();
    struct Case {
        const FileDescription* entry;
        const char* text;
        const char* link;
    } cases[] = {
        {top, "Say \"hi\" \\o/", "page.htm?q=\"x\"\\y"},
        {folder, "Say &quot;hi&quot; &#92;o/", "page.htm?q=&quot;x&quot;&#92;y"},
        {item, "Say &quot;hi&quot; &#92;o/", "page.htm?q=&quot;x&quot;&#92;y"},
    };
    // Below the top level a double quote becomes &quot; and a backslash &#92; in the text and in
    // both links. At depth 0 they stay as typed.
    for (const Case& c : cases) {
        const FileDescription& e = *c.entry;
        SCOPED_TRACE(e.depth);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.GetLink(), c.link);
        EXPECT_EQ(e.secondLink, c.link);
        // Set as " content " with blanks around it; the frame is trimmed when the entry is made.
        EXPECT_EQ(e.GetFrame(), "content");
        EXPECT_EQ(e.GetLeftIcon(), "l.gif");
        EXPECT_EQ(e.GetRightIcon(), "r.gif");
        EXPECT_EQ(e.TextColor(), "#111111");
        EXPECT_EQ(e.BgColor(), "#222222");
        EXPECT_EQ(e.GetPopupBgColor(), "#333333");
        EXPECT_EQ(e.GetPopupWidth(), "150");
        EXPECT_EQ(e.GetStatusText(), "status \"s\"");  // properties are not escaped
        EXPECT_EQ(e.TextStyle(), "Bold Italic");
        EXPECT_TRUE(e.icon().IsEmpty() && e.textPrefix().IsEmpty() && e.textSuffix().IsEmpty());
        EXPECT_EQ(e.priority, -1);
        EXPECT_EQ(e.changefreq, 0);
        EXPECT_TRUE(e.GetLastmod().IsEmpty());
    }
    // Entries without properties have empty texts.
    const FileDescription* home = Find(*tree_, "Home");
    EXPECT_TRUE(home->GetLink().IsEmpty() && home->GetFrame().IsEmpty() && home->TextStyle().IsEmpty());
}

// The result is the ancestor on the top level, however deep the entry lies: Road and Bikes both
// give Products. An entry that is on that level itself gets null, not itself.
TEST_F(MenuTreeTest, TopLevelParent) {
    struct Case {
        const char* path;
        const char* topLevel;  // null: none
    } cases[] = {
        {"Products/Bikes/Road", "Products"},
        {"Products/Bikes", "Products"},
        {"Products/Cars", "Products"},
        {"Products", nullptr},
        {"Home", nullptr},
    };
    for (const Case& c : cases) {
        TreeDescription* top = Find(*tree_, c.path)->GetTopLevelParent();
        EXPECT_EQ(top ? top->text.str() : "(none)", c.topLevel ? c.topLevel : "(none)") << c.path;
    }
    // A depth of 3 without a parent: the search has to end on the missing parent and not trust the
    // depth.
    FileDescription orphan(3, 0, "", "", "x", "", "", "", "");
    EXPECT_EQ(orphan.GetTopLevelParent(), nullptr);
}

TEST_F(MenuTreeTest, TreeDepthAndLeftIcons) {
    // The second argument is the depth of the folder's own entries, and the result is that of the
    // deepest one. Road lies two levels further down, which gives 2 from 0 and 7 from 5; an empty
    // folder gives the start value back.
    EXPECT_EQ(GetTreeDepth(*tree_, 0), 2);
    EXPECT_EQ(GetTreeDepth(*tree_, 5), 7);
    TreeDescription empty;
    EXPECT_EQ(GetTreeDepth(empty, 3), 3);

    EXPECT_FALSE(HasLeftIcons(tree_.get()));
    EXPECT_FALSE(HasLeftIcons(nullptr));
    struct Case {
        int id;
        const char* name;
    } cases[] = {{7, "Road (an item two levels down)"}, {6, "Bikes (a folder)"}, {10, "About"}};
    for (const Case& c : cases) {
        // Starts from the outline again, so that the icon set by the case before cannot satisfy
        // this one.
        fixtures::BuildTree(project_, kOutline);
        Data(project_, c.id).properties.SetAt("LeftIcon", "i.gif");
        Rebuild();
        EXPECT_TRUE(HasLeftIcons(tree_.get())) << c.name;
    }
    // A folder's own icon counts for its parent, not for itself.
    fixtures::BuildTree(project_, kOutline);
    Data(project_, 6).properties.SetAt("LeftIcon", "i.gif");
    Rebuild();
    // Bikes has the icon, but Road, its only entry, has none. Products counts it, because Bikes is
    // one of its entries.
    EXPECT_FALSE(HasLeftIcons(static_cast<const TreeDescription*>(Find(*tree_, "Products/Bikes"))));
    EXPECT_TRUE(HasLeftIcons(static_cast<const TreeDescription*>(Find(*tree_, "Products"))));
}

TEST(TreeDescriptionTest, ChildOrderMergesByIndexFolderFirst) {
    // The two lists are each in index order and are merged by taking the smaller index next. With
    // folders 0 and 1 and items 1 and 3, index 1 occurs twice and the folder goes first: F0 F1 I1
    // I3.
    struct Case {
        std::vector<int> folders;
        std::vector<int> items;
        const char* order;  // F or I with the index
    } cases[] = {
        {{1}, {0, 2}, "I0 F1 I2"},
        {{0, 1}, {1, 3}, "F0 F1 I1 I3"},
        {{}, {0, 1}, "I0 I1"},
        {{0, 5}, {}, "F0 F5"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        TreeDescription folder;
        for (int index : c.folders) folder.AddChild(0, index, "", "", "", "", "", "", "");
        for (int index : c.items) folder.items.AddTail(FileDescription(0, index, "", "", "", "", "", "", ""));
        TreeDescription::ChildIterator children(folder);
        std::string order;
        bool isFolder = false;
        bool peekedFolder = false;
        // A call with true as second argument looks ahead without moving on, so the plain call
        // that follows must give the same entry and the same kind.
        while (FileDescription* peeked = children.Next(peekedFolder, true)) {
            FileDescription* child = children.Next(isFolder);
            EXPECT_EQ(peeked, child);
            EXPECT_EQ(peekedFolder, isFolder);
            order += (order.empty() ? "" : " ") + std::string(isFolder ? "F" : "I") +
                     std::to_string(child->index);
        }
        // Asking again after the end still gives null.
        EXPECT_EQ(children.Next(isFolder), nullptr);
        EXPECT_EQ(order, c.order);
    }
}

TEST(TreeDescriptionTest, ConstructorsAndChildren) {
    // The order of arguments differs from AddChild: here the link comes first and the depth
    // second, and there is no index, which becomes 0. As most arguments are texts, a mix-up would
    // compile.
    TreeDescription entry("link.htm", 2, "second.htm", "<b>", "Text", "icon.gif", "</b>", "  top\t");
    EXPECT_EQ(entry.depth, 2);
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(entry.link, "link.htm");
    EXPECT_EQ(entry.secondLink, "second.htm");
    EXPECT_EQ(entry.textPrefix(), "<b>");
    EXPECT_EQ(entry.text, "Text");
    EXPECT_EQ(entry.icon(), "icon.gif");
    EXPECT_EQ(entry.textSuffix(), "</b>");
    EXPECT_EQ(entry.frame, "top");
    EXPECT_EQ(entry.parent, nullptr);

    // The new folder belongs to entry, which also becomes its parent; the caller gets a pointer to
    // it and does not delete it.
    TreeDescription* child = entry.AddChild(3, 4, "c.htm", "c2.htm", "C", "", "", "", " f ");
    EXPECT_EQ(entry.children.GetCount(), 1);
    EXPECT_EQ(child->parent, &entry);
    EXPECT_EQ(child->index, 4);
    EXPECT_EQ(child->depth, 3);
    EXPECT_EQ(child->frame, "f");

    // A copy of an entry keeps its parent.
    FileDescription copy = *child;
    EXPECT_EQ(copy.parent, &entry);
    EXPECT_EQ(copy.secondLink, "c2.htm");
}

TEST(TreeDescriptionTest, DamagedDictionaryWithACycleEnds) {
    CMenuProject project;
    fixtures::BuildTree(project, "A\n  B\n");
    CElementInfo* b = nullptr;
    ASSERT_TRUE(ElementTree::GetElement(2, project.elements, b));
    // A has id 1 and B id 2, so the children now lead from A to B and back to A without an end.
    b->children.AddTail(1);  // B lists its own parent
    TreeDescription root;
    BuildTreeDescription(project.elements, ElementTree::kRootId, 0, root);
    // A appears once more below B, as a folder because its element has children, but it is not
    // filled a second time. That is where the walk stops.
    EXPECT_EQ(Dump(root), "A(B(A()))");
}

// A chain of folders far deeper than any recursion could take.
TEST(TreeDescriptionTest, DeepChainWithoutRecursion) {
    // The walks under test must keep their own list of what is left to visit; one call per level
    // would use up the stack.
    const int depth = 100000;
    CMenuProject project;
    project.Reset();
    for (int id = 1; id <= depth; ++id) {
        CElementInfo element;
        element.id = id;
        element.parent = id == 1 ? ElementTree::kRootId : id - 1;
        element.data.text = ("L" + std::to_string(id)).c_str();
        // Each element lists the next id as its child, except the last, which ends the chain.
        if (id < depth) element.children.AddTail(id + 1);
        project.elements.SetAt(id, element);
    }
    CElementInfo* root = nullptr;
    // Reset has left a root element, and the chain is hung under it here: without this child the
    // tree would be empty.
    ASSERT_TRUE(ElementTree::GetElement(ElementTree::kRootId, project.elements, root));
    root->children.AddTail(1);
    CElementInfo* last = nullptr;
    ASSERT_TRUE(ElementTree::GetElement(depth, project.elements, last));
    // The one icon is at the very bottom, so HasLeftIcons has to go through all levels to find it.
    last->data.properties.SetAt("LeftIcon", "deep.gif");

    auto tree = std::make_unique<TreeDescription>();
    BuildTreeDescription(project.elements, ElementTree::kRootId, 0, *tree);
    // L1 is at depth 0, so the last of the 100000 entries is at 99999.
    EXPECT_EQ(GetTreeDepth(*tree, 0), depth - 1);
    EXPECT_TRUE(HasLeftIcons(tree.get()));

    // Goes down in a loop, for the same reason as the code under test. L1 to L99999 are folders
    // with one entry each; L100000 has no children and is therefore found in the items list of the
    // last folder.
    const FileDescription* deepest = tree.get();
    for (const TreeDescription* folder = tree.get(); folder != nullptr;) {
        if (!folder->items.IsEmpty()) deepest = &folder->items.GetHead();
        folder = folder->children.IsEmpty() ? nullptr : folder->children.GetHead();
    }
    EXPECT_EQ(deepest->text, ("L" + std::to_string(depth)).c_str());
    EXPECT_EQ(deepest->depth, depth - 1);
    ASSERT_NE(deepest->GetTopLevelParent(), nullptr);
    EXPECT_EQ(deepest->GetTopLevelParent()->text, "L1");
    tree.reset();  // the destructor walks the chain too
}

}  // namespace

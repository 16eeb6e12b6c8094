/*
 * Converts between the project's element tree and a sitemap XML file. Export copies the tree into
 * a TreeDescription, then walks that copy recursively and passes attributes and captions to an
 * XmlWrite. Import has two stages: parsing the file into an XmlParse, which only reads the
 * project's settings, and applying the parsed tags, which changes settings and tree. While
 * applying, a node whose link matches an element's original link is merged into that element
 * instead of being inserted.
 */
#include "document/Sitemap.h"

#include <stdexcept>
#include <utility>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "document/XmlWrite.h"
#include "foundation/Exception.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/TreeDescription.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"
#include "document/ProjectSettingsKeys.h"

using namespace MenuKey;

namespace {

// Indexed by changefreq - 1, so the order is fixed: 1 is "always", 7 is "never". WriteSitemapNode
// repeats the upper bound 7 as a literal.
const char* const kChangeFrequencies[] = {"always", "hourly", "daily", "weekly",
                                          "monthly", "yearly", "never"};

CString Property(const CItemData& data, const char* name) {
    CString value;
    ElementTree::GetItemProperty(data, name, value);
    return value;
}

// The menu tree as the writers see it, but with texts and links as the author
// typed them: the file escapes them itself.
void BuildSitemapTree(const CElementDict& elements, int elementId, int depth, TreeDescription& folder) {
    const CElementInfo* element = nullptr;
    if (!ElementTree::GetElement(elementId, elements, element)) return;
    int index = 0;
    for (POSITION pos = element->children.GetHeadPosition(); pos != nullptr;) {
        int childId = element->children.GetNext(pos);
        const CElementInfo* child = nullptr;
        // A child without text is skipped together with its whole subtree.
        if (!ElementTree::GetElement(childId, elements, child) || child->data.text.IsEmpty()) continue;
        CString link = Property(child->data, "URL");
        CString frame = Property(child->data, "Frame");
        if (ElementTree::HasItems(child->children, elements)) {
            TreeDescription* sub = folder.AddChild(depth, index, link, link, child->data.text, CString(),
                                                   CString(), CString(), frame);
            sub->parent = &folder;
            BuildSitemapTree(elements, childId, depth + 1, *sub);
        } else {
            FileDescription item(depth, index, link, link, child->data.text, CString(), CString(),
                                 CString(), frame);
            // The parent is set before AddTail because item is a local that ends with this block.
            item.parent = &folder;
            folder.items.AddTail(item);
        }
        // Reached only for children that were added, so positions have no gaps: for A, an empty
        // one and B, A gets 0 and B gets 1.
        ++index;
    }
}

// Shared by both import stages, so a failed read and a failed apply give the same message.
CString ImportError(const CString& path) {
    return CString(Utils::FormatMessage("Unknown error occured while importing \"%1%\" XML file", path.str()));
}

}  // namespace

bool ExportSitemapXml(const CString& path, CMenuProject& project) {
    return WriteSitemapXml(path, true, project);
}

bool WriteSitemapXml(const CString& path, bool nodeIdsWanted, CMenuProject& project) {
    TreeDescription root;
    // One level above the menu's first level, which is built with depth 0.
    root.depth = -1;
    BuildSitemapTree(project.elements, ElementTree::kRootId, 0, root);
    XmlWrite writer(path, nodeIdsWanted);
    writer.WriteText("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", false);
    writer.StartTag("sitemap", nullptr, false);
    WriteSitemapNode(writer, root);
    writer.EndTag("sitemap");
    // A file that could not be written completely is a failed export.
    return writer.Close();
}

void WriteSitemapNode(XmlWrite& writer, const TreeDescription& folder) {
    TreeDescription::ChildIterator children(folder);
    bool isFolder = false;
    while (FileDescription* entry = children.Next(isFolder)) {
        StrPairList attributes;
        if (!entry->link.IsEmpty()) attributes.AddTail(StrPair("href", entry->link));
        // Priority is held in tenths, so 5 is written as "0.5"; -1 means none is set and leaves
        // the attribute out.
        if (entry->priority != -1) {
            CString priority;
            priority.Format("%.1f", entry->priority / 10.0);
            attributes.AddTail(StrPair("priority", priority));
        }
        if (!entry->lastmod().IsEmpty()) attributes.AddTail(StrPair("lastmod", entry->lastmod()));
        // 0 leaves the attribute out and 3 gives "daily"; a value outside 1 to 7 gives an empty
        // attribute.
        if (entry->changefreq != 0) {
            bool known = entry->changefreq >= 1 && entry->changefreq <= 7;
            attributes.AddTail(StrPair("changefreq", known ? kChangeFrequencies[entry->changefreq - 1] : ""));
        }
        if (!entry->icon().IsEmpty()) attributes.AddTail(StrPair("icon", entry->icon()));
        // The prefix is only searched for an image; its text is not written to the file.
        CString prefix = entry->textPrefix();
        CString left = ExtractImgSrc(prefix, false);
        CString caption = entry->text + entry->textSuffix();
        CString right = ExtractImgSrc(caption, true);
        // A node gets one icon2 at most: an image in the prefix wins over one in the caption or
        // suffix.
        if (!left.IsEmpty()) {
            attributes.AddTail(StrPair("icon2pos", "left"));
            attributes.AddTail(StrPair("icon2", left));
        } else if (!right.IsEmpty()) {
            attributes.AddTail(StrPair("icon2pos", "right"));
            attributes.AddTail(StrPair("icon2", right));
        }
        if (!entry->frame.IsEmpty()) attributes.AddTail(StrPair("target", entry->frame));
        // The counter belongs to the writer, so numbering runs on through the recursion, and a
        // folder takes its number before its children do.
        if (writer.nodeIdsWanted) {
            CString id;
            id.Format("%d", writer.nextNodeId++);
            attributes.AddTail(StrPair("nodeid", id));
        }
        writer.StartTag("node", &attributes, false);
        writer.StartTag("text", nullptr, false);
        writer.WriteText(caption, true);
        writer.EndTag("text");
        // The cast relies on isFolder, which Next sets for this entry. Writing the children before
        // the end tag is what nests them in the folder's node.
        if (isFolder) WriteSitemapNode(writer, *static_cast<TreeDescription*>(entry));
        writer.EndTag("node");
    }
}

std::unique_ptr<XmlParse> ReadSitemap(const CString& path, const CProjectSettings& w) {
    auto parsed = std::make_unique<XmlParse>();
    parsed->quiet = 1;
    if (!parsed->Load(-1, path, w.Text(ProjectKey::kImportedStylesheet))) throw std::runtime_error(ImportError(path).str());
    return parsed;
}

void ApplySitemap(const CString& path, XmlParse& parsed, CMenuProject& project) {
    try {
        // Stored before any tag is applied, so the path stays in the settings even when a later
        // step throws.
        project.projectSettings.Text(ProjectKey::kImportedStructureFile) = path;
        for (auto& tag : parsed.root.children)
            if (tag->name.CompareNoCase("sitemap") == 0)
                ImportSitemapNode(*tag, ElementTree::kRootId, nullptr, nullptr, project);
        // Sorting waits until every tag is applied, because captions arrive in text tags after
        // their elements were inserted.
        if (project.projectSettings.Int(ProjectKey::kImportSortByText) != 0) ElementTree::SortSubtree(ElementTree::kRootId, project);
    } catch (const std::exception&) {
        throw std::runtime_error(ImportError(path).str());
    }
}

void ImportSitemap(const CString& path, CMenuProject& project) {
    std::unique_ptr<XmlParse> parsed = ReadSitemap(path, project.projectSettings);
    ApplySitemap(path, *parsed, project);
}

// Works by tag name, ignoring case: "sitemap" restarts at the top level, "text" sets the caption
// of the element parentId, and "node" finds or inserts an element whose id becomes the parent for
// its child tags. A node holding the text "Home" is thus inserted with a blank caption first and
// renamed by the recursive call. Tags with other names are ignored along with their children.
void ImportSitemapNode(XmlParse::Tag& tag, int parentId, SitemapLinkCallback callback, void* argument,
                       CMenuProject& project) {
    if (tag.name.CompareNoCase("sitemap") == 0) {
        for (auto& child : tag.children)
            ImportSitemapNode(*child, ElementTree::kRootId, callback, argument, project);
    } else if (tag.name.CompareNoCase("text") == 0) {
        tag.text = NormalizeImportedText(tag.text);
        CElementInfo* element = nullptr;
        // An empty text keeps the blank caption: an empty one would make the
        // item a placeholder and drop its subtree from every output.
        if (parentId != 0 && parentId != ElementTree::kRootId && !tag.text.IsEmpty() &&
            ElementTree::GetElement(parentId, project.elements, element))
            element->data.text = tag.text;
    } else if (tag.name.CompareNoCase("node") == 0) {
        CString link;
        for (POSITION pos = tag.attributes.GetHeadPosition(); pos != nullptr;) {
            const StrPair& attribute = tag.attributes.GetNext(pos);
            // The loop does not stop at a hit, so if "href" and "HREF" both occur, the later one
            // counts.
            if (attribute.first.CompareNoCase("href") == 0) {
                link = attribute.second;
                link.Trim();
            }
        }
        int id = 0;
        // Matching needs a link and import mode 0; otherwise the node is always inserted as a new
        // element.
        if (!link.IsEmpty() && project.projectSettings.Int(ProjectKey::kImportMode) == 0) {
            OrigUrlContext context{link, CString(), &project.menuSettings};
            id = ElementTree::FindFirst(project.elements, parentId, &context, MatchOrigUrl);
        }
        if (id == 0) {
            CItemData data;
            data.text = " ";
            data.properties.SetAt("URL", link);
            id = ElementTree::InsertElement(false, 0, std::move(data), parentId, -2, project, nullptr);
            // Called for inserted nodes only, not for matched ones, and before the result of the
            // insertion is looked at.
            if (callback != nullptr) callback(link, argument);
            // Without a new element the children go to the top level, and the node's text is
            // dropped because the text branch skips the root.
            if (id == 0) id = ElementTree::kRootId;
        }
        // For a matched element this also replaces its caption with the file's text.
        for (auto& child : tag.children) ImportSitemapNode(*child, id, callback, argument, project);
    }
}

bool MatchOrigUrl(void* context, int id, const CElementDict& elements) {
    const auto& match = *static_cast<const OrigUrlContext*>(context);
    const CElementInfo* element = nullptr;
    if (!ElementTree::GetElement(id, elements, element)) return false;
    // With a property name given, elements that already have a value for that property are passed
    // over.
    if (!match.propertyName.IsEmpty() && !Property(element->data, match.propertyName).IsEmpty())
        return false;
    CString original = Property(element->data, "_QB_OrigURL");
    // Without an original link nothing stands for the node (an empty one would
    // match a bare index page name, even at the root).
    if (original.IsEmpty()) return false;
    // A copy, since the context serves every element the search visits and must keep its link
    // unchanged.
    CString link = match.link;
    NormalizeUrl(original, false);
    NormalizeUrl(link, false);
    return UrlsMatch(*match.settings, original, link);
}

// Length decides which side gets the index page name, so the link and the original may come in
// either order.
bool UrlsMatch(const CMenuSettings& g, const CString& a, const CString& b) {
    if (a.CompareNoCase(b) == 0) return true;
    const bool aShorter = a.GetLength() < b.GetLength();
    const CString& shorter = aShorter ? a : b;
    const CString& longer = aShorter ? b : a;
    const StrList& names = g.List(kIndexPages);
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr;)
        if (JoinPath(shorter, names.GetNext(pos), true).CompareNoCase(longer) == 0) return true;
    return false;
}

// For example, "  Home\r\n\tpage  " becomes "Home\r\npage". Empty lines inside the text survive, a
// CR without LF vanishes without leaving a break, and text of blanks alone ends up empty, which
// the import treats as no caption.
CString NormalizeImportedText(const CString& text) {
    std::string result;
    bool lineStart = true;
    for (char c : text.str()) {
        if (c == '\n') {
            result += "\r\n";
            lineStart = true;
        } else if (c == '\r') {
            continue;
        } else if (lineStart && (c == '\t' || c == ' ' || c == '\f')) {
            continue;
        } else {
            result += c;
            lineStart = false;
        }
    }
    CString normalized(result);
    normalized.TrimRight();
    return normalized;
}

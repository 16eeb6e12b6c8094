#pragma once
// The menu structure as a sitemap XML file: one "node" element per item, nested
// like the menu, with the link and target frame as attributes and the caption
// in a "text" child.
#include <memory>

#include "document/ElementInfo.h"
#include "document/XmlParse.h"
#include "platform/mfc/CString.h"

class CMenuProject;
class CMenuSettings;
class CProjectSettings;
class TreeDescription;
class XmlWrite;

// Writes the file with node ids; false when it could not be written completely.
bool ExportSitemapXml(const CString& path, CMenuProject& project);
bool WriteSitemapXml(const CString& path, bool nodeIdsWanted, CMenuProject& project);
// The "node" elements of the folder's children, recursively.
void WriteSitemapNode(XmlWrite& writer, const TreeDescription& folder);

// Reads the file through the project's stylesheet without changing anything;
// throws std::runtime_error "Unknown error occured while importing ..." when
// the file cannot be read.
std::unique_ptr<XmlParse> ReadSitemap(const CString& path, const CProjectSettings& w);
// Adds the read file's items to the element tree, remembers the path and sorts
// when the project asks for it. Errors become the same runtime error.
void ApplySitemap(const CString& path, XmlParse& parsed, CMenuProject& project);
// Both: nothing changes when the file cannot be read.
void ImportSitemap(const CString& path, CMenuProject& project);

using SitemapLinkCallback = void (*)(const CString& link, void* argument);
// One tag and its children below the element parentId (-1: the top level).
void ImportSitemapNode(XmlParse::Tag& tag, int parentId, SitemapLinkCallback callback, void* argument,
                       CMenuProject& project);

// What MatchOrigUrl compares an element with.
struct OrigUrlContext {
    CString link;
    CString propertyName;  // empty for the import
    const CMenuSettings* settings;
};
bool MatchOrigUrl(void* context, int id, const CElementDict& elements);
// Equal ignoring case, or the shorter joined with an index page name gives the longer.
bool UrlsMatch(const CMenuSettings& g, const CString& a, const CString& b);
// LF becomes CR LF, CR is dropped, blanks, tabs and form feeds at line starts
// go, and white space at the end is trimmed.
CString NormalizeImportedText(const CString& text);

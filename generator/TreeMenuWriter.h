#pragma once
// The HTML of a tree menu: one flat run of div elements inside the bar table,
// whose ids and classes the run-time script "tree_dom.js" reads to expand,
// collapse and highlight the entries.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
class FileDescription;
class TreeDescription;
struct GenerationContext;

// The whole tree menu of one menu: copies of its images and script, the script
// settings block with the CSS, and the markup. Clears the dynamic tree update
// field (1868) and appends "tree_dom.js\r\n" to `scripts`. Copy failures are
// reported by the copiers.
void WriteTreeMenu(std::ostream& output, const TreeDescription& root, GenerationContext& context,
                   CMenuSettings& s, CString& scripts);

// The entries of one folder and, recursively, of its sub-folders.
// `containerId` and `counter` carry the open container and the element counter
// from call to call.
void WriteTreeLevel(GenerationContext& context, const CMenuSettings& s, std::ostream& output,
                    const TreeDescription& folder, CString& containerId, int& counter);

// Opens the container of one item at `level` and answers its id.
CString WriteTreeItemContainer(int level, int counter, std::ostream& output,
                               const CMenuSettings& s, const FileDescription* entry);

// The status text and style attributes of a container or folder line.
void WriteTreeItemStyle(const FileDescription& entry, const CMenuSettings& s,
                        std::ostream& output);

// The content of one item's container.
void WriteTreeItem(int level, const FileDescription& entry, std::ostream& output,
                   const CMenuSettings& s, GenerationContext& context, const CString& containerId);

// The whole line of one folder, closed; answers its id.
CString WriteTreeFolder(int level, int counter, const TreeDescription& folder,
                        std::ostream& output, const CMenuSettings& s, GenerationContext& context);

// A transparent spacer image; `className` null for none.
void WriteSpacerImage(GenerationContext& context, const CMenuSettings& s, std::ostream& output,
                      const char* className, bool trailingSpace, int width);

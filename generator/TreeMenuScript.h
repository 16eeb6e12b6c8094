#pragma once
// What a tree menu needs besides its markup: the script block that configures
// "tree_dom.js" and writes the tree's CSS, the optimiser defines, and the
// copies of the run-time script and the tree images.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
class TreeDescription;
struct GenerationContext;

// The script settings block with the CSS.
void WriteTreeSettingsScript(GenerationContext& context, const CMenuSettings& s,
                             std::ostream& output, const TreeDescription& root);

// The CSS rules of the tree, each inside a document.write statement.
void WriteTreeCss(std::ostream& output, const CMenuSettings& s, const TreeDescription& root);

// Replaces `defines` with the optimiser's "#define" lines for the tree script.
void WriteTreeDefines(int optimize, const CMenuSettings& s, CString& defines);

// Copies "tree_dom.js" into the script upload folder through the optimiser;
// when that fails the unprocessed script is put there instead. Any failure is
// reported (unless the context is silent). True when the optimised copy was
// written.
bool CopyTreeScript(GenerationContext& context, const CMenuSettings& s);

// Copies the five tree images (as B + "i<n>.gif") and the spacer "empty.gif"
// into the image upload folder. Only plain names, taken from the program's
// "graphics" folder, and paths inside that folder or inside GetGraphicsFolder
// are copied; any other name counts as a failure. True when nothing failed.
bool CopyTreeImages(GenerationContext& context, const CMenuSettings& s);

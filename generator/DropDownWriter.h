#pragma once
// The script part of a drop-down menu: the optional track-path image, the script
// element (inline or referring to a separate script file) and the
// configuration script with the menu object, the item data or run-time
// templates, the path preamble, preloads, the top-level CSS and the loader of
// the run-time menu script. Copies the run-time script and images on the way.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
class CProjectSettings;
class TreeDescription;
struct GenerationContext;

// Writes the script part to `page`. A bitmap skin's ".qbb" file may change the
// record's orientation (1944) and pop-up width (1936); the changes stay.
// "menu_dom.js\r\n" is appended to `scriptNames`; `copyScripts` decides whether
// "menu_dom.js" is copied. `project` is not read.
void WriteMenuScript(std::ostream& page, CMenuSettings& settings, const CProjectSettings& project,
                     GenerationContext& context, const TreeDescription& root,
                     const CString& programFolder, CString& scriptNames, bool copyScripts);

// The static pop-up arrays of every child folder of `folder`, numbered 1, 2, ...
// in child order (items are not counted).
void WriteSubMenuArrays(std::ostream& output, const CMenuSettings& settings,
                        GenerationContext& context, const TreeDescription& folder,
                        const CString& menuName);

#pragma once
// The top-level bar of a bitmap skin drawn as images by the image plug-in: the
// options from the menu settings and the skin's ".qbb" file, one record per
// top-level entry with its handlers, and the HTML that shows the result.
#include "generator/ImagePlugIn.h"
#include "platform/mfc/CString.h"

class CMenuSettings;
class SkinFile;
class TreeDescription;
struct GenerationContext;

// Renders the bar of the root's entries; 1 on success, 0 when the plug-in did
// not render or the HTML was not written. Throws std::runtime_error when the
// plug-in library cannot be loaded. menuName is "m" + the object number.
int RenderImageTopLevelMenu(const CString& menuName, const CMenuSettings& settings,
                            GenerationContext& context, const TreeDescription& root, CString& html);

// One record per top-level entry, in child order.
void BuildImageItemData(const CString& menuName, const CMenuSettings& settings, const SkinFile& skin,
                        const TreeDescription& root, int horizontal, ImagePlugIn::ItemList& items);


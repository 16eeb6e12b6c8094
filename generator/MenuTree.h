#pragma once
// The writers' menu tree (generator/base/TreeDescription.h) built from the
// project's element tree.
#include "document/ElementInfo.h"
#include "generator/base/TreeDescription.h"

// Appends the children of the element (placeholders skipped) to parent: folders
// for children that hold items, items for the rest. Texts and links below the top
// level are escaped for attributes. Answers true.
bool BuildTreeDescription(const CElementDict& elements, int elementId, int depth,
                          TreeDescription& parent);

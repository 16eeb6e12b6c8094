#pragma once
// The contents of the scheme-option catalogue: one builder per top-level
// group, each filling the group with its sub-groups and options at their
// defaults, in the order the author sees them.
#include "document/SchemeOption.h"

namespace Document {
namespace OptionCatalogue {

// Answers the skin-name option it created.
SchemeNameOption* BuildOutput(SchemeOption& group);
// Answers the orientation option it created.
SchemeOptionEnum* BuildTopLevelMenu(SchemeOption& group);
void BuildPopupMenus(SchemeOption& group);
void BuildTreeMenu(SchemeOption& group);
void BuildBitmapScheme(SchemeOption& group);
void BuildFrames(SchemeOption& group);
void BuildMisc(SchemeOption& group);

}  // namespace OptionCatalogue
}  // namespace Document

#pragma once
// A text form of a whole project for the file tool and the tests: the element
// tree with captions and properties, the areas, and both records in the dump
// form of RecordDump (format: document/tests/FILE_TOOL.md).
#include <string>

#include "document/MenuProject.h"
#include "document/tools/RecordDump.h"

namespace ProjectText {

// Lines "item", "prop", "area", "w", "g", "placeholders" applied to the project
// in order; blank lines and lines starting with "#" are skipped. Throws
// RecordDump::ParseError for a line that does not fit.
void Apply(CMenuProject& project, const std::string& text);
// Items depth first, then areas, then every field of 'w' and of 'g'.
std::string Print(const CMenuProject& project);
// The items and areas alone.
std::string PrintTree(const CMenuProject& project);

}  // namespace ProjectText

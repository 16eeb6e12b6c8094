#pragma once
// A small menu project in text form for the writers tool and the writers'
// tests: settings by key number, the generation context and the menu tree
// (format: generator/tests/WRITERS_TOOL.md).
#include <memory>
#include <stdexcept>
#include <string>

#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/MenuTree.h"

struct WritersProject {
    WritersProject();

    CMenuSettings settings;
    GenerationContext context;
    std::unique_ptr<TreeDescription> root;  // depth -1

    // "m" + object number.
    CString MenuName() const;
};

namespace WritersInput {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Applies the description's lines in order. Relative "schemes" folders are
// taken from baseFolder. Throws ParseError naming the line that does not fit.
void Apply(WritersProject& project, const std::string& text, const std::string& baseFolder);

// The escapes of the format: \\ \n \r \t \| \xHH; any other backslash stays.
std::string Unescape(const std::string& value);

}  // namespace WritersInput

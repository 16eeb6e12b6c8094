#pragma once
// The example project that scripts/run.sh generates: the sample menu on a new
// document's settings, which are those of a simple (text) skin.
#include <string>

namespace Menu {
class Document;
}

namespace Example {

// Replaces the document's project by the example.
void Build(Menu::Document& document);
// Builds the example and saves it as a project file at path; errors throw.
void Write(const std::string& path);

}  // namespace Example

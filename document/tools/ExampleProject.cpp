#include "document/tools/ExampleProject.h"

#include <stdexcept>

#include "document/Document.h"

namespace Example {

void Build(Menu::Document& document) {
    document.New();
    document.LoadSample();
    // The example must generate without a skin database: a bitmap skin would
    // need its images from there.
    if (document.HasQbb())
        throw std::logic_error("the new document's settings name a bitmap skin");
}

void Write(const std::string& path) {
    Menu::Document document;
    Build(document);
    document.Save(path);
}

}  // namespace Example

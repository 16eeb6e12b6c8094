// The committed example project is exactly what make_example_project writes
// now, and it opens as the sample menu on a simple skin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TestSupport.h"
#include "document/Document.h"
#include "document/ElementTree.h"
#include "document/tools/ExampleProject.h"
#include "document/tools/ProjectText.h"

namespace {

// The folder comes from the environment, so the result does not depend on where the test is
// started. Without the variable the exception fails the test that asked for the path.
std::filesystem::path CommittedExample() {
    const char* source = std::getenv("LINTARO_SOURCE_DIR");
    if (source == nullptr) throw std::runtime_error("LINTARO_SOURCE_DIR is not set");
    return std::filesystem::path(source) / "data" / "example" / "example.lzp";
}

// The captions of the top level, placeholders left out.
std::vector<std::string> TopLevelCaptions(const CMenuProject& project) {
    std::vector<std::string> captions;
    // No child count is needed: GetChild answers 0 past the last child, and that ends the loop.
    for (int index = 0;; ++index) {
        const int id = ElementTree::GetChild(ElementTree::kRootId, index, project.elements);
        if (id == 0) break;
        CString caption;
        if (ElementTree::GetElementText(id, project.elements, caption) && !caption.IsEmpty())
            captions.push_back(caption.str());
    }
    return captions;
}

TEST(ExampleProject, CommittedFileIsWhatTheToolWritesNow) {
    testsupport::TempFolder folder;
    const std::filesystem::path written = folder / "example.lzp";
    Example::Write(written.string());

    const std::string committed = testsupport::ReadFile(CommittedExample());
    // Stops here, so that a missing file is not reported as a changed one.
    ASSERT_FALSE(committed.empty()) << CommittedExample() << " is missing or empty";
    // Comparing inside EXPECT_TRUE keeps the contents of both files out of the failure message.
    EXPECT_TRUE(committed == testsupport::ReadFile(written))
        << "data/example/example.lzp differs from what the tool writes now; if the change is "
           "meant, run build/tests/make_example_project data/example/example.lzp";
}

TEST(ExampleProject, CommittedFileOpensAsTheSampleOnASimpleSkin) {
    Menu::Document loaded;
    loaded.Open(CommittedExample().string());
    Menu::Document built;
    // Built in memory without going through a file, so equal tree prints below show that the
    // committed file still carries what the builder makes.
    Example::Build(built);

    EXPECT_EQ(TopLevelCaptions(loaded.GetProject()),
              (std::vector<std::string>{"Sample folder 1", "Sample folder 2"}));
    EXPECT_EQ(ProjectText::PrintTree(loaded.GetProject()), ProjectText::PrintTree(built.GetProject()));
    EXPECT_FALSE(loaded.HasQbb());
    EXPECT_EQ(loaded.GetProject().menuSettings.MenuKind(), 0);
    EXPECT_FALSE(loaded.modified);
}

}  // namespace

// The output controller against a skin database in a temporary folder: which
// skins it writes into the compatibility folder, the fallback when one cannot
// be written, the preview work folders and a failed generation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/Document.h"
#include "editor/AppGlobals.h"
#include "editor/OutputController.h"
#include "generator/OutputCreator.h"
#include "generator/base/Utils.h"
#include "skins/SchemeAdapter.h"
#include "skins/SkinApplier.h"
#include "skins/tests/adapter_fixture.h"

namespace {

namespace fs = std::filesystem;
using adapterfixture::Skins;
using adapterfixture::TestSnapshots;
using testsupport::ReadFile;

// Lists the folder at every depth, subfolders included, as paths relative to it, so an expected
// list compared with the result also rules out stray files.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no specified order, so the names are sorted before being compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A database holding the simple default skin and the bitmap skin "Bars", a
// compatibility folder of its own, and a controller built on both.
class OutputControllerTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs. It fills the database first, then
    // redirects the global directories, and creates the controller last.
    OutputControllerTest() {
        s.WriteSimple("default.qbs", 300);
        s.WriteBitmap("Bars", 0, 450);
        SchemeAdapter adapter(&s.repository, &s.mapper);
        Skin simple = adapter.ToSkin(s.mapper.Load("default.qbs"));
        // Set before Put, so that the stored record carries the default guid.
        simple.guid = SkinRepository::kDefaultGuid;
        s.repository.Put(simple);
        bars = adapter.ToSkin(s.mapper.Load("Bars.qbs"));
        s.repository.Put(bars);

        fs::create_directories(compat);
        // Schemes and graphics share one folder, which is why a skin's scheme files and its images
        // turn up side by side in the listing.
        SetSchemesDirectory(compat.string());
        SetGraphicsDirectory(compat.string());
        document.New();
        controller = std::make_unique<OutputController>(&document, &s.repository);
        // Tests read this list to tell whether the controller reported a skin, and under which
        // name.
        controller->MissingSkin.connect([this](const std::string& name) { missing.push_back(name); });
    }

    TestSnapshots snapshots;
    Skins s;
    // Built from s.root, so it has to stay declared after s.
    fs::path compat = s.root / "Compatibility";
    Skin bars;
    Menu::Document document;
    SkinApplier applier{&document, &s.repository};
    // Declared after the document and the database it points to, so it is destroyed before them.
    std::unique_ptr<OutputController> controller;
    std::vector<std::string> missing;
};

TEST_F(OutputControllerTest, SimpleSkinWritesNothingAndPreviewGetsAFreshFolder) {
    applier.ApplyDefault();
    const std::string page = controller->GeneratePreview();

    EXPECT_TRUE(fs::is_empty(compat));
    EXPECT_TRUE(missing.empty());
    const fs::path folder = fs::path(page).parent_path();
    EXPECT_EQ(fs::path(page).filename(), "index.htm");
    EXPECT_TRUE(fs::exists(page));
    EXPECT_EQ(folder.filename().string(), std::string(GetWorkSubfolderName().GetString()));
    // npos means that no character lies outside 0 to 9: "4071" passes, while "a71" would give 0.
    EXPECT_EQ(folder.filename().string().find_first_not_of("0123456789"), std::string::npos) << page;
}

TEST_F(OutputControllerTest, PreviewRemovesThePreviousWorkFolder) {
    OutputCreator::SetWorkSubfolder("earlier", false);
    // Taken before the preview is generated, because generation switches to another work folder
    // and this call would then name the new one.
    const fs::path earlier = GetWorkFolder().GetString();
    testsupport::WriteFile(earlier / "index.htm", "old page");

    const std::string page = controller->GeneratePreview();
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_NE(ReadFile(page), "old page");
    // The closing tag shows that the page was written to its end.
    EXPECT_NE(ReadFile(page).find("</html>"), std::string::npos);
}

TEST_F(OutputControllerTest, BitmapSkinIsWrittenFromTheDatabase) {
    applier.Apply(bars);
    // An assertion that stops the test, since the steps after it mean nothing unless the document
    // names this skin.
    ASSERT_EQ(document.GetQbbName(), "Bars.qbb");
    controller->MaterializeSkin();

    EXPECT_TRUE(missing.empty());
    // In byte order '.' comes before '_', so both scheme files precede the images.
    EXPECT_EQ(Names(compat), (std::vector<std::string>{"Bars.qbb", "Bars.qbs", "Bars_back.png", "Bars_top.gif"}));
    EXPECT_EQ(ReadFile(compat / "Bars_top.gif"), ReadFile(fs::path(s.graphics) / "Bars_top.gif"));
    EXPECT_EQ(ReadFile(compat / "Bars_back.png"), ReadFile(fs::path(s.graphics) / "Bars_back.png"));
    EXPECT_TRUE(document.HasQbb());
}

TEST_F(OutputControllerTest, SkinThatCannotBeWrittenFallsBackToTheDefault) {
    applier.Apply(bars);
    // The folder the controller writes into has become a file.
    fs::remove_all(compat);
    // With a plain file at this path, nothing can be created beneath it, whatever the permissions
    // of the user running the test.
    testsupport::WriteFile(compat, "not a folder");

    controller->MaterializeSkin();
    // The signal is raised once and carries the skin's name without the .qbb extension.
    EXPECT_EQ(missing, std::vector<std::string>{"Bars"});
    EXPECT_FALSE(document.HasQbb());
    EXPECT_EQ(document.GetQbbName(), "");
}

TEST_F(OutputControllerTest, SkinUnknownToTheDatabaseIsLeftAlone) {
    applier.Apply(bars);
    // The database holds just the default skin and "Bars", so this name matches neither. Unlike a
    // failed write, this raises no signal and keeps the document's name.
    document.SetQbbName("Elsewhere.qbb");
    controller->MaterializeSkin();

    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(fs::is_empty(compat));
    EXPECT_EQ(document.GetQbbName(), "Elsewhere.qbb");
}

TEST_F(OutputControllerTest, FailedGenerationThrows) {
    applier.ApplyDefault();
    // A new document names no output folder.
    try {
        controller->Generate();
        // Reached only if Generate returns normally; an exception of another type leaves the test
        // body and fails it too.
        ADD_FAILURE() << "generated";
    } catch (const OutputController::Exception& e) {
        EXPECT_STREQ(e.what(), "OutputController: unable to generate the menu");
    }
    // Quiet mode must be on even when generation ends in an exception.
    EXPECT_TRUE(IsQuietMode());
}

TEST(GenerationErrorPrinterTest, ProgressLinesAreNotErrors) {
    struct Case {
        const char* line;
        bool error;
    };
    // The near misses matter most: "Error: could not create" counts as an error but "Errors
    // encountered" does not, so starting with "Error" is not enough.
    const Case cases[] = {
        {"----------Generating----------", false},
        {"Creating file: /site/index.htm", false},
        {"Saving image: /site/a.gif", false},
        {"Saving JavaScript file: /site/menu.js", false},
        {"Optimizing JavaScript file: /site/menu.js", false},
        {"Generation completed. ", false},
        {"", false},
        {"Error: could not create /site/index.htm", true},
        {"Errors encountered", false},
        {"Ini: unable to set key \"a\" in section \"b\" of \"c\" file", true},
        {"Internal Error has occured. Please contact us at", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenerationErrorPrinter::IsErrorLine(c.line), c.error) << c.line;
}

}  // namespace

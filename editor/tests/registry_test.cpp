// The service registry in-process: one registry until it is destroyed, the
// start-up document for each kind of edit path, and the missing-skin notice
// as a message box. Each case has its own database and compatibility folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/Document.h"
#include "editor/OutputController.h"
#include "editor/tests/registry_fixture.h"
#include "skins/SkinApplier.h"

namespace {

namespace fs = std::filesystem;

// The fixture writes this fading time into default.qbs, so a document that reports 777 has been
// given the default skin.
constexpr int kDefaultFading = 777;

// The base class is built first, so its skin folders exist by the time the constructor body writes
// the "Bars" bitmap skin into them.
class ServiceRegistryTest : public RegistryFixture {
protected:
    ServiceRegistryTest() : RegistryFixture(kDefaultFading) { skins.WriteBitmap("Bars", 0, 450); }

    // The registry's engine with the default skin and "Bars" stored.
    Registry* StartEngine(std::vector<std::string> arguments) {
        // This hides the base version rather than overriding it. The base call has to come first,
        // because the registry has no repository until InitEngine has run.
        Registry* registry = RegistryFixture::StartEngine(std::move(arguments));
        bars = Adapter().ToSkin(skins.mapper.Load("Bars.qbs"));
        registry->repository->Put(bars);
        return registry;
    }

    // Filled only by StartEngine; a test that applies it must start the engine first.
    Skin bars;
};

TEST_F(ServiceRegistryTest, OneRegistryUntilDestroyed) {
    Registry* first = Registry::Instance();
    EXPECT_EQ(Registry::Instance(), first);
    EXPECT_EQ(first->repository, nullptr);
    Registry::Destroy();
    // The fixture's destructor calls Destroy once more after each test, so a repeated call has to
    // be harmless.
    Registry::Destroy();  // nothing left to destroy
    app.m_arguments = {"--bogus"};
    try {
        // Instance parses the application's arguments when it creates the registry, so they are
        // set after the old one is destroyed and before this call.
        Registry::Instance();
        ADD_FAILURE() << "parsed";
    } catch (const ProgramOptions::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Error: invalid command line options\nunrecognised option '--bogus'");
    }
}

TEST_F(ServiceRegistryTest, StartUpDocument) {
    const std::string project = (skins.root / "menu.lzp").string();
    const std::string missing = (skins.root / "gone.lzp").string();
    {
        Menu::Document sample;
        sample.New();
        sample.LoadSample();
        sample.Save(project);
    }
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> boxes;
        bool modified;
        int fading;  // 0: not the default skin's
        std::string editFile;
    };
    const std::string notFound = "The menu document cannot be found under \"" + missing +
                                 "\". Please, select a new document location.";
    // With no path, a new document gets the default skin and counts as modified. An existing
    // project opens unmodified. A missing one gives a box, then a new document that still keeps
    // the missing path as its edit file.
    const Case cases[] = {
        {{}, {}, true, kDefaultFading, ""},
        {{project}, {}, false, 0, project},
        {{"--edit", missing}, {notFound}, true, kDefaultFading, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.back());
        Registry* registry = StartEngine(c.arguments);
        int signals = 0;
        // Connected before OpenDocument, so that the single signal expected from opening is
        // counted.
        registry->document->changed.connect([&signals] { ++signals; });
        // The answerer outlives the loop's registries and keeps earlier cases' boxes, so only
        // those from this index on belong to this case.
        const size_t boxesBefore = answerer.Boxes().size();
        registry->OpenDocument();

        std::vector<std::string> boxes;
        for (size_t i = boxesBefore; i < answerer.Boxes().size(); ++i)
            boxes.push_back(answerer.Boxes()[i].text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(registry->document->modified, c.modified);
        EXPECT_EQ(signals, 1);
        if (c.fading != 0)
            EXPECT_EQ(registry->document->GetProject().menuSettings.FadingTime(), c.fading);
        else
            EXPECT_FALSE(registry->document->IsEmpty());
        EXPECT_EQ(registry->options.GetEditFile(), c.editFile);
        // Without this, Instance would hand the next case the same registry, still holding the
        // options parsed from this case's arguments.
        Registry::Destroy();
    }
}

TEST_F(ServiceRegistryTest, MissingProjectEndsABatchRun) {
    const std::string missing = (skins.root / "gone.lzp").string();
    // Same missing file as in the start-up cases, but with an output option the notice arrives as
    // an exception and no box appears.
    Registry* registry = StartEngine({"--qbs=out.qbs", missing});
    try {
        registry->OpenDocument();
        ADD_FAILURE() << "opened";
    } catch (const Registry::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Error: The menu document cannot be found under \"" + missing +
                                             "\". Please, select a new document location.");
    }
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(ServiceRegistryTest, MissingSkinNoticeIsAMessageBox) {
    Registry* registry = StartEngine({});
    // Makes the document use "Bars", the name the notice must quote.
    registry->applier->Apply(bars);
    // The compatibility folder has become a file: the skin cannot be written.
    fs::remove_all(compat);
    testsupport::WriteFile(compat, "not a folder");

    registry->output->MaterializeSkin();
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text,
              "The current menu project uses \"Bars\" skin which is unavailable. Default menu skin will be applied.");
    EXPECT_EQ(answerer.Boxes()[0].caption, "Orvanex");
    // Reading 777 here shows that the default skin really replaced "Bars" in the document, beyond
    // the notice saying so.
    EXPECT_EQ(registry->document->GetProject().menuSettings.FadingTime(), kDefaultFading);
}

}  // namespace

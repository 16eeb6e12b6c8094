// The menu document: signals and the modified flag per operation, safe save and
// open, the XML import that changes nothing on failure, and the small setters.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "document/Document.h"
#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"
#include "document/tools/RecordDump.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "testsupport/SafeWriteFaults.h"
#include "testsupport/TestSupport.h"

namespace {

using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;

// Gives a test a new document, joined to a view state and a counter on its changed signal, with a
// folder of its own for files. Message boxes go to the scripted answerer, so a test can check that
// none came up.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetViewState(&view);
        document.changed.connect([this] {
            ++signals;
            // Taken inside the handler, because an operation may clear the flag right after the
            // signal and the test would then see only the final value.
            modifiedAtSignal = document.modified;
        });
        document.New();
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Tree() const { return fixtures::DumpTree(document.GetProject()); }
    // A small menu with an edited state.
    void Edit() {
        // Alpha gets Beta as its child, and placeholders are added afterwards. The edits go
        // straight to the project and not through the document, which is why the modified flag is
        // set by hand at the end.
        CMenuProject& project = document.GetProject();
        int a = ElementTree::InsertEmptyElement(true, 0, ElementTree::kRootId, 0, project, nullptr);
        ElementTree::SetElementText(true, a, "Alpha", project, nullptr);
        ElementTree::SetElementProperty(true, a, "URL", "a.htm", project, nullptr);
        int b = ElementTree::InsertEmptyElement(true, 0, a, 0, project, nullptr);
        ElementTree::SetElementText(true, b, "Beta", project, nullptr);
        ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
        // Slot 1944 holds the orientation: a stored 1 is reported as 2 by GetOrientation. Later
        // tests use that 2 as proof that the settings came back from a file, not only the tree.
        project.menuSettings.Int(1944) = 1;
        document.modified = true;
    }

    testsupport::TempFolder folder{"document"};
    ScriptedAnswerer answerer;
    ScopedAnswerer scope{answerer};
    Menu::Document document;
    CViewState view;
    int signals = 0;
    bool modifiedAtSignal = false;
};

TEST_F(DocumentTest, NewHoldsOnlyThePlaceholder) {
    Edit();
    signals = 0;
    document.New();
    EXPECT_TRUE(document.IsEmpty());
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(signals, 0);
    // The dump shows a placeholder as "-", so this one line is the entire tree, and the selection
    // checked below must be that same element.
    EXPECT_EQ(Tree(), "-\n");
    EXPECT_EQ(ElementTree::GetSelection(view), ElementTree::GetChild(ElementTree::kRootId, 0,
                                                                      document.GetProject().elements));
}

TEST_F(DocumentTest, OperationsWithoutAViewStateLeaveItAlone) {
    Edit();
    document.Save(Path("p.lzp"));
    testsupport::WriteFile(Path("s.xml"), "<sitemap><node><text>A</text></node></sitemap>");
    // A mark in the view that was joined until now. A call that still wrote its selection through
    // the old pointer would replace it.
    view.selected = 99;
    document.SetViewState(nullptr);
    document.New();
    document.Open(Path("p.lzp"));
    document.ImportXml(Path("s.xml"));
    document.LoadSample();
    EXPECT_EQ(view.selected, 99);
    EXPECT_FALSE(document.IsEmpty());
    // One signal each from Open, ImportXml and LoadSample; New sends none.
    EXPECT_EQ(signals, 3);
}

TEST_F(DocumentTest, SignalAndModifiedFlagPerOperation) {
    Edit();
    document.Save(Path("p.lzp"));
    fixtures::BuildTree(document.GetProject(), "x\n");  // keep nothing from the save
    testsupport::WriteFile(Path("s.xml"), "<sitemap><node href='a'><text>A</text></node></sitemap>");
    // The cases run in this order on one document, so Save and ExportXml work on the menu that
    // LoadSample left. ApplyIniSettings is given a file that was never written and must pass
    // without an exception.
    struct Case {
        const char* what;
        std::function<void()> run;
        int signals;
        bool modifiedAfter;  // starting from modified = true
    } cases[] = {
        {"New", [&] { document.New(); }, 0, false},
        {"Open", [&] { document.Open(Path("p.lzp")); }, 1, false},
        {"ImportXml", [&] { document.ImportXml(Path("s.xml")); }, 1, true},
        {"LoadSample", [&] { document.LoadSample(); }, 1, true},
        {"Save", [&] { document.Save(Path("q.lzp")); }, 0, false},
        {"ExportXml", [&] { document.ExportXml(Path("e.xml")); }, 0, true},
        {"ApplyIniSettings", [&] { document.ApplyIniSettings(Path("none.ini")); }, 0, true},
    };
    for (const auto& c : cases) {
        signals = 0;
        // Set before each run, so a false afterwards can only come from the operation itself.
        document.modified = true;
        c.run();
        EXPECT_EQ(signals, c.signals) << c.what;
        EXPECT_EQ(document.modified, c.modifiedAfter) << c.what;
        // Open is the telling case: the flag ends false, yet the handler must still have seen it
        // true. A handler that reads the flag depends on this order.
        if (c.signals > 0) {
            EXPECT_TRUE(modifiedAtSignal) << c.what << ": the flag is cleared after the signal";
        }
    }
}

TEST_F(DocumentTest, SaveThenOpenGivesTheSameProject) {
    Edit();
    std::string tree = Tree();
    document.Save(Path("p.lzp"));
    document.New();
    document.Open(Path("p.lzp"));
    EXPECT_EQ(Tree(), tree);
    // Edit stored 1, which is reported as 2, so the settings were read back along with the tree.
    EXPECT_EQ(document.GetOrientation(), 2);
    // Saving derives settings; from then on a save and open keeps the records.
    std::string g = RecordDump::Dump(document.GetProject().menuSettings);
    std::string w = RecordDump::Dump(document.GetProject().projectSettings);
    document.Save(Path("p2.lzp"));
    document.New();
    document.Open(Path("p2.lzp"));
    EXPECT_EQ(Tree(), tree);
    // The dumps are compared inside EXPECT_TRUE so that a failure does not print both of them.
    EXPECT_TRUE(RecordDump::Dump(document.GetProject().menuSettings) == g);
    EXPECT_TRUE(RecordDump::Dump(document.GetProject().projectSettings) == w);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(DocumentTest, SaveThatFailsMidwayKeepsTheOldFileAndTheFlag) {
    Edit();
    const std::string path = Path("p.lzp");
    document.Save(path);
    // The bytes are kept from a save that worked, and the later check compares against them, so
    // even a partly overwritten file would be noticed.
    const std::string old = testsupport::ReadFile(path);
    // A bigger project that no longer fits: writes beyond the limit fail as on a full device.
    CMenuProject& project = document.GetProject();
    // 400 items with captions of 200 letters make the project far larger than the one just saved,
    // so the next save runs into a limit set only 100 bytes above the old size.
    for (int i = 0; i < 400; ++i) {
        int id = ElementTree::InsertEmptyElement(false, 0, ElementTree::kRootId, -1, project, nullptr);
        ElementTree::SetElementText(false, id, CString(std::string(200, 'a' + i % 26)), project, nullptr);
    }
    document.modified = true;
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = old.size() + 100;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(document.Save(path), Menu::Document::Exception);
    // The limit holds for the whole process, so it has to be lifted before anything else writes a
    // larger file. EXPECT_THROW catches the exception, so this line is reached.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(testsupport::ReadFile(path), old);
    EXPECT_TRUE(document.modified);
    // No temporary file is left beside it.
    int files = 0;
    // The folder holds just the project when all is well; a temporary file left by the failed save
    // would make the count 2.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

unsigned ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Cuts away the file type and keeps the permission bits together with setuid, setgid and
    // sticky.
    return st.st_mode & 07777;
}

TEST_F(DocumentTest, SaveKeepsTheModeTheLinkAndLongNames) {
    Edit();
    // A replaced project keeps its mode: a private project stays private.
    for (unsigned mode : {0600u, 0640u}) {
        // to_string writes the mode in decimal, so 0600 gives "mode384.lzp" and 0640 gives
        // "mode416.lzp". The two rounds therefore use different files.
        const std::string path = Path("mode" + std::to_string(mode) + ".lzp");
        testsupport::WriteFile(path, "old");
        // chmod sets exactly these bits, whereas a mode given when a file is created is reduced by
        // the umask.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        document.Save(path);
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_NE(testsupport::ReadFile(path), "old");
    }
    // Through a link the file it names is saved and the link stays.
    const std::string real = Path("real.lzp"), link = Path("link.lzp");
    testsupport::WriteFile(real, "old");
    // The target is relative and is looked up from the link's own folder, so it reaches real.lzp
    // whatever the working directory is. A save that renamed a new file over the link itself would
    // turn the link into a plain file.
    std::filesystem::create_symlink("real.lzp", link);
    document.Save(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const std::string saved = testsupport::ReadFile(real);
    EXPECT_NE(saved, "old");
    // A name as long as the file system allows.
    const std::string longName = Path(std::string(246, 'p') + ".lzp");
    document.Save(longName);
    // The same project saved under another name must give the same bytes, so neither the path nor
    // the time may find its way into the file.
    EXPECT_EQ(testsupport::ReadFile(longName), saved);
    document.New();
    document.Open(longName);
    EXPECT_EQ(document.GetOrientation(), 2);
}

TEST_F(DocumentTest, SaveRefusesAReadOnlyFile) {
    Edit();
    const std::string path = Path("locked.lzp");
    testsupport::WriteFile(path, "old");
    // Renaming a new file over this one needs rights on the folder only, so the refusal has to
    // come from the mode of the file itself.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    try {
        document.Save(path);
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const Menu::Document::Exception& e) {
        EXPECT_EQ(std::string(e.Message()), "Document: Cannot save \"" + path + "\"");
        ASSERT_NE(e.GetCause(), nullptr);
        // Message gives the document's own line, while what also includes the text of the cause,
        // and the system's reason is found there.
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    EXPECT_EQ(testsupport::ReadFile(path), "old");
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_TRUE(document.modified);
}

TEST_F(DocumentTest, SaveThatFailsAtAnyStepKeepsTheOldFile) {
    Edit();
    const std::string path = Path("p.lzp");
    testsupport::WriteFile(path, "old");
    // The first function tells the sweep whether the save went through, so the exception becomes
    // false. The second runs with the number of a failed step and checks that file, flag and
    // folder are as before.
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] {
            try {
                document.Save(path);
                return true;
            } catch (const Menu::Document::Exception&) {
                return false;
            }
        },
        [&](int n) {
            EXPECT_EQ(testsupport::ReadFile(path), "old") << "step " << n;
            EXPECT_TRUE(document.modified) << "step " << n;
            // The full list of names is compared, so a temporary file that a failed step left
            // behind shows up too.
            EXPECT_EQ(testsupport::FolderNames(folder.Path()), std::vector<std::string>{"p.lzp"}) << "step " << n;
        });
    testsupport::ExpectEveryStepFailed(sweep);
    // The sweep ends with a save that succeeds, which clears the flag and leaves a file that
    // opens.
    EXPECT_FALSE(document.modified);
    document.New();
    document.Open(path);
    EXPECT_EQ(document.GetOrientation(), 2);
}

TEST_F(DocumentTest, SchemeExportThatFailsAtAnyStepKeepsTheOldSchemeAndItsMode) {
    Edit();
    const std::string path = Path("s.qbs");
    testsupport::WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // ExportScheme reports failure by its result and not by an exception, so it can be passed to
    // the sweep directly.
    auto sweep = testsupport::SweepSafeWriteFaults([&] { return document.ExportScheme(path); },
                                                   [&](int n) {
                                                       EXPECT_EQ(testsupport::ReadFile(path), "old") << "step " << n;
                                                       EXPECT_EQ(testsupport::FolderNames(folder.Path()),
                                                                 std::vector<std::string>{"s.qbs"})
                                                           << "step " << n;
                                                   });
    testsupport::ExpectEveryStepFailed(sweep);
    // Checked after the export that worked: the new file must have taken over the bits of the one
    // it replaced.
    EXPECT_EQ(ModeOf(path), 0640u);
    // The scheme written whole reads back.
    CMenuSettings g;
    CProjectSettings w;
    ASSERT_TRUE(CMenuProject::ReadSchemeFile(true, CString(path), g, w));
    EXPECT_EQ(g.Int(1944), 1);
}

TEST_F(DocumentTest, XmlExportThatFailsAtAnyStepKeepsTheOldFile) {
    Edit();
    const std::string path = Path("e.xml");
    testsupport::WriteFile(path, "old");
    auto sweep = testsupport::SweepSafeWriteFaults([&] { return document.ExportXml(path); },
                                                   [&](int n) {
                                                       EXPECT_EQ(testsupport::ReadFile(path), "old") << "step " << n;
                                                       EXPECT_EQ(testsupport::FolderNames(folder.Path()),
                                                                 std::vector<std::string>{"e.xml"})
                                                           << "step " << n;
                                                   });
    testsupport::ExpectEveryStepFailed(sweep);
    // rfind with position 0 looks only at the start, so this checks that the file begins with the
    // declaration. The closing tag in the next check shows that the text was not cut short.
    EXPECT_EQ(testsupport::ReadFile(path).rfind("<?xml", 0), 0u);
    EXPECT_NE(testsupport::ReadFile(path).find("</sitemap>"), std::string::npos);
}

TEST_F(DocumentTest, SaveIntoAMissingFolderThrowsTheDocumentException) {
    document.modified = true;
    try {
        // The folder "missing" is never made, so the save cannot create its file. The message must
        // still name the path as it was given, and the reason goes into the cause.
        document.Save(Path("missing/p.lzp"));
        ADD_FAILURE() << "saved";
    } catch (const Menu::Document::Exception& e) {
        EXPECT_EQ(std::string(e.Message()), "Document: Cannot save \"" + Path("missing/p.lzp") + "\"");
        EXPECT_NE(e.GetCause(), nullptr);
    }
    EXPECT_TRUE(document.modified);
}

TEST_F(DocumentTest, OpenOfABadFileChangesNothing) {
    Edit();
    document.Save(Path("good.lzp"));
    std::string good = testsupport::ReadFile(Path("good.lzp"));
    testsupport::WriteFile(Path("text.lzp"), "not a project at all");
    // The first half of a good file begins as a project should, so reading gets under way before
    // it fails. The open project may be replaced only after the new one has been read in full.
    testsupport::WriteFile(Path("cut.lzp"), good.substr(0, good.size() / 2));
    document.modified = true;
    const std::string tree = Tree();
    // Gives the view a selection that a failed Open could lose.
    ElementTree::Select(1, document.GetProject(), view, nullptr);
    const int selected = view.selected;
    for (const char* raw : {"text.lzp", "cut.lzp", "missing.lzp"}) {
        const std::string name = raw;
        signals = 0;
        try {
            document.Open(Path(name));
            ADD_FAILURE() << name << " opened";
        } catch (const Menu::Document::Exception& e) {
            // For a missing file the exact text is fixed, with no second line for a cause. For the
            // damaged files the type of the exception is enough.
            if (name == "missing.lzp") {
                EXPECT_EQ(std::string(e.what()), "Document: file does not exist \"" + Path(name) + "\"");
            }
        }
        EXPECT_EQ(Tree(), tree) << name;
        EXPECT_TRUE(document.modified) << name;
        EXPECT_EQ(view.selected, selected) << name;
        EXPECT_EQ(signals, 0) << name;
    }
}

TEST_F(DocumentTest, ImportOfAMalformedFileChangesNothing) {
    Edit();
    CMenuProject& project = document.GetProject();
    // A mark in the settings. An import that changed them before it had read the whole file would
    // overwrite it.
    project.projectSettings.Text(168) = "earlier.xml";
    project.projectSettings.Int(132) = 1;
    const std::string tree = Tree();
    // The node is still open when </sitemap> comes, so the file is not well-formed and the parser
    // has to reject it.
    testsupport::WriteFile(Path("bad.xml"), "<sitemap><node><text>Z</text></sitemap>");
    signals = 0;
    try {
        document.ImportXml(Path("bad.xml"));
        ADD_FAILURE() << "imported";
    } catch (const Menu::Document::Exception& e) {
        // The document's exception wraps the one from the import, and it is the inner text that
        // names the file.
        ASSERT_NE(e.GetCause(), nullptr);
        EXPECT_EQ(std::string(e.GetCause()->what()),
                  "Unknown error occured while importing \"" + Path("bad.xml") + "\" XML file");
    }
    EXPECT_EQ(Tree(), tree);
    EXPECT_EQ(project.projectSettings.Text(168), "earlier.xml");
    EXPECT_EQ(signals, 0);
}

TEST_F(DocumentTest, AFailedImportLeavesTheWholeDocumentAsItWas) {
    // Well-formed, but nested deeper than any menu tree may be.
    Edit();
    CMenuProject& project = document.GetProject();
    project.projectSettings.Text(168) = "earlier.xml";
    const std::string tree = Tree();
    // The history and the last id are noted as well as the tree, because an import that is undone
    // halfway could restore the items and still leave extra steps or used-up ids behind.
    const std::vector<std::string> history = fixtures::DumpHistory(project);
    const int lastId = project.lastElementId;
    view.selected = 2;
    // Each level opens inside the one before. A depth of 2 gives p0.htm around p1.htm, followed by
    // two closing tags.
    auto nested = [](int depth) {
        std::string xml = "<sitemap>";
        for (int i = 0; i < depth; ++i) xml += "<node href='p" + std::to_string(i) + ".htm'><text>N</text>";
        for (int i = 0; i < depth; ++i) xml += "</node>";
        return xml + "</sitemap>";
    };
    // One level past the limit, the smallest excess. The file parses, so it has to be refused for
    // its depth and not for its syntax.
    testsupport::WriteFile(Path("deep.xml"), nested(ElementTree::kMaxDepth + 1));
    signals = 0;
    EXPECT_NE(testsupport::ThrownText([&] { document.ImportXml(Path("deep.xml")); }).find("Cannot import"),
              std::string::npos);
    EXPECT_EQ(Tree(), tree);
    EXPECT_EQ(project.lastElementId, lastId);
    EXPECT_EQ(fixtures::DumpHistory(project), history);
    EXPECT_EQ(project.projectSettings.Text(168), "earlier.xml");
    EXPECT_EQ(project.menuSettings.Int(1944), 1);
    EXPECT_EQ(view.selected, 2);
    EXPECT_EQ(signals, 0);
    EXPECT_TRUE(document.modified);
    // A deep but readable file replaces the menu.
    testsupport::WriteFile(Path("deep.xml"), nested(100));
    document.ImportXml(Path("deep.xml"));
    EXPECT_EQ(signals, 1);
    EXPECT_NE(Tree(), tree);
}

TEST_F(DocumentTest, ImportReplacesTheItemsAndKeepsTheHistory) {
    Edit();
    size_t history = fixtures::DumpHistory(document.GetProject()).size();
    testsupport::WriteFile(Path("s.xml"), "<sitemap><node href='x.htm'><text>X</text></node></sitemap>");
    document.ImportXml(Path("s.xml"));
    // Alpha and Beta are gone. X has a placeholder as its child, and another one closes the top
    // level.
    EXPECT_EQ(Tree(), "X\n  -\n-\n");
    // The history must grow and not start anew, so the steps from before the import are still
    // there.
    EXPECT_GT(fixtures::DumpHistory(document.GetProject()).size(), history);
    EXPECT_FALSE(document.IsEmpty());
}

TEST_F(DocumentTest, LoadSampleKeepsTheSkin) {
    // The reference is used again after LoadSample, so the test counts on the document changing
    // this settings object in place.
    CMenuSettings& g = document.GetProject().menuSettings;
    g.Text(2000) = "paper";
    g.Int(2004) = 1;
    document.LoadSample();
    EXPECT_EQ(g.Text(2000), "paper");
    EXPECT_EQ(g.Int(2004), 1);
    EXPECT_FALSE(document.IsEmpty());
    EXPECT_EQ(signals, 1);
}

TEST_F(DocumentTest, Orientation) {
    // Asks for the option again at each call, so it does not hold on to a pointer across
    // SetOrientation.
    auto option = [&] { return document.GetSchemeOptions().GetOrientationOption()->GetCurrentValue(); };
    struct Case {
        int stored;
        int set;
        int storedAfter;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {7, 0, 0}, {0, 1, 1}, {1, 2, 0}, {1, 5, 1}, {0, 5, 0}};
    for (const auto& c : cases) {
        document.GetProject().menuSettings.Int(1944) = c.stored;
        document.SetOrientation(c.set);
        EXPECT_EQ(document.GetProject().menuSettings.Int(1944), c.storedAfter) << c.stored << "/" << c.set;
        EXPECT_EQ(option(), c.storedAfter) << "the options reload from the record";
        EXPECT_EQ(document.GetOrientation(), c.storedAfter + 1);
    }
    // Turning by the getter's answer gives the other orientation.
    document.SetOrientation(document.GetOrientation());
    EXPECT_EQ(document.GetOrientation(), 2);
    // The getter throws on a stored 3, although SetOrientation could turn away from a stored 7
    // above.
    document.GetProject().menuSettings.Int(1944) = 3;
    EXPECT_THROW(document.GetOrientation(), Menu::Document::Exception);
}

TEST_F(DocumentTest, SkinNames) {
    CMenuSettings& g = document.GetProject().menuSettings;
    struct Case {
        int flag;
        const char* name;
        const char* qbb;
    } cases[] = {{1, "paper", "paper.qbb"}, {2, "paper", ""},   {0, "paper", ""},
                 {1, "../x", ""},           {1, "a\\b", ""},     {1, "", ""}};
    for (const auto& c : cases) {
        g.Int(2004) = c.flag;
        g.Text(2000) = c.name;
        EXPECT_EQ(document.HasQbb(), c.flag == 1);
        EXPECT_EQ(document.GetQbbName(), c.qbb) << c.flag << " " << c.name;
    }
    struct SetCase {
        const char* path;
        const char* name;
    } sets[] = {{"/skins/paper.qbb", "paper"}, {"C:\\skins\\blue.sky.qbb", "blue.sky"},
                {"dir.d/plain", "plain"},       {"nodot", "nodot"}};
    for (const auto& s : sets) {
        document.SetQbbName(s.path);
        EXPECT_EQ(g.Text(2000), s.name) << s.path;
    }
}

TEST_F(DocumentTest, ErrorsCarryTheClassWordAndTheirCause) {
    try {
        document.FixSettings(2);
        ADD_FAILURE();
    } catch (const Menu::Document::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Document: Unknown fix mode");
    }
    // "12a" starts with digits but is not a number as a whole, so the settings must be refused and
    // not read as 12.
    testsupport::WriteFile(Path("job.ini"), "[Output]\r\nObjectNumber=12a\r\n");
    try {
        document.ApplyIniSettings(Path("job.ini"));
        ADD_FAILURE();
    } catch (const Menu::Document::Exception& e) {
        ASSERT_NE(e.GetCause(), nullptr);
        std::string text = e.what();
        EXPECT_EQ(text, "Document: Cannot apply settings from \"" + Path("job.ini") + "\"\n" +
                            e.GetCause()->what());
        // First and last line break are the same one, so the text of the cause may not contain a
        // break of its own.
        EXPECT_EQ(text.find('\n'), text.rfind('\n')) << "two lines";
    }
}

TEST_F(DocumentTest, SyncSchemeOptionsCopiesBothWays) {
    CMenuSettings& g = document.GetProject().menuSettings;
    auto* orientation = document.GetSchemeOptions().GetOrientationOption();
    g.Int(1944) = 1;
    document.SyncSchemeOptions(1);
    EXPECT_EQ(orientation->GetCurrentValue(), 1);
    orientation->SetCurrentValue(0);
    // Mode 1 copies the record to the options and 0 copies the options to the record, but 2 does
    // neither. Had it reloaded the option, the 0 set just before would be lost and the last check
    // would find 1.
    document.SyncSchemeOptions(2);
    EXPECT_EQ(g.Int(1944), 1);
    document.SyncSchemeOptions(0);
    EXPECT_EQ(g.Int(1944), 0);
}

}  // namespace

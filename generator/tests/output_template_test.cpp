// Template insertion: the CRC-32 of the change check, the tag search, removal
// of inserted blocks, import and the placement of the menu in the template.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/MenuProject.h"
#include "generator/OutputCreator.h"
#include "generator/TemplateInsertion.h"
#include "generator/base/Utils.h"
#include "generator/tests/output_support.h"
#include "platform/win32/MessageBox.h"
#include "testsupport/TestSupport.h"

using outputtest::RecordingLog;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {


// zlib.crc32 of the same bytes, asked of python3 itself.
bool PythonCrc(const std::string& path, std::uint32_t& value) {
    // The path goes to the shell in single quotes, so blanks in it do not split it and python sees
    // it whole as sys.argv[1]. Mode 'rb' hands zlib the raw bytes with no newline translation.
    std::string command = "python3 -c \"import sys,zlib;print(zlib.crc32(open(sys.argv[1],'rb').read()))\" '" +
                          path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    unsigned long result = 0;
    bool read = fscanf(pipe, "%lu", &result) == 1;
    // pclose runs even when nothing could be read, so the child is reaped on both paths. A number
    // alone is not enough: python must also have exited with status 0.
    bool exited = pclose(pipe) == 0;
    // The value is stored on failure too (0 if no number was read), so callers have to check the
    // returned bool before using it.
    value = static_cast<std::uint32_t>(result);
    return read && exited;
}

}  // namespace

// Pins the checksum to fixed numbers, so it needs no python at run time. The run of 1000 0xFF
// bytes covers bytes that are negative where char is signed.
TEST(OutputTemplateCrc, MatchesZlibTable) {
    // Values of python3 zlib.crc32 for the same bytes.
    struct Case {
        std::string text;
        std::uint32_t crc;
    } cases[] = {
        {"abc", 0x352441C2},
        {"a", 0xE8B7BE43},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {std::string(1000, '\xff'), 0xE0533230},
        {"<html>\n<head>\n</head>\n<body>\n</body>\n</html>\n", 0x5F02929F},
    };
    for (const Case& c : cases) {
        std::uint32_t value = 0;
        EXPECT_TRUE(Crc32OfString(CString(c.text), value)) << c.text;
        EXPECT_EQ(value, c.crc) << c.text;
    }
    // Each byte value once, 0 to 255. The first byte is zero, so the buffer goes to Crc32 with an
    // explicit length instead of as a C string.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::uint32_t value = 0;
    ASSERT_TRUE(Crc32(all.data(), all.size(), value));
    EXPECT_EQ(value, 0x29058C73u);
}

TEST(OutputTemplateCrc, EmptyInputsAnswerFalse) {
    // 7 is a sentinel: a refused call must return false and also leave the caller's variable
    // alone. The check comes before the two file calls, so for those only the return value is
    // tested.
    std::uint32_t value = 7;
    EXPECT_FALSE(Crc32OfString(CString(), value));
    EXPECT_FALSE(Crc32(nullptr, 3, value));
    EXPECT_FALSE(Crc32("abc", 0, value));
    EXPECT_EQ(value, 7u);
    TempFolder folder;
    // An empty file is answered like a missing one, so a caller cannot tell the two apart from the
    // result.
    WriteFile(folder / "empty.htm", "");
    EXPECT_FALSE(Crc32OfFile((folder / "empty.htm").c_str(), value));
    EXPECT_FALSE(Crc32OfFile((folder / "missing.htm").c_str(), value));
}

TEST(OutputTemplateCrc, FileIsReadInTextModeAndAgreesWithPython) {
    TempFolder folder;
    const std::string lf = "<html><head></head>\n<body>\n\xe9t\xe9\n</body></html>\n";
    std::string crlf = lf;
    // After the replacement, position at holds the CR and at + 1 the LF. The search resumes at at
    // + 2; from at + 1 it would find the same LF again and never finish.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.replace(at, 1, "\r\n");
    WriteFile(folder / "lf.htm", lf);
    WriteFile(folder / "crlf.htm", crlf);
    std::uint32_t fromLf = 0, fromCrlf = 0, python = 0;
    ASSERT_TRUE(Crc32OfFile((folder / "lf.htm").c_str(), fromLf));
    ASSERT_TRUE(Crc32OfFile((folder / "crlf.htm").c_str(), fromCrlf));
    // The files differ in their bytes, but reading in text mode turns CR LF into LF, so both give
    // one checksum. Python reads raw bytes, which is why it is asked about the LF file and not the
    // other.
    EXPECT_EQ(fromLf, fromCrlf);
    ASSERT_TRUE(PythonCrc((folder / "lf.htm").string(), python));
    EXPECT_EQ(fromLf, python);
}

TEST(OutputTemplateCrc, ReflectBits) {
    // The lowest n bits are mirrored: 0x3 in 4 bits is 0011, which becomes 1100, or 0xC. The first
    // pair is the CRC-32 polynomial in its normal and its reflected form.
    EXPECT_EQ(ReflectBits(0x04C11DB7, 32), 0xEDB88320u);
    EXPECT_EQ(ReflectBits(0x1, 8), 0x80u);
    EXPECT_EQ(ReflectBits(0x3, 4), 0xCu);
    EXPECT_EQ(ReflectBits(0xF0, 4), 0x0u);  // bits above n are dropped
}

TEST(OutputTemplateTags, FindsTagsIgnoringCaseAndBlanks) {
    // start is the index of "<" and end is one past ">", so the two cut out the whole tag. In the
    // first case "<html>" fills 0 to 5 and "<head>" 6 to 11, giving 6 and 12. -1 means not found,
    // and a tag can have a start without an end.
    struct Case {
        const char* text;
        const char* tag;
        int start;
        int end;
    } cases[] = {
        {"<html><head><title>", "head", 6, 12},
        {"x< BODY class=a>y", "body", 1, 16},
        {"<bodyx>", "body", 0, 7},  // a prefix match
        {"<p>no tag</p>", "body", -1, -1},
        {"<head", "head", 0, -1},  // no ">" after it
        {"a</body>", "/body", 1, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTagStart(c.text, c.tag, 0), c.start) << c.text;
        EXPECT_EQ(FindTagEnd(c.text, c.tag, 0), c.end) << c.text;
    }
}

// The page holds two blocks of LZP-3 around one of LZP-4. A given id takes out each block of that
// menu and leaves the other menu's block whole; an empty id takes out the blocks of both menus.
// Text between blocks stays as it is.
TEST(OutputTemplateRemove, RemovesBlocksByMenu) {
    const std::string page =
        "a<!--VELMORA-LZP-3-CODE-START-->three<!--VELMORA-LZP-3-CODE-END-->b"
        "<!--VELMORA-LZP-4-CODE-START-->four<!--VELMORA-LZP-4-CODE-END-->c"
        "<!--VELMORA-LZP-3-CODE-START-->again<!--VELMORA-LZP-3-CODE-END-->d";
    struct Case {
        const char* id;
        std::string text;
        std::string result;
    } cases[] = {
        {"LZP-3", page, "ab<!--VELMORA-LZP-4-CODE-START-->four<!--VELMORA-LZP-4-CODE-END-->cd"},
        {"", page, "abcd"},
        {"LZP-5", page, page},
        // A start marker without its end stops the removal there.
        {"LZP-3", "x<!--VELMORA-LZP-3-CODE-START-->y", "x<!--VELMORA-LZP-3-CODE-START-->y"},
        {"", "x<!--VELMORA-LZP-3-CODE-START-->y<!--VELMORA-LZP-4-CODE-END-->",
         "x<!--VELMORA-LZP-3-CODE-START-->y<!--VELMORA-LZP-4-CODE-END-->"},
        // A comment that ends before "-CODE-START-->" is no start marker.
        {"", "<!--VELMORA-note--> <!--VELMORA-LZP-1-CODE-START-->m<!--VELMORA-LZP-1-CODE-END-->",
         "<!--VELMORA-note--> <!--VELMORA-LZP-1-CODE-START-->m<!--VELMORA-LZP-1-CODE-END-->"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        // The text is edited in place, so each case works on its own CString and the shared page
        // string stays intact.
        OutputCreator::RemoveInsertedCode(c.id, text);
        EXPECT_EQ(std::string(text.GetString()), c.result) << c.id << " / " << c.text;
    }
}

TEST(OutputTemplateImport, StoresCleanedTextPositionAndCrc) {
    TempFolder folder;
    const std::string path = (folder / "template.htm").string();
    // The file has CR LF line ends and an old block of menu 2, and both must be gone from the
    // stored text. The marker word occurs twice to show which one sets the position.
    WriteFile(path,
              "<html>\r\n<body>\r\n<!--VELMORA-LZP-2-CODE-START-->old<!--VELMORA-LZP-2-CODE-END-->"
              "MENU here, MENU again\r\n</body></html>\r\n");
    CMenuSettings g;
    // The marker id is taken from these settings; the 2 goes with the LZP-2 in the file's old
    // block.
    g.Int(2648) = 2;
    int position = -1;
    CString text;
    std::uint32_t crc = 0;
    ASSERT_TRUE(OutputCreator::ImportTemplate(OutputCreator::GetMarkerId(g), path.c_str(), "MENU",
                                              position, text, crc));
    const std::string expected = "<html>\n<body>\nMENU here, MENU again\n</body></html>\n";
    EXPECT_EQ(std::string(text.GetString()), expected);
    // The position counts in the cleaned text, not in the file, and points just past the marker.
    // "<html>" and "<body>" with their line feeds take 14 characters, so MENU starts at 14 and the
    // position is 18.
    EXPECT_EQ(position, static_cast<int>(expected.find("MENU")) + 4);  // the first one decides
    std::uint32_t want = 0;
    // The stored checksum is that of the cleaned text with LF line ends, not of the bytes on disk.
    // The later change check depends on this.
    Crc32OfString(CString(expected), want);
    EXPECT_EQ(crc, want);
}

TEST(OutputTemplateImport, FailuresStoreNothing) {
    TempFolder folder;
    const std::string path = (folder / "template.htm").string();
    WriteFile(path, "<html><body></body></html>");
    struct Case {
        std::string path;
        const char* marker;
        std::string log;
    } cases[] = {
        {path, "MENU",
         "Error: Could not auto-import template. Reason: Could not find text marking the insertion "
         "point: MENU"},
        {(folder / "missing.htm").string(), "MENU",
         "Error: Could not auto-import template. Reason: Could not open file " +
             (folder / "missing.htm").string()},
    };
    for (const Case& c : cases) {
        RecordingLog log;
        // Position, text and checksum start with recognisable values, so a failed import that
        // wrote even one of them would show up.
        int position = 11;
        CString text("kept");
        std::uint32_t crc = 5;
        // The two cases fail at different stages: one file opens but lacks the marker, the other
        // cannot be opened. Neither may touch the output arguments.
        EXPECT_FALSE(OutputCreator::ImportTemplate("LZP-1", c.path.c_str(), c.marker, position, text, crc));
        EXPECT_EQ(position, 11);
        EXPECT_EQ(std::string(text.GetString()), "kept");
        EXPECT_EQ(crc, 5u);
        EXPECT_TRUE(log.Has(c.log)) << c.log;
    }
}

namespace {

// A project for menu 3 plus a page path in a fresh folder. The page does not exist until something
// writes it, so an insertion normally meets no existing file.
struct InsertFixture {
    InsertFixture() {
        project.Reset();
        page = (folder / "page.htm").string();
        CMenuSettings& g = project.menuSettings;
        g.Int(2648) = 3;
    }
    // Stores the template text and insertion position in the settings, as an import would, then
    // generates. The tests expect 1 when the page was written and 0 when it was not. The marker
    // prefix must match kBlock.
    int Insert(const std::string& templateText, int position, bool preview = false) {
        project.menuSettings.Text(2708) = templateText.c_str();
        project.menuSettings.Int(2716) = position;
        return OutputCreator::InsertIntoTemplate(preview, page.c_str(), "MENU",
                                                 "VELMORA-LZP-3-CODE-", project);
    }
    // Declared first, so it exists before the constructor body builds the page path from it and is
    // destroyed after the other members.
    TempFolder folder;
    CMenuProject project;
    std::string page;
};

// What an insertion adds to the page: the code "MENU" between two comments made of the prefix
// passed by Insert followed by START or END.
const char kBlock[] = "<!--VELMORA-LZP-3-CODE-START-->MENU<!--VELMORA-LZP-3-CODE-END-->";

}  // namespace

TEST(OutputTemplateInsert, PlacesTheBlockWithoutRepeatingTheTemplate) {
    const std::string head = "<html><head><title>t</title></head><body>x</body></html>";
    const std::string nohead = "<html>ab<body>x</body></html>";
    const std::string b = kBlock;
    // Positions refer to the template before anything is inserted. In head, the head start tag
    // ends at 12 and 41 lies right after "<body>", so 41 is used as given while 2 and 0 move to
    // 12. In nohead, "<body>" starts at 8: 15 lies behind it and is kept, 3 falls back to 8.
    struct Case {
        std::string text;
        int position;
        std::string page;
    } cases[] = {
        // With a head: at P when P lies after the end of the head start tag...
        {head, 41, head.substr(0, 41) + b + head.substr(41)},
        // ...else right after that tag.
        {head, 2, "<html><head>" + b + head.substr(12)},
        {head, 0, "<html><head>" + b + head.substr(12)},
        // Beyond the end: at the end.
        {head, 500, head + b},
        // Without a head: an empty one before the body tag, the block at P when
        // P lies after the body tag's start...
        {nohead, 15, "<html>ab<head>\n</head>\n<body>x" + b + "</body></html>"},
        // ...else at the body tag's start.
        {nohead, 3, "<html>ab<head>\n</head>\n" + b + "<body>x</body></html>"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case means no page is left over from the one before, so the
        // overwrite question cannot arise.
        InsertFixture f;
        ASSERT_EQ(f.Insert(c.text, c.position), 1) << c.position;
        // ReadFile sees the CR LF pairs that text mode wrote, so the expected page gets the same
        // change. Of these cases, the ones with an added head contain line feeds.
        EXPECT_EQ(ReadFile(f.page), [&] {
            std::string crlf = c.page;  // written in text mode
            for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
                crlf.replace(at, 1, "\r\n");
            return crlf;
        }()) << c.text << " at " << c.position;
    }
}

TEST(OutputTemplateInsert, MissingTagsFailAndWriteNothing) {
    // The first template has a head but no body tag, the second has neither, so a head alone does
    // not make a template usable.
    for (const char* text : {"<html><head></head><p>no body end</p></html>", "<html><p>plain</p></html>"}) {
        InsertFixture f;
        RecordingLog log;
        EXPECT_EQ(f.Insert(text, 5), 0) << text;
        EXPECT_FALSE(std::filesystem::exists(f.page));
        EXPECT_TRUE(log.Has("Error: Cannot insert menu into the template file. The template file "
                            "should contain a <body> tag."));
    }
}

TEST(OutputTemplateInsert, ChangedTemplateWarnsAndUsesTheStoredText) {
    InsertFixture f;
    const std::string path = (f.folder / "t.htm").string();
    const std::string stored = "<html><head></head><body>MARK</body></html>";
    std::uint32_t crc = 0;
    Crc32OfString(CString(stored), crc);
    CMenuSettings& g = f.project.menuSettings;
    g.Text(2724) = path.c_str();
    // The settings hold the checksum as a signed int; the cast keeps the 32 bits, though large
    // values become negative.
    g.Int(2732) = static_cast<int>(crc);
    const std::string warning = "Warning: The template file " + path +
                                " has been changed since the last time it was imported. Generating "
                                "output using old version of the template file... (You will need "
                                "to re-import the template in the Template window to use the new "
                                "version.)";
    struct Case {
        std::string file;
        bool warned;
    } cases[] = {
        {stored, false},
        {"<html><head></head>\r\n<body>MARK</body></html>", true},
        // Saved again with CR LF: the same text in text mode.
        {"<html><head></head><body>MARK</body></html>", false},
        // Still holding the menu's block: changed at every generation.
        {"<html><head></head><body>MARK" + std::string(kBlock) + "</body></html>", true},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.file);
        // The page of the previous round has to go: outside quiet mode it would raise the
        // overwrite question, and the search below could match old output.
        std::filesystem::remove(f.page);
        RecordingLog log;
        // 29 is the position right after MARK: the tags before it take 25 characters and the word
        // 4.
        ASSERT_EQ(f.Insert(stored, 29), 1);
        EXPECT_EQ(log.Has(warning), c.warned) << c.file;
        // With or without the warning, the page is built from the stored text, so the block
        // follows MARK directly in each case.
        EXPECT_NE(ReadFile(f.page).find("MARK" + std::string(kBlock)), std::string::npos);
    }
}

TEST(OutputTemplateInsert, AutoImportTakesTheFileAgain) {
    InsertFixture f;
    const std::string path = (f.folder / "t.htm").string();
    // The file still carries the menu's own block from an earlier generation. The import has to
    // strip it, or the page would end up with two.
    WriteFile(path, "<html><head></head><body>new [here] " + std::string(kBlock) + "</body></html>");
    CMenuSettings& g = f.project.menuSettings;
    g.Text(2724) = path.c_str();
    // Switches on the import before each generation; the text set below it is the marker looked
    // for in the file.
    g.Int(3204) = 1;
    g.Text(3196) = "[here]";
    // The text and position given here are replaced by the import before they are used, so "old"
    // must not reach the page.
    ASSERT_EQ(f.Insert("<html><head></head><body>old</body></html>", 30), 1);
    const std::string cleaned = "<html><head></head><body>new [here] </body></html>";
    EXPECT_EQ(std::string(g.Text(2708).GetString()), cleaned);
    // The tags take 25 characters and "new " 4, so "[here]" starts at 29 and the stored position
    // is 35.
    EXPECT_EQ(g.Int(2716), static_cast<int>(cleaned.find("[here]")) + 6);
    EXPECT_EQ(ReadFile(f.page), "<html><head></head><body>new [here]" + std::string(kBlock) + " </body></html>");

    // A failed import keeps what was stored and generates with it.
    g.Text(3196) = "[gone]";
    std::filesystem::remove(f.page);
    RecordingLog log;
    // The marker "[gone]" is not in the file, so the import fails, yet the insertion still returns
    // 1 because the earlier text and position are intact.
    ASSERT_EQ(f.Insert(cleaned, g.Int(2716)), 1);
    EXPECT_TRUE(log.HasPrefix("Error: Could not auto-import template."));
    EXPECT_EQ(std::string(g.Text(2708).GetString()), cleaned);
}

// Covers refusal, consent and preview. A preview replaces the page without a box, even though the
// script holds a No.
TEST(OutputAskedTemplate, ExistingPageIsReplacedOnlyWhenTheAnswerIsYes) {
    if (IsQuietMode()) GTEST_SKIP() << "run by OutputQuestions.AskedOutsideQuietMode";
    const std::string text = "<html><head></head><body></body></html>";
    struct Case {
        int answer;
        bool preview;
        int result;
        int boxes;
    } cases[] = {{IDNO, false, 0, 1}, {IDYES, false, 1, 1}, {IDNO, true, 1, 0}};
    for (const Case& c : cases) {
        InsertFixture f;
        WriteFile(f.page, "old page");
        outputtest::ScriptedBoxes boxes;
        // The answer has to be queued before Insert, which asks its question while it runs.
        boxes.answerer.Answer(c.answer);
        RecordingLog log;
        EXPECT_EQ(f.Insert(text, 0, c.preview), c.result);
        EXPECT_EQ(boxes.answerer.Boxes().size(), static_cast<size_t>(c.boxes));
        EXPECT_EQ(ReadFile(f.page) == "old page", c.result == 0);
        // The count check above does not stop the test when it fails, so the list is tested again
        // before its first entry is read.
        if (c.boxes && !boxes.answerer.Boxes().empty()) {
            EXPECT_EQ(boxes.answerer.Boxes()[0].text,
                      "File " + f.page +
                          " already exists.\nDo you want to replace this file?\n(You may change the "
                          "name of the site map file in Options/Output.)");
        }
        // A refusal is reported like a file that could not be created, and the old page stays.
        EXPECT_EQ(log.Has("Error: could not create " + f.page), c.result == 0);
    }
}

TEST(OutputQuestions, AskedOutsideQuietMode) {
    // In a process that is not quiet the asked suites run directly and no child is needed. The
    // child's filter does not match this suite, so it cannot start another child.
    if (!IsQuietMode()) GTEST_SKIP() << "the OutputAsked suites run in this process";
    EXPECT_EQ(outputtest::RunAskedSuites(), 0);
}

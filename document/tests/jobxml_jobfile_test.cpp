// The job file: its named keys in order, the raw keys, and applying it twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <boost/lexical_cast.hpp>

#include "document/JobFile.h"
#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "document/tools/RecordDump.h"
#include "testsupport/TestSupport.h"

namespace {

// Runs job files through ApplyJobFile and raw sections through ApplyRawIniSection, then looks at
// what they left in the settings records. The fixture writes ini text into a temporary folder and
// returns its path, which the test hands to the function together with the members of one Records
// object. The table tests prepare the records, apply the text and check single fields, which are
// addressed by number through Int, Text and List. Where a whole record must stay equal, two
// RecordDump texts are compared instead.
struct Records {
    CProjectSettings w;
    CMenuSettings g;
    HostSettings host;
};

// Puts a "|" after each entry, so the bounds between entries stay visible: "a" and "b" give
// "a|b|", "ab" gives "ab|", and an empty list gives "". GetNext returns the current entry and
// moves pos on, which is why the loop has no step of its own.
std::string ListText(const StrList& list) {
    std::string text;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) text += list.GetNext(pos).str() + "|";
    return text;
}

class JobFileTest : public ::testing::Test {
protected:
    // Each call names the same file, so a path returned earlier stands for whatever was written
    // last. Apply one content before writing the next.
    std::string Write(const std::string& content) {
        std::string path = (folder / "lintaro.ini").string();
        testsupport::WriteFile(path, content);
        return path;
    }
    testsupport::TempFolder folder{"jobfile"};
};

struct NamedCase {
    const char* name;
    const char* ini;
    // May be null when the case can start from freshly built records.
    std::function<void(Records&)> before;
    // Must be set: the loop calls it without a test, and calling an empty std::function throws.
    std::function<void(const Records&)> check;
};

TEST_F(JobFileTest, NamedKeysFollowTheirRules) {
    // Cases that expect a change mostly start from a different value, and cases that expect none
    // start from a marker. "OptimizeJS=yes" starts at 1 and must end at 0, while an empty
    // ObjectNumber starts at 7 and must still be 7, so neither can pass by the default value.
    const NamedCase cases[] = {
        {"OptimizeJS TRUE sets", "[General]\r\nOptimizeJS=TRUE\r\n", [](Records& r) { r.g.Int(2696) = 0; },
         [](const Records& r) { EXPECT_EQ(r.g.Int(2696), 1); }},
        {"OptimizeJS yes clears", "[General]\r\nOptimizeJS=yes\r\n", [](Records& r) { r.g.Int(2696) = 1; },
         [](const Records& r) { EXPECT_EQ(r.g.Int(2696), 0); }},
        {"missing OptimizeJS clears", "[General]\r\n", [](Records& r) { r.g.Int(2696) = 1; },
         [](const Records& r) { EXPECT_EQ(r.g.Int(2696), 0); }},
        {"TrackPath true", "[General]\r\nTrackPath=true\r\n", nullptr,
         [](const Records& r) { EXPECT_EQ(r.g.Int(3216), 1); }},
        {"Mode begins with dreamweaver", "[General]\r\nMode=DreamweaverCS3\r\n", nullptr,
         [](const Records& r) { EXPECT_EQ(r.host.hostMode, 2); }},
        {"Mode too short", "[General]\r\nMode=dream\r\n", [](Records& r) { r.host.hostMode = 2; },
         [](const Records& r) { EXPECT_EQ(r.host.hostMode, 0); }},
        {"ObjectNumber 12", "[Output]\r\nObjectNumber=12\r\n", nullptr,
         [](const Records& r) { EXPECT_EQ(r.g.Int(2648), 12); }},
        {"empty ObjectNumber keeps", "[Output]\r\nObjectNumber=\r\n", [](Records& r) { r.g.Int(2648) = 7; },
         [](const Records& r) { EXPECT_EQ(r.g.Int(2648), 7); }},
        {"host fixes the object number", "[Output]\r\n", [](Records& r) { r.g.Int(2692) = 0; },
         [](const Records& r) { EXPECT_EQ(r.g.Int(2692), 1); }},
        {"ModifyRelativePaths True", "[Output]\r\nModifyRelativePaths=True\r\n", nullptr,
         [](const Records& r) { EXPECT_EQ(r.g.Text(3304), "<root>"); }},
        {"ModifyRelativePaths False keeps", "[Output]\r\nModifyRelativePaths=False\r\n",
         [](Records& r) { r.g.Text(3304) = "x"; }, [](const Records& r) { EXPECT_EQ(r.g.Text(3304), "x"); }},
        {"OutputDir fills three fields", "[Output]\r\nOutputDir=/tmp/out\r\n", nullptr,
         [](const Records& r) {
             // One key reaches both records: the path goes into a text field of each, and field
             // 2540 becomes 0. The next case expects 1 there for an empty path.
             EXPECT_EQ(r.w.Text(4), "/tmp/out");
             EXPECT_EQ(r.g.Text(2548), "/tmp/out");
             EXPECT_EQ(r.g.Int(2540), 0);
         }},
        {"empty OutputDir marks the folder unset", "[Output]\r\nOutputDir=\r\n", nullptr,
         [](const Records& r) { EXPECT_EQ(r.g.Int(2540), 1); }},
        {"missing OutputName empties", "[Output]\r\n", [](Records& r) { r.g.Text(1848) = "page"; },
         [](const Records& r) { EXPECT_EQ(r.g.Text(1848), ""); }},
        {"ScriptFolderHtml fills an empty field", "[Output]\r\nScriptFolderHtml=menu\r\n",
         [](Records& r) { r.g.Text(1756) = ""; }, [](const Records& r) { EXPECT_EQ(r.g.Text(1756), "menu"); }},
        {"ScriptFolderHtml keeps a set field", "[Output]\r\nScriptFolderHtml=menu\r\n",
         [](Records& r) { r.g.Text(1756) = "old"; }, [](const Records& r) { EXPECT_EQ(r.g.Text(1756), "old"); }},
        {"Output keys win over raw keys", "[Raw]\r\ngs1848=raw\r\n[Output]\r\nOutputName=named\r\n", nullptr,
         [](const Records& r) { EXPECT_EQ(r.g.Text(1848), "named"); }},
    };
    for (const NamedCase& c : cases) {
        // The checks are lambdas, so a failure reports a line inside the table. The trace adds the
        // name of the case.
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no case sees what an earlier one applied.
        Records r;
        if (c.before) c.before(r);
        ApplyJobFile(Write(c.ini), r.w, r.g, r.host);
        c.check(r);
    }
}

TEST_F(JobFileTest, MissingFileChangesNothing) {
    Records r;
    std::string before = RecordDump::Dump(r.g);
    // No test step creates this file, so the call has to return without throwing and leave the
    // menu settings as dumped.
    ApplyJobFile((folder / "none.ini").string(), r.w, r.g, r.host);
    EXPECT_EQ(RecordDump::Dump(r.g), before);
}

TEST_F(JobFileTest, ObjectNumberThatIsNotWholeFailsAfterEarlierKeys) {
    Records r;
    // Starts at 1 so that the 0 expected below proves OptimizeJS was applied.
    r.g.Int(2696) = 1;
    std::string path = Write("[General]\r\nOptimizeJS=false\r\n[Output]\r\nObjectNumber=12a\r\nOutputName=x\r\n");
    // lexical_cast must use up the whole text, so "12a" is refused and not read as 12. The keys
    // applied before the throw are not rolled back, so a caller that catches it holds partly
    // changed records.
    EXPECT_THROW(ApplyJobFile(path, r.w, r.g, r.host), boost::bad_lexical_cast);
    EXPECT_EQ(r.g.Int(2696), 0);       // applied before the failure
    EXPECT_NE(r.g.Text(1848), "x");    // after it
}

struct RawCase {
    // May hold several keys parted by CR LF, as the case that empties a list and then appends to
    // it does.
    const char* line;
    std::function<void(Records&)> before;
    // Null means that neither record may change at all, which is then checked on the full dumps.
    std::function<void(const Records&)> check;
};

TEST_F(JobFileTest, RawKeyGrammar) {
    const RawCase cases[] = {
        {"gi1944=1", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 1); }},
        {"gi1944=-1", [](Records& r) { r.g.Int(1944) = 1; }, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 1); }},
        {"gs2000=paper", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Text(2000), "paper"); }},
        {"gs2000=", [](Records& r) { r.g.Text(2000) = "kept"; },
         [](const Records& r) { EXPECT_EQ(r.g.Text(2000), "kept"); }},
        {"ge1724=\r\ngl1724=start.htm", nullptr,
         [](const Records& r) { EXPECT_EQ(ListText(r.g.List(1724)), "start.htm|"); }},
        {"gl1724=", nullptr, [](const Records& r) {
             // The expected list comes from a fresh record, so the case holds whatever entries the
             // constructor puts there.
             CMenuSettings fresh;
             EXPECT_EQ(ListText(r.g.List(1724)), ListText(fresh.List(1724)));
         }},
        {"ws4=/out", nullptr, [](const Records& r) { EXPECT_EQ(r.w.Text(4), "/out"); }},
        {"wi132=1", nullptr, [](const Records& r) { EXPECT_EQ(r.w.Int(132), 1); }},
        // Kinds and numbers that name no field of that type change nothing.
        {"gi2000=5", [](Records& r) { r.g.Text(2000) = "kept"; },
         [](const Records& r) { EXPECT_EQ(r.g.Text(2000), "kept"); }},
        {"gs1944=1", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 0); }},
        {"gl2000=x", [](Records& r) { r.g.Text(2000) = "kept"; },
         [](const Records& r) { EXPECT_EQ(r.g.Text(2000), "kept"); }},
        {"gi1945=1", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 0); }},
        {"gi99999996=1", nullptr, nullptr},
        {"wi1944=1", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 0); }},
        {"Gi1944=1", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 0); }},
        {"gx1944=1", nullptr, [](const Records& r) { EXPECT_EQ(r.g.Int(1944), 0); }},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.line);
        Records r;
        if (c.before) c.before(r);
        // Gets the same preparation but not the ini text, so it shows the state that a key without
        // effect must leave behind.
        Records reference;
        if (c.before) c.before(reference);
        ApplyRawIniSection(Write(std::string("[Raw]\r\n") + c.line + "\r\n"), r.w, r.g);
        if (c.check) {
            c.check(r);
        } else {
            // A number such as 99999996 has no field to look at, so the dumps of both records are
            // compared.
            EXPECT_EQ(RecordDump::Dump(r.g), RecordDump::Dump(reference.g));
            EXPECT_EQ(RecordDump::Dump(r.w), RecordDump::Dump(reference.w));
        }
    }
}

TEST_F(JobFileTest, ANameCutByTheListBufferIsNotApplied) {
    // 10231 bytes of names and their ends, so only "gl1724" of the last name
    // fits: read as a name, it would append the first key's value again.
    std::string ini = "[Raw]\r\ngl1724=extra.htm\r\n";
    // Counting from 1000000 keeps each number at seven digits, so each name takes 9 bytes and its
    // end 1. The sum is 7 for "gl1724", 1021 * 10 for these, and 14 for the longer name below:
    // 10231. Changing the length of a name moves the cut.
    for (int i = 0; i < 1021; ++i) ini += "gx" + std::to_string(1000000 + i) + "=1\r\n";
    ini += "gx10000000000=1\r\ngl17240=x\r\n";
    Records r;
    CMenuSettings fresh;
    ApplyRawIniSection(Write(ini), r.w, r.g);
    // A second "extra.htm|" here would mean that the cut name was looked up as "gl1724".
    EXPECT_EQ(ListText(r.g.List(1724)), ListText(fresh.List(1724)) + "extra.htm|");
}

// The job file as the host extension writes it, with a raw section added.
TEST_F(JobFileTest, HostJobFileAppliedTwiceGivesEqualRecordsApartFromAppends) {
    std::string path = Write(
        "[Output]\r\nModifyRelativePaths=True\r\nObjectNumber=3\r\nOutputDir=/tmp/Lintaro/Plugin\r\n"
        "OutputName=lintaro\r\nScriptFolderHtml=../menu-files\r\nScriptFolderUpload=/site/menu-files\r\n"
        "SeparateJS=True\r\n[General]\r\nMode=GoLive\r\nOptimizeJS=False\r\nTrackPath=True\r\n"
        "[ProjectManager]\r\nDataSources=\r\nOutputObject=\r\n[Raw]\r\ngi1944=1\r\ngl1724=main.htm\r\n");
    Records r;
    // ScriptFolderHtml fills this field only when it is empty. The second run finds it set and
    // keeps it, so both runs end with the same text.
    r.g.Text(1756) = "";
    ApplyJobFile(path, r.w, r.g, r.host);
    std::string g1 = RecordDump::Dump(r.g), w1 = RecordDump::Dump(r.w);
    std::string list1 = ListText(r.g.List(1724));
    ApplyJobFile(path, r.w, r.g, r.host);
    EXPECT_EQ(ListText(r.g.List(1724)), list1 + "main.htm|");
    // A raw "gl" key appends on each run, so the second "main.htm" is taken off before the dumps
    // are compared.
    r.g.List(1724).RemoveTail();
    EXPECT_EQ(RecordDump::Dump(r.g), g1);
    EXPECT_EQ(RecordDump::Dump(r.w), w1);
    EXPECT_EQ(r.g.Int(2648), 3);
    EXPECT_EQ(r.g.Text(1756), "../menu-files");
    EXPECT_EQ(r.g.Int(2696), 0);
    EXPECT_EQ(r.host.hostMode, 0);
}

TEST_F(JobFileTest, BackslashPathIsTakenInGenericForm) {
    std::string path = Write("[Output]\r\nObjectNumber=9\r\n");
    std::string windowsForm = path;
    // On a POSIX system a backslash is an ordinary character in a file name, so this path names no
    // file until it is converted. As a missing file changes nothing, the 9 read below shows that
    // the file was found.
    for (char& c : windowsForm)
        if (c == '/') c = '\\';
    Records r;
    ApplyJobFile(windowsForm, r.w, r.g, r.host);
    EXPECT_EQ(r.g.Int(2648), 9);
}

}  // namespace

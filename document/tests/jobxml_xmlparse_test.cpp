// The XML reader: the tag tree, texts, code pages, errors and the stylesheet
// path with its safety limits.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/XmlParse.h"
#include "platform/base/CodePage.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "testsupport/TestSupport.h"

namespace {

using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;

// Runs XmlParse::Load on small XML and stylesheet files that each test writes to a temporary
// folder, then checks the tag tree, the message boxes or the exception that comes out. Most tests
// flatten the tree to one string with Shape, so that names, attributes, texts and nesting are
// compared in one go. The fixture sets the shared ANSI code page to 1252, because the expected
// texts are spelled in bytes of that page, and restores the old page afterwards. Boxes go to a
// scripted answerer, which keeps them in order for the tests to count and read.
class XmlParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the change, because the setting outlives the test. Some tests switch to
        // 65001 halfway, and without the restore later tests in the same process would inherit
        // that page.
        previous_ = platform::AnsiCodePage();
        platform::SetAnsiCodePage(1252);
    }
    void TearDown() override { platform::SetAnsiCodePage(previous_); }

    CString Write(const std::string& name, const std::string& content) {
        // The table tests use one name for all their cases, so each case replaces the file of the
        // case before it.
        std::string path = (folder / name).string();
        testsupport::WriteFile(path, content);
        return CString(path);
    }

    testsupport::TempFolder folder{"xmlparse"};
    ScriptedAnswerer answerer;
    // Declared after answerer, which it refers to: members are destroyed in reverse order, so the
    // scope ends while the answerer still exists.
    ScopedAnswerer scope{answerer};

private:
    unsigned previous_ = 0;
};

// Flattens a tag and, by recursion, everything below it: the name, " @name=value" for each
// attribute, the text in quotes, then the children in brackets with "; " after each one. The root
// of a parse has no name of its own, so results start with a blank: <a b='1'/> gives " (a @b=1;
// )".
std::string Shape(const XmlParse::Tag& tag) {
    std::string text = tag.name.str();
    for (POSITION pos = tag.attributes.GetHeadPosition(); pos != nullptr;) {
        const StrPair& a = tag.attributes.GetNext(pos);
        text += " @" + a.first.str() + "=" + a.second.str();
    }
    // An empty text leaves no mark, so the result does not tell a tag without text from one whose
    // text is empty.
    if (!tag.text.IsEmpty()) text += " '" + tag.text.str() + "'";
    if (!tag.children.empty()) {
        text += " (";
        for (const auto& child : tag.children) text += Shape(*child) + "; ";
        text += ")";
    }
    return text;
}

TEST_F(XmlParseTest, TreeTextsAndNames) {
    struct Case {
        const char* what;
        const char* xml;
        const char* shape;
    } cases[] = {
        {"root element", "<sitemap><node href='a'><text> A </text></node></sitemap>",
         " (sitemap (node @href=a (text 'A'; ); ); )"},
        {"mixed content keeps the last run", "<a>first<b/>second</a>", " (a 'second' (b; ); )"},
        {"whitespace-only runs are skipped", "<a>\n  kept\n  <b/>\n  </a>", " (a 'kept' (b; ); )"},
        {"text, CDATA and entities make one run",
         "<!DOCTYPE a [<!ENTITY e 'mid'>]><a>x &amp; <![CDATA[<y>]]> &e; z</a>", " (a 'x & <y> mid z'; )"},
        {"qualified names", "<p:a xmlns:p='urn:x' p:k='v'><p:b/></p:a>", " (p:a @p:k=v (p:b; ); )"},
        {"attributes in document order", "<a z='1' b='2' m='3'/>", " (a @z=1 @b=2 @m=3; )"},
        {"comments and instructions are not copied", "<a><!-- c --><?pi x?>t</a>", " (a 't'; )"},
        {"space preserved", "<a xml:space='preserve'> t </a>", " (a @xml:space=preserve ' t '; )"},
        {"UTF-8 text arrives in the ANSI code page", "<a>caf\xc3\xa9</a>", " (a 'caf\xe9'; )"},
    };
    for (const auto& c : cases) {
        XmlParse parse;
        // The first argument is the node budget; with -1 all the elements of these cases are kept.
        // ASSERT ends the test here, since a tree from a failed load says nothing about the shape.
        ASSERT_TRUE(parse.Load(-1, Write("t.xml", c.xml), "")) << c.what;
        EXPECT_EQ(Shape(parse.root), c.shape) << c.what;
    }
    EXPECT_TRUE(answerer.Boxes().empty());
}

// The charset attribute changes the page for the texts below it, while attribute values stay in
// 1252. The two Cyrillic letters become the bytes E4 E0 in 1251 and the accented e becomes E9 in
// 1252. Page 1251 has no accented e, so converting the attribute with it could not give E9.
TEST_F(XmlParseTest, CharsetOfTheSitemapConvertsLaterTextsOnly) {
    // Cyrillic "da" in the text; the attribute stays in the ANSI code page.
    XmlParse parse;
    ASSERT_TRUE(parse.Load(-1, Write("c.xml", "<sitemap charset='1251'><node t='caf\xc3\xa9'>"
                                              "<text>\xd0\xb4\xd0\xb0</text></node></sitemap>"),
                           ""));
    EXPECT_EQ(parse.codePage, 1251);
    // The first child of the root is the sitemap element and its first child is the node. The
    // reference points into parse and is good only while parse lives.
    const XmlParse::Tag& node = *parse.root.children[0]->children[0];
    EXPECT_EQ(node.children[0]->text, "\xe4\xe0");
    EXPECT_EQ(node.attributes.GetHead().second, "caf\xe9");
}

TEST_F(XmlParseTest, TextsTheCodePageCannotHoldAreErrors) {
    // Under 1252 a "?" in place of each letter would lose them without a word.
    struct Case {
        const char* what;
        const char* xml;
        const char* named;
    } cases[] = {
        {"text", "<sitemap><node><text>\xd0\x9a\xd0\xbe</text></node></sitemap>", "\"\\u041A\\u043E\""},
        {"attribute", "<sitemap><node href='\xe6\x97\xa5.htm'/></sitemap>", "\"\\u65E5.htm\""},
        {"name", "<sitemap><\xd0\xb4/></sitemap>", "\"\\u0434\""},
    };
    for (const Case& c : cases) {
        XmlParse parse;
        try {
            // This error arrives as an exception, so a normal return counts as a failure here,
            // whether Load gives true or false.
            parse.Load(-1, Write("t.xml", c.xml), "");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const XmlParse::Exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("XmlParse: the text ") + c.named +
                                                 " has characters that code page 1252 cannot hold")
                << c.what;
        }
    }
    // Under UTF-8 every one of them arrives.
    platform::SetAnsiCodePage(65001);
    // The same three files load now, which shows that the code page and not the XML caused the
    // errors.
    for (const Case& c : cases) {
        XmlParse parse;
        EXPECT_TRUE(parse.Load(-1, Write("t.xml", c.xml), "")) << c.what;
    }
}

// A text is kept up to 4095 bytes. The 3000 letters take 6000 bytes, and a cut at 4095 would split
// the 2048th letter, so the text ends after 2047 whole letters, which is 4094 bytes.
TEST_F(XmlParseTest, LongTextsAreCutAtACharacterBoundary) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += "\xd0\xb4";  // two bytes each in UTF-8 and in 65001
    platform::SetAnsiCodePage(65001);
    XmlParse parse;
    ASSERT_TRUE(parse.Load(-1, Write("l.xml", "<a>" + body + "</a>"), ""));
    const CString& text = parse.root.children[0]->text;
    EXPECT_EQ(text.GetLength(), 4094);
    EXPECT_EQ(text.str(), body.substr(0, 4094));
}

// The load runs in a forked child, so the time and memory limits bind that process alone and its
// resource use can be measured apart from the test program. The child's verdict is its exit
// status: 0 if all three texts are as expected, otherwise 1.
TEST_F(XmlParseTest, EntitiesExpandOnlyAsFarAsTextsAreKept) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit the child's address-space limit";
#endif
    // 150 KB that expand to 3 GB: a 50,000-letter entity and a 50,000-space one.
    std::string refs, spaces;
    // Each reference takes three bytes in the file, so this string is 60 KB, yet it stands for
    // 20,000 times 50,000 letters, about 1 GB. It is used twice, as an attribute value and as a
    // text.
    for (int i = 0; i < 20000; ++i) refs += "&e;";
    // Used before the x, between x and y, and after the y, so blanks have to be passed over
    // cheaply both where they are dropped and where they are kept.
    for (int i = 0; i < 10000; ++i) spaces += "&s;";
    const CString path = Write("bomb.xml", "<!DOCTYPE sitemap [<!ENTITY e '" + std::string(50000, 'a') +
                                               "'><!ENTITY s '" + std::string(50000, ' ') + "'>]>"
                                               "<sitemap><node href='" + refs + "'><text>" + refs +
                                               "</text></node><node><text>" + spaces + "x" + spaces + "y" +
                                               spaces + "</text></node></sitemap>");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Bounded, so that a reader without the limit fails here instead of
        // filling the machine.
        alarm(30);
        rlimit memory{size_t(2) << 30, size_t(2) << 30};
        setrlimit(RLIMIT_AS, &memory);
        // Starts as failed, so a false result from Load or any exception, such as a failed
        // allocation under the memory limit, ends in status 1.
        int failed = 1;
        try {
            XmlParse parse;
            parse.quiet = 1;
            if (parse.Load(-1, path, "")) {
                const XmlParse::Tag& sitemap = *parse.root.children[0];
                const XmlParse::Tag& first = *sitemap.children[0];
                const XmlParse::Tag& second = *sitemap.children[1];
                // Attribute and text both stop at 4095 letters. In the second node the leading
                // blanks are dropped and the x is followed by 4094 blanks, again 4095 in all.
                // Those blanks stay although they end the kept text, because in the file the y
                // still follows them.
                failed = first.attributes.GetHead().second != CString(std::string(4095, 'a')) ||
                         first.children[0]->text != CString(std::string(4095, 'a')) ||
                         second.children[0]->text != CString("x" + std::string(4094, ' '));
            }
        } catch (...) {
        }
        // Leaves without running destructors or exit handlers. A normal return would let the child
        // carry on with the remaining tests and clean up the temporary folder the parent still
        // uses.
        _exit(failed);
    }
    int status = 0;
    rusage usage{};
    // wait4 also returns the resource usage of this one child, from which processor time and peak
    // memory are taken.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    // Processor time, which a busy machine does not stretch as it does the clock.
    const double seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Has to come before the exit status is read, which means something only if the child ended by
    // itself.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "texts not as kept";
    EXPECT_LT(seconds, 1.0);
    std::printf("entity file: %.3f s of processor time, peak %ld KB\n", seconds, usage.ru_maxrss);
    // On Linux ru_maxrss is in kilobytes, so the limit is 100 MB, far below the size of the
    // expanded entities.
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak KB";
}

// Only node elements use up the budget. If the sitemap counted too, a budget of 2 would be spent
// on the first node and none would be stored. Running out is no error, as Load still returns true.
TEST_F(XmlParseTest, BudgetCountsNodeElements) {
    XmlParse parse;
    ASSERT_TRUE(parse.Load(2, Write("b.xml", "<sitemap><node/><node/><node/></sitemap>"), ""));
    // The second node uses the budget up and is not stored; nothing after it is visited.
    EXPECT_EQ(Shape(parse.root), " (sitemap (node; ); )");
}

TEST_F(XmlParseTest, ErrorsOfTheXmlFile) {
    // The mismatched end tag sits after a line break, so the reported line has to be 2.
    CString bad = Write("bad.xml", "<a>\n<b></a>");
    {
        // Quiet suppresses the box but not the false result, so the caller still learns of the
        // failure.
        XmlParse quiet;
        quiet.quiet = 1;
        EXPECT_FALSE(quiet.Load(-1, bad, ""));
        EXPECT_TRUE(answerer.Boxes().empty());
    }
    XmlParse loud;
    EXPECT_FALSE(loud.Load(-1, bad, ""));
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    const auto box = answerer.Boxes()[0];
    EXPECT_EQ(box.caption, "XML Error");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The column and the wording after it are left open.
    EXPECT_EQ(box.text.rfind("Error processing " + bad.str() + "\nXML Error in line 2, position ", 0), 0u)
        << box.text;

    CString missing((folder / "missing.xml").string());
    XmlParse none;
    EXPECT_FALSE(none.Load(-1, missing, ""));
    ASSERT_EQ(answerer.Boxes().size(), 2u);
    EXPECT_EQ(answerer.Boxes()[1].text, "Error opening " + missing.str());

    // The prefix p is never declared, which is enough to make the load fail.
    XmlParse unbound;
    unbound.quiet = 1;
    EXPECT_FALSE(unbound.Load(-1, Write("ns.xml", "<p:a/>"), ""));
}

TEST_F(XmlParseTest, ExternalEntitiesAndDtdsAreNotLoaded) {
    // The file lies beside x.xml, where a relative system identifier would find it. The reference
    // must expand to nothing without failing the load, and the brackets in the text show that the
    // rest of the run survives.
    Write("secret.txt", "SECRET");
    XmlParse parse;
    parse.quiet = 1;
    CString path = Write("x.xml", "<!DOCTYPE a [<!ENTITY e SYSTEM 'secret.txt'>]><a>[&e;]</a>");
    ASSERT_TRUE(parse.Load(-1, path, ""));
    EXPECT_EQ(parse.root.children[0]->text, "[]");
}

// Turns a list into a sitemap and each item into a node, with href taken from url and the text
// from the item's content.
const char kIdentity[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='item'><node href='{@url}'><text><xsl:value-of select='.'/></text></node>"
    "</xsl:template>"
    "<xsl:template match='/list'><sitemap><xsl:apply-templates/></sitemap></xsl:template>"
    "</xsl:stylesheet>";

TEST_F(XmlParseTest, StylesheetTransformsBeforeTheTreeIsRead) {
    XmlParse parse;
    ASSERT_TRUE(parse.Load(-1, Write("l.xml", "<list><item url='a.htm'>A</item></list>"),
                           Write("s.xsl", kIdentity)));
    EXPECT_EQ(Shape(parse.root), " (sitemap (node @href=a.htm (text 'A'; ); ); )");
}

// Each case makes Load return false, but the boxes differ: quiet hides the one for a compile error
// and not the one for a stylesheet that is malformed XML.
TEST_F(XmlParseTest, StylesheetErrors) {
    CString xml = Write("l.xml", "<list/>");
    struct Case {
        const char* what;
        const char* xsl;
        int quiet;
        const char* caption;  // null: no box
    } cases[] = {
        {"malformed stylesheet, even quiet", "<xsl:stylesheet", 1, "XSLT file error"},
        {"compile error", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                          "<xsl:template match='/'><xsl:bogus/></xsl:template></xsl:stylesheet>",
         0, "XSL transformation error"},
        {"compile error, quiet", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                 "<xsl:template match='/'><xsl:bogus/></xsl:template></xsl:stylesheet>",
         1, nullptr},
        {"runtime stop", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                         "<xsl:template match='/'><xsl:message terminate='yes'>halt</xsl:message>"
                         "</xsl:template></xsl:stylesheet>",
         0, "XSL transformation error"},
    };
    for (const auto& c : cases) {
        // The answerer keeps the boxes of earlier cases, so each case is measured against the
        // count before it.
        size_t before = answerer.Boxes().size();
        XmlParse parse;
        parse.quiet = c.quiet;
        EXPECT_FALSE(parse.Load(-1, xml, Write("e.xsl", c.xsl))) << c.what;
        auto boxes = answerer.Boxes();
        if (c.caption == nullptr) {
            EXPECT_EQ(boxes.size(), before) << c.what;
        } else {
            ASSERT_EQ(boxes.size(), before + 1) << c.what;
            EXPECT_EQ(boxes.back().caption, c.caption) << c.what;
        }
    }
}

TEST_F(XmlParseTest, StylesheetMayNotWriteFiles) {
    std::string target = (folder / "written.txt").string();
    CString xsl = Write("w.xsl",
                        "<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                        "<xsl:template match='/'><xsl:document href='" + target +
                            "'><x/></xsl:document><sitemap/></xsl:template></xsl:stylesheet>");
    XmlParse parse;
    parse.quiet = 1;
    // The result of Load is not checked; the test asks only that the xsl:document instruction
    // leaves no file at the target.
    parse.Load(-1, Write("l.xml", "<list/>"), xsl);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Text output has no root element to read. That counts as success with an empty tree, unlike the
// stylesheet errors above.
TEST_F(XmlParseTest, OutputThatIsNoDocumentGivesAnEmptyTree) {
    CString xsl = Write("t.xsl",
                        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                        "<xsl:output method='text'/><xsl:template match='/'>plain</xsl:template>"
                        "</xsl:stylesheet>");
    XmlParse parse;
    EXPECT_TRUE(parse.Load(-1, Write("l.xml", "<list/>"), xsl));
    EXPECT_TRUE(parse.root.children.empty());
}

}  // namespace

// The sitemap file: export format, import rules, round trips and checks by the
// command-line XML tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "document/Sitemap.h"
#include "document/tests/project_fixtures.h"
#include "platform/base/CodePage.h"
#include "testsupport/TestSupport.h"

namespace {

// Output of a shell command and its exit status.
std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // Null means that the pipe or the process could not be made. A command the shell cannot find
    // still gives a pipe and shows up as a nonzero status.
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // Waits for the shell to end and returns its wait status, not the plain exit code: exit code 1
    // arrives as 256. Comparing with 0 is enough to tell success.
    status = pclose(pipe);
    return output;
}

// Makes one shell word. A single quote cannot stand inside single quotes, so it closes the word,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'. The XPath queries below
// contain such quotes.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Throws for an unknown id, so callers can write through the result without a test. The reference
// leads into the project's own elements, so changes made through it are changes to the tree.
CElementInfo& Element(CMenuProject& project, int id) {
    CElementInfo* element = nullptr;
    if (!ElementTree::GetElement(id, project.elements, element)) throw std::runtime_error("no element");
    return *element;
}

// The tree with every element's link and frame.
std::string DumpWithLinks(const CMenuProject& project, int id = ElementTree::kRootId, int depth = 0) {
    const CElementInfo* element = nullptr;
    if (!ElementTree::GetElement(id, project.elements, element)) return "?";
    std::string out;
    for (POSITION pos = element->children.GetHeadPosition(); pos != nullptr;) {
        int child = element->children.GetNext(pos);
        const CElementInfo* c = nullptr;
        ElementTree::GetElement(child, project.elements, c);
        // Declared inside the loop, so a link or frame cannot carry over from the child before.
        CString url, frame;
        ElementTree::GetItemProperty(c->data, "URL", url);
        ElementTree::GetItemProperty(c->data, "Frame", frame);
        // Blanks stand after the caption and after the link even when both values are empty, so an
        // item "b" without link and frame reads "[b]  " with two blanks at the end. The expected
        // texts below depend on this.
        out += std::string(depth * 2, ' ') + "[" + c->data.text.str() + "] " + url.str() + " " + frame.str() + "\n";
        // The children follow directly below their parent, one level deeper. The root itself gets
        // no line.
        out += DumpWithLinks(project, child, depth + 1);
    }
    return out;
}

class SitemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The code page is set outside the test object and would outlive it, so the earlier value
        // is kept and put back in TearDown.
        previous_ = platform::AnsiCodePage();
        // The captions hold bytes such as \xe9, which mean a certain letter only under a fixed
        // code page. Under 1252 it is exported as the UTF-8 bytes C3 A9.
        platform::SetAnsiCodePage(1252);
    }
    void TearDown() override { platform::SetAnsiCodePage(previous_); }

    CString Path(const std::string& name) const { return CString((folder / name).string()); }
    CString Write(const std::string& name, const std::string& content) {
        testsupport::WriteFile((folder / name).string(), content);
        return Path(name);
    }
    // A fresh project holding only the root.
    static void Empty(CMenuProject& project) {
        project.Reset();
        ElementTree::Clear(project.elements);
    }

    testsupport::TempFolder folder{"sitemap"};

private:
    unsigned previous_ = 0;
};

TEST_F(SitemapTest, ExportWritesNodesInMenuOrderWithRunningIds) {
    CMenuProject project;
    // Elements are numbered in line order, placeholders included: A is 1, B is 3 and C is 4. The
    // export skips the "-" lines and counts for itself, so these three become nodeid 1, 2 and 3.
    fixtures::BuildTree(project, "A\n  -\nB\n  C\n  -\n-\n");
    Element(project, 1).data.properties.SetAt("URL", "a.htm");
    Element(project, 3).data.properties.SetAt("Frame", "main");
    // B has a frame but no link, so its node must carry target and no href attribute.
    Element(project, 4).data.text = "x & caf\xe9";
    Element(project, 4).data.properties.SetAt("URL", "c?p=1&q=\"2\"");
    ASSERT_TRUE(ExportSitemapXml(Path("m.xml"), project));
    EXPECT_EQ(testsupport::ReadFile((folder / "m.xml").string()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
              "<sitemap>\r\n"
              "\t<node href=\"a.htm\" nodeid=\"1\">\r\n"
              "\t\t<text>\r\n\t\t\tA\r\n\t\t</text>\r\n"
              "\t</node>\r\n"
              "\t<node target=\"main\" nodeid=\"2\">\r\n"
              "\t\t<text>\r\n\t\t\tB\r\n\t\t</text>\r\n"
              "\t\t<node href=\"c?p=1&amp;q=&quot;2&quot;\" nodeid=\"3\">\r\n"
              "\t\t\t<text>\r\n\t\t\t\tx &amp; caf\xc3\xa9\r\n\t\t\t</text>\r\n"
              "\t\t</node>\r\n"
              "\t</node>\r\n"
              "</sitemap>\r\n");
}

// Captions and links that an escaping step too many, a lost line break or a
// lost level would change.
void BuildAwkwardMenu(CMenuProject& project) {
    fixtures::BuildTree(project, "A\n  B\n    C\n    -\n  D\n  -\nE\n  -\nF\n-\n");
    const char* captions[] = {"quote \"q\" and 'a'", "back\\slash \\\\ two", "line one\r\nline two",
                              "amp & <lt> &amp;", "caf\xe9 \x80", "plain"};
    const char* links[] = {"a\\b.htm", "x.htm?a=\"1\"&b='2'", "", "d&e.htm", "\\\\server\\share", "f.htm"};
    for (int id = 1; id <= 6; ++id) {
        // The placeholders take ids 4, 6, 8 and 10, so the six captions belong to elements 1, 2,
        // 3, 5, 7 and 9. A change to the tree text above needs new numbers here and in the xmllint
        // test.
        int elementId = id <= 2 ? id : (id == 3 ? 3 : id == 4 ? 5 : id == 5 ? 7 : 9);
        Element(project, elementId).data.text = captions[id - 1];
        // The third link is empty, so C gets no URL property at all, which covers a node without
        // href.
        if (*links[id - 1]) Element(project, elementId).data.properties.SetAt("URL", links[id - 1]);
    }
    // The round trip makes the same call on the imported tree. Without it on both sides the dumps
    // could differ by placeholders, which the file does not carry.
    ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
}

TEST_F(SitemapTest, ExportImportExportIsByteIdentical) {
    CMenuProject original;
    BuildAwkwardMenu(original);
    ASSERT_TRUE(ExportSitemapXml(Path("first.xml"), original));

    CMenuProject imported;
    Empty(imported);
    ImportSitemap(Path("first.xml"), imported);
    ElementTree::AddPlaceholders(ElementTree::kRootId, imported, nullptr);
    // Comparing the trees catches what the first export already lost. Equal bytes alone would not,
    // since a second export could repeat the same loss.
    EXPECT_EQ(DumpWithLinks(imported), DumpWithLinks(original));
    ASSERT_TRUE(ExportSitemapXml(Path("second.xml"), imported));
    EXPECT_EQ(testsupport::ReadFile((folder / "second.xml").string()),
              testsupport::ReadFile((folder / "first.xml").string()));
}

TEST_F(SitemapTest, ExportPassesXmllintAndCaptionsReadBackAsUtf8) {
    CMenuProject project;
    BuildAwkwardMenu(project);
    ASSERT_TRUE(ExportSitemapXml(Path("m.xml"), project));
    std::string file = Quote(Path("m.xml").str());
    int status = 0;
    RunCommand("xmllint --noout " + file + " 2>&1", status);
    // Stops here when the file is not well formed, because each query below would then fail too.
    ASSERT_EQ(status, 0);
    const int ids[] = {1, 2, 3, 5, 7, 9};
    for (int nodeId = 1; nodeId <= 6; ++nodeId) {
        std::string expected = platform::AnsiToUtf8(Element(project, ids[nodeId - 1]).data.text.str(), 1252);
        // The parser reads the file's CR LF as LF.
        std::string lf;
        // Drops a CR only where an LF follows, so "line one\r\nline two" is left with a bare LF.
        for (size_t i = 0; i < expected.size(); ++i)
            if (!(expected[i] == '\r' && i + 1 < expected.size() && expected[i + 1] == '\n')) lf += expected[i];
        // The export puts line breaks and tabs around each caption, and normalize-space strips
        // them. It also folds runs of blanks, so the captions of this menu must have no double
        // blanks and none at their ends.
        std::string query = "normalize-space(//node[@nodeid='" + std::to_string(nodeId) + "']/text)";
        std::string got = RunCommand("xmllint --xpath " + Quote(query) + " " + file, status);
        ASSERT_EQ(status, 0) << query;
        // Takes off the line end that the tool prints after the result, if there is one.
        if (!got.empty() && got.back() == '\n') got.pop_back();
        // normalize-space joins lines with one blank.
        std::string spaced;
        for (char c : lf) spaced += c == '\n' ? ' ' : c;
        EXPECT_EQ(got, spaced) << "node " << nodeId;
    }
}

TEST_F(SitemapTest, ExportThatCannotBeWrittenFails) {
    CMenuProject project;
    fixtures::BuildTree(project, "A\n-\n");
    // The folder "missing" does not exist, so the file cannot be created.
    EXPECT_FALSE(ExportSitemapXml(Path("missing/m.xml"), project));
    // This Linux device can be opened, but writes to it fail as on a full disk. It tests that a
    // failed write is reported and not just a failed open, and it is skipped where the device is
    // absent.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(ExportSitemapXml("/dev/full", project));
    }
}

TEST_F(SitemapTest, ImportRules) {
    struct Case {
        const char* what;
        const char* xml;
        // Written as DumpWithLinks prints it. In the first case "[ ] a.htm " shows two rules: a
        // node without text gets a caption of one blank, and the link loses the blanks around it.
        const char* tree;
    } cases[] = {
        {"node without text", "<sitemap><node href=' a.htm '/></sitemap>", "[ ] a.htm \n"},
        {"empty text keeps the blank", "<sitemap><node><text>  </text><node><text>c</text></node></node></sitemap>",
         "[ ]  \n  [c]  \n"},
        {"indented lines, trailing blank lines",
         "<sitemap><node><text>\n   line one\n\t  line two\n\n \n</text></node></sitemap>",
         "[line one\r\nline two]  \n"},
        {"names in any case", "<SiteMap><NODE HREF='x'><Text>X</Text></NODE></SiteMap>", "[X] x \n"},
        {"nested sitemap goes to the top level",
         "<sitemap><node><text>a</text><sitemap><node><text>b</text></node></sitemap></node></sitemap>",
         "[a]  \n[b]  \n"},
        {"other elements are skipped with their content",
         "<sitemap><group><node><text>hidden</text></node></group><node><text>v</text></node></sitemap>",
         "[v]  \n"},
        {"other root elements import nothing", "<list><node><text>n</text></node></list>", ""},
    };
    for (const auto& c : cases) {
        CMenuProject project;
        Empty(project);
        ImportSitemap(Write("i.xml", c.xml), project);
        EXPECT_EQ(DumpWithLinks(project), c.tree) << c.what;
        // The path is recorded after each import that does not throw, even when another root
        // element left the tree empty.
        EXPECT_EQ(project.projectSettings.Text(168), Path("i.xml")) << c.what;
    }
}

TEST_F(SitemapTest, SortSwitchSortsByCaption) {
    CMenuProject project;
    Empty(project);
    // Turns the sort on. Each level is sorted by itself: A moves before b, and Y before z, while
    // both children stay below b.
    project.projectSettings.Int(132) = 1;
    ImportSitemap(Write("s.xml", "<sitemap><node><text>b</text><node><text>z</text></node>"
                                 "<node><text>Y</text></node></node><node><text>A</text></node></sitemap>"),
                  project);
    EXPECT_EQ(DumpWithLinks(project), "[A]  \n[b]  \n  [Y]  \n  [z]  \n");
}

TEST_F(SitemapTest, UpdateModeFindsItemsByTheirOriginalLink) {
    CMenuProject project;
    fixtures::BuildTree(project, "Old\n  Kept\nOther\n");
    Element(project, 1).data.properties.SetAt("_QB_OrigURL", "http://www.site.com:8080/dir");
    project.projectSettings.Int(128) = 0;
    ImportSitemap(Write("u.xml", "<sitemap><node href='HTTP://site.com/Dir/Index.htm'><text>New</text>"
                                 "<node href='n.htm'><text>Child</text></node></node>"
                                 "<node href='index.htm'><text>Root page</text></node></sitemap>"),
                  project);
    // The matched element takes the new caption but shows no link, although its node has an href.
    // Kept and Other stay, and unmatched nodes are added after the present items of their level.
    // Other has no original link, so "Root page" does not replace it.
    EXPECT_EQ(DumpWithLinks(project),
              "[New]  \n  [Kept]  \n  [Child] n.htm \n[Other]  \n[Root page] index.htm \n");
}

TEST_F(SitemapTest, UrlsMatchTable) {
    CMenuSettings g;
    // Replaces the default index pages, so the table depends on these two names alone. "site/dir"
    // equals "site/dir/index.htm" because the extra part is in the list, while "home.htm" is not
    // and fails.
    g.List(1724).RemoveAll();
    g.List(1724).AddTail("index.htm");
    g.List(1724).AddTail("default.asp");
    struct Case {
        const char* a;
        const char* b;
        bool match;
    } cases[] = {
        {"site/a.htm", "SITE/A.HTM", true},  {"site/dir", "site/dir/index.htm", true},
        {"site/dir/", "site/dir/Default.ASP", true}, {"site/dir/index.htm", "site/dir", true},
        {"site/dir", "site/dir/home.htm", false},    {"site/dir", "site/other/index.htm", false},
        {"", "index.htm", true},                     {"a", "b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlsMatch(g, c.a, c.b), c.match) << c.a << " / " << c.b;
}

TEST_F(SitemapTest, NormalizeImportedTextTable) {
    // Blanks at both ends of a line go and those inside stay, line breaks become CR LF, and blank
    // lines at the end are dropped. A blank line in the middle survives: "a\n \n b" gives
    // "a\r\n\r\nb".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"one", "one"},
        {"  one\n  two", "one\r\ntwo"},
        {"one\r\ntwo", "one\r\ntwo"},
        {"\t\fa  b  ", "a  b"},
        {"a\n\n\n", "a"},
        {"a\n \n b", "a\r\n\r\nb"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeImportedText(c.in), c.out) << c.in;
}

TEST_F(SitemapTest, MalformedFileChangesNothing) {
    CMenuProject project;
    fixtures::BuildTree(project, "Keep\n-\n");
    // A marker: an import that recorded its path before failing would overwrite it.
    project.projectSettings.Text(168) = "earlier.xml";
    project.projectSettings.Int(132) = 1;
    std::string before = DumpWithLinks(project);
    for (const char* raw : {"bad.xml", "missing.xml"}) {
        const std::string name = raw;
        // Only the first file is written, with an end tag that does not match. The second does not
        // exist, and both must fail in the same way.
        CString path = name == "bad.xml" ? Write(name, "<sitemap><node></sitemap>") : Path(name);
        try {
            ImportSitemap(path, project);
            ADD_FAILURE() << name << " imported";
        } catch (const std::runtime_error& e) {
            // Compared letter by letter, spelling and quoted path included, so new wording in the
            // importer has to be repeated here.
            EXPECT_EQ(std::string(e.what()), "Unknown error occured while importing \"" + path.str() + "\" XML file");
        }
        // Both failures run on the same project, so this also shows that the second one starts
        // from an unchanged tree.
        EXPECT_EQ(DumpWithLinks(project), before);
        EXPECT_EQ(project.projectSettings.Text(168), "earlier.xml");
    }
}

TEST_F(SitemapTest, StylesheetImportEqualsImportOfXsltprocOutput) {
    CString xml = Write("list.xml", "<list><item url='a.htm'>Alpha</item><item url='b &amp; c.htm'>Beta"
                                    "<item url='d.htm'>Delta</item></item></list>");
    CString xsl = Write("s.xsl",
                        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                        "<xsl:template match='/list'><sitemap><xsl:apply-templates select='item'/></sitemap>"
                        "</xsl:template><xsl:template match='item'><node href='{@url}'><text>"
                        "<xsl:value-of select='normalize-space(text())'/></text>"
                        "<xsl:apply-templates select='item'/></node></xsl:template></xsl:stylesheet>");
    int status = 0;
    // Makes the reference with a separate tool: out.xml is a finished sitemap, which the first
    // project imports without a stylesheet.
    RunCommand("xsltproc -o " + Quote(Path("out.xml").str()) + " " + Quote(xsl.str()) + " " + Quote(xml.str()), status);
    ASSERT_EQ(status, 0);

    CMenuProject direct, viaStylesheet;
    Empty(direct);
    Empty(viaStylesheet);
    ImportSitemap(Path("out.xml"), direct);
    // Field 172 names the stylesheet to apply. The root of list.xml is "list", which imports
    // nothing without being transformed, so equal trees show that the stylesheet was used.
    viaStylesheet.projectSettings.Text(172) = xsl;
    ImportSitemap(xml, viaStylesheet);
    EXPECT_EQ(DumpWithLinks(viaStylesheet), DumpWithLinks(direct));
    // Pins the result itself, since the comparison above would also hold if both imports gave an
    // empty tree.
    EXPECT_EQ(DumpWithLinks(direct), "[Alpha] a.htm \n[Beta] b & c.htm \n  [Delta] d.htm \n");
}

}  // namespace

// The XML line writer: tags, indentation, escaping, line breaks and write errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/XmlWrite.h"
#include "platform/base/CodePage.h"
#include "testsupport/TestSupport.h"

namespace {

// Writes files through XmlWrite and compares their exact bytes after Close. The writer buffers, so
// a file is read back only once it is closed, and a write error may first show in the result of
// Close. The indent field carries the depth from call to call: an opening tag raises it, an end
// tag lowers it, and it sets the number of tabs before a line. The fixture sets code page 1252,
// from which Escape converts texts to UTF-8.
class XmlWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::AnsiCodePage();
        platform::SetAnsiCodePage(1252);
    }
    void TearDown() override { platform::SetAnsiCodePage(previous_); }
    std::string Path() const { return (folder / "out.xml").string(); }

    testsupport::TempFolder folder{"xmlwrite"};

private:
    unsigned previous_ = 0;
};

TEST_F(XmlWriteTest, TagsAreIndentedByDepthAndEndInCrLf) {
    XmlWrite writer(Path().c_str(), true);
    StrPairList attributes;
    attributes.AddTail(StrPair("href", "a&b"));
    attributes.AddTail(StrPair("title", "\"q\" 'a' <b>"));
    ASSERT_TRUE(writer.StartTag("sitemap", nullptr, false));
    ASSERT_TRUE(writer.StartTag("node", &attributes, false));
    EXPECT_EQ(writer.indent, 2);
    // The last argument closes the tag in itself, so the depth stays at 2 and the end tag of node
    // still lines up with its start.
    ASSERT_TRUE(writer.StartTag("icon", nullptr, true));
    EXPECT_EQ(writer.indent, 2);
    ASSERT_TRUE(writer.EndTag("node"));
    ASSERT_TRUE(writer.EndTag("sitemap"));
    // An end tag too many is still written, but the depth stops at 0 instead of going negative.
    ASSERT_TRUE(writer.EndTag("extra"));
    EXPECT_EQ(writer.indent, 0);
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(testsupport::ReadFile(Path()),
              "<sitemap>\r\n"
              "\t<node href=\"a&amp;b\" title=\"&quot;q&quot; &apos;a&apos; &lt;b&gt;\">\r\n"
              "\t\t<icon/>\r\n"
              "\t</node>\r\n"
              "</sitemap>\r\n"
              "</extra>\r\n");
}

TEST_F(XmlWriteTest, EscapeConvertsAndReplaces) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&b", "a&amp;b"},
        {"&amp;", "&amp;amp;"},
        {"caf\xe9", "caf\xc3\xa9"},
        {"\x80 euro", "\xe2\x82\xac euro"},
        {"tab\there", "tab\there"},
        {"bell\x07 and \x1f gone", "bell and  gone"},
    };
    // Escape does not look for existing entities, so the & of "&amp;" is escaped again. Control
    // characters vanish except for the tab, and the byte 80, the euro sign in 1252, becomes three
    // bytes.
    for (const Case& c : cases) EXPECT_EQ(XmlWrite::Escape(c.in), c.out) << c.in;
}

TEST_F(XmlWriteTest, EachLineBreakInATextIsOneLineEnd) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"one\r\ntwo", "\tone\r\ntwo\r\n"},
        {"one\ntwo", "\tone\r\ntwo\r\n"},
        {"one\rtwo", "\tone\r\ntwo\r\n"},
        {"one\r\n\r\ntwo", "\tone\r\n\r\ntwo\r\n"},
    };
    for (const Case& c : cases) {
        {
            XmlWrite writer(Path().c_str(), false);
            // Set by hand to show that only the first line of a text is indented; the lines after
            // a break start at the margin.
            writer.indent = 1;
            ASSERT_TRUE(writer.WriteText(c.text, true));
            ASSERT_TRUE(writer.Close());
        }
        EXPECT_EQ(testsupport::ReadFile(Path()), c.line);
    }
}

TEST_F(XmlWriteTest, NamesAndUnescapedTextAreWrittenAsGiven) {
    XmlWrite writer(Path().c_str(), false);
    ASSERT_TRUE(writer.WriteText("<?xml version=\"1.0\"?>", false));
    // The byte E9 in a name goes out unchanged, whereas Escape would turn it into C3 A9.
    ASSERT_TRUE(writer.StartTag("n\xe9", nullptr, true));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(testsupport::ReadFile(Path()), "<?xml version=\"1.0\"?>\r\n<n\xe9/>\r\n");
}

TEST_F(XmlWriteTest, ATargetThatIsNoPlainFileFailsEveryCall) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Every write to this device fails for lack of space. The calls fail at once here, although
    // output to a plain file would still be sitting in the buffer.
    XmlWrite writer("/dev/full", false);
    EXPECT_FALSE(writer.StartTag("node", nullptr, false));
    EXPECT_FALSE(writer.EndTag("node"));
    EXPECT_FALSE(writer.WriteText("x", true));
    EXPECT_FALSE(writer.Close());
}

TEST_F(XmlWriteTest, AFailedCloseIsReportedAndKeepsTheOldFile) {
    testsupport::WriteFile(Path(), "old");
    XmlWrite writer(Path().c_str(), false);
    EXPECT_TRUE(writer.StartTag("node", nullptr, true));  // still buffered
    platform::safewrite::FailNth(1);
    EXPECT_FALSE(writer.Close());
    EXPECT_TRUE(platform::safewrite::Fired());
    // Switched off before the second Close, so that its false result comes from the writer being
    // closed already and not from another injected failure.
    platform::safewrite::FailNth(0);
    EXPECT_FALSE(writer.Close());  // closed once only
    // The old content is intact, so neither opening the writer nor the buffered tag has touched
    // the target.
    EXPECT_EQ(testsupport::ReadFile(Path()), "old");
}

TEST_F(XmlWriteTest, AFileThatCannotBeCreatedFailsEveryCall) {
    // The parent folder does not exist. The constructor gives no sign of it; the failure shows in
    // the result of each call.
    XmlWrite writer((folder / "missing" / "out.xml").string().c_str(), false);
    EXPECT_FALSE(writer.StartTag("node", nullptr, false));
    EXPECT_FALSE(writer.Close());
}

}  // namespace

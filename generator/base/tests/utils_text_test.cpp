/*
 * Tests the text helpers with tables of inputs and expected results: escaping, link
 * classification, URL normalising, keyword search, splitting and joining of lists, and conversion
 * to UTF-8. Helpers that change their argument get a fresh copy for each row, so rows don't affect
 * one another. The conversion test sets the ANSI code page to 1252 first, which its row with code
 * page 0 relies on.
 */
#include "generator/base/Utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/CodePage.h"

namespace {

TEST(GeneratorUtilsText, EscapeAttribute) {
    const char* cases[][2] = {
        {"", ""},
        {"plain", "plain"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"C:\\dir\\", "C:&#92;dir&#92;"},
        {"\"\\\"", "&quot;&#92;&quot;"},
    };
    for (auto& c : cases) {
        // EscapeAttribute changes its argument, so it works on a copy, and c[0] still shows the
        // unescaped text when a check fails.
        CString text = c[0];
        EscapeAttribute(text);
        EXPECT_EQ(text, c[1]) << c[0];
    }
}

TEST(GeneratorUtilsText, IsRelativeLink) {
    struct Case {
        const char* link;
        bool relative;
    };
    // Schemes are recognised in either letter case, but need different amounts of punctuation:
    // "https:x" is already absolute, while "ftp:/h/f" is relative because ftp needs both slashes.
    // A host name without a scheme counts as relative.
    const Case cases[] = {
        {"", true},          {"page.htm", true},          {"../up/page.htm", true},
        {"/root.htm", false}, {"\\root.htm", false},      {"HTTP://x.org", false},
        {"http:/x", false},   {"https:x", false},          {"File:/c/x", false},
        {"ftp://h/f", false}, {"ftp:/h/f", true},          {"MailTo:a@b.c", false},
        {"javascript:go()", false}, {"javascrip:t", true}, {"www.x.org", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRelativeLink(c.link), c.relative) << c.link;
}

TEST(GeneratorUtilsText, NormalizeUrl) {
    struct Case {
        const char* url;
        bool slashes;
        const char* normal;
    };
    const Case cases[] = {
        {"  http://www.example.com:8080/a/b.htm", false, "example.com/a/b.htm"},
        {"HTTPS://WWW.x.org/p", false, "x.org/p"},
        {"file:///C|/site/index.htm", false, "C:/site/index.htm"},
        {"file://C:\\site\\a.htm", true, "C:/site/a.htm"},
        {"file://C:\\site\\a.htm", false, "C:\\site\\a.htm"},  // a "\" keeps the ":"
        {"example.com:80", false, "example.com"},
        {"c:", false, "c:"},                       // a drive
        {"www.a.com/b:c", false, "a.com/b:c"},     // ":" after the first "/"
        {"host:/path", false, "host:/path"},       // ":" right before the "/"
        {"short", false, "short"},
        {"www.", false, ""},
        {"sub\\dir\\page.htm", true, "sub/dir/page.htm"},
    };
    for (const Case& c : cases) {
        CString url = c.url;
        NormalizeUrl(url, c.slashes);
        EXPECT_EQ(url, c.normal) << c.url;
    }
}

TEST(GeneratorUtilsText, FindNoCaseSkippingSpace) {
    struct Case {
        const char* text;
        const char* keyword;
        int start;
        bool found;
        int first, last;
    };
    // last is the index of the final matched character, not one past it: in "<<BODY>" the match
    // runs from 1 to 5. In "<bod <body" the attempt at 0 breaks off at the second "<", and the
    // search must go on to find 5 to 9.
    const Case cases[] = {
        {"<<BODY>", "<body", 0, true, 1, 5},
        {"< b o d y>", "<body", 0, true, 0, 8},
        {"x\t<\r\nBo\fdY", "<body", 0, true, 2, 9},
        {"<bod <body", "<body", 0, true, 5, 9},
        {"<body><body>", "<body", 1, true, 6, 10},
        {"<body", "<body", 1, false, 0, 0},
        {"<bo", "<body", 0, false, 0, 0},
        {"", "<body", 0, false, 0, 0},
        {"<b\vody", "<body", 0, false, 0, 0},  // vertical tab is not skipped
    };
    for (const Case& c : cases) {
        // Both start at -1 while the rows without a match expect 0, so the function has to set
        // them on failure too.
        int first = -1, last = -1;
        EXPECT_EQ(FindNoCaseSkippingSpace(c.text, c.keyword, c.start, first, last), c.found) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
}

std::vector<std::string> Items(const StrList& list) {
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos).str());
    return items;
}

TEST(GeneratorUtilsText, StringLists) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        char separator;
        V items;
    };
    // With separator 0 both ";" and "," divide the text; a given separator is the only one, so
    // "a;b, c" split at "," keeps "a;b" whole. Items are trimmed and empty ones dropped.
    const Case cases[] = {
        {" a ; ,b,, ", 0, {"a", "b"}},
        {"Arial, Helvetica;sans-serif", 0, {"Arial", "Helvetica", "sans-serif"}},
        {"a;b, c", ',', {"a;b", "c"}},
        {"\tx\r\n|y|", '|', {"x", "y"}},
        {"", 0, {}},
        {" ;, ", 0, {}},
    };
    for (const Case& c : cases) {
        StrList list;
        list.AddTail("first");
        SplitStringList(list, c.text, c.separator);
        V expected = c.items;
        expected.insert(expected.begin(), "first");  // appended, not replaced
        EXPECT_EQ(Items(list), expected) << c.text;
    }

    StrList list;
    EXPECT_EQ(JoinStringList(list), "");
    list.AddTail("a");
    EXPECT_EQ(JoinStringList(list), "a");
    // An empty item keeps its place when joined, which gives two separators in a row, and is lost
    // when the text is split again.
    list.AddTail("");
    list.AddTail("b c");
    EXPECT_EQ(JoinStringList(list), "a; ; b c");
    EXPECT_EQ(JoinStringList(list, ','), "a, , b c");
    // Joined and split again with the same separator: the non-empty items.
    StrList again;
    SplitStringList(again, JoinStringList(list, ','), ',');
    EXPECT_EQ(Items(again), (std::vector<std::string>{"a", "b c"}));
}

// Callback for ConvertToUtf8 that edits the UTF-16 text in place before it is encoded. It maps
// just ASCII a to z, so U+00E9 passes through unchanged, and it counts its calls through the first
// user pointer.
void Upper(char16_t* buffer, int length, void* calls, void* tag) {
    ++*static_cast<int*>(calls);
    EXPECT_EQ(std::string(static_cast<const char*>(tag)), "tag");
    for (int i = 0; i < length; ++i)
        if (buffer[i] >= u'a' && buffer[i] <= u'z')
            buffer[i] = static_cast<char16_t>(buffer[i] - u'a' + u'A');
}

TEST(GeneratorUtilsText, ConvertToUtf8) {
    platform::SetAnsiCodePage(1252);
    struct Case {
        // A std::string, because the UTF-16LE rows hold zero bytes that would end a C string.
        std::string text;
        // Counted in bytes. The rows with 0 or -1 expect the text up to its terminating zero; the
        // UTF-16LE rows must give a length, and 6 bytes make three characters.
        int length;
        unsigned codePage;
        std::string utf8;
    };
    // Published code-page tables: 1252 E9 = U+00E9, 80 = U+20AC; 1250 8A = U+0160;
    // 932 82 A0 = U+3042; 1200 is UTF-16LE.
    const Case cases[] = {
        {"caf\xE9", 0, 0, "caf\xC3\xA9"},
        {"\x80 5", -1, 1252, "\xE2\x82\xAC 5"},
        {"\x8A", 0, 1250, "\xC5\xA0"},
        {"\x82\xA0", 0, 932, "\xE3\x81\x82"},
        {std::string("A\0\xE9\0\x42\x30", 6), 6, 1200, "A\xC3\xA9\xE3\x81\x82"},
        {std::string("A\0B\0C", 5), 5, 1200, "AB"},  // an odd byte is left out
        {"abc\xE9", 2, 1252, "ab"},                  // only the given length
        {"\xC3\xA9 as is", 0, 65001, "\xC3\xA9 as is"},
        {"\xE9", 0, 12345, "\xE9"},                  // unknown code page: unchanged
        {"", 0, 1252, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertToUtf8(c.text.data(), c.length, c.codePage).str(), c.utf8) << c.text;

    // The single non-ASCII byte comes last and grows to two, so 20000 bytes become 20001. A buffer
    // of fixed size, or one as long as the input, would lose the end.
    std::string big(20000, 'a');
    big[19999] = '\xE9';
    EXPECT_EQ(ConvertToUtf8(big.c_str(), 0, 1252).str(), big.substr(0, 19999) + "\xC3\xA9");

    int calls = 0;
    char tag[] = "tag";
    EXPECT_EQ(ConvertToUtf8("caf\xE9", 0, 1252, Upper, &calls, tag), "CAF\xC3\xA9");
    EXPECT_EQ(ConvertToUtf8("utf-8 \xC3\xA9", 0, 65001, Upper, &calls, tag), "UTF-8 \xC3\xA9");
    // One call per conversion, also for code page 65001, where the text is already UTF-8 and could
    // otherwise be returned without decoding.
    EXPECT_EQ(calls, 2);
}

}  // namespace

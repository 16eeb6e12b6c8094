/*
 * Checks how an address is resolved against the address of its page, and which addresses lead to a
 * local file. The first test runs a table of pure string cases, the second looks at an optional
 * result that is empty when there is no local path. Neither touches the disk or the network.
 */
#include <gtest/gtest.h>

#include "platform/htmlayout/Url.h"

namespace {

using htmlayout::LocalPath;
using htmlayout::ResolveUrl;

TEST(HtmlUrl, ResolvesAgainstFileAndFolderBases) {
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
    };
    // In the row with "?x=1" the base loses its query and file name, leaving "/a/", and "../" then
    // climbs to the root: "/c.png".
    const Case cases[] = {
        // A base without a trailing "/" names a file: references sit beside it.
        {"/opt/app/Resource/SkinBrowserWindow/base", "first.png", "/opt/app/Resource/SkinBrowserWindow/first.png"},
        {"/opt/app/Resource/SkinBrowserWindow/base", "base/first.png",
         "/opt/app/Resource/SkinBrowserWindow/base/first.png"},
        {"/opt/app/Resource/", "img/a.png", "/opt/app/Resource/img/a.png"},
        {"/opt/app/Resource/page.html", "../graphics/x.gif", "/opt/app/graphics/x.gif"},
        {"/opt/app/Resource/page.html", "/etc/x.css", "/etc/x.css"},
        {"C:\\app\\Resource\\page.html", "a.png", "C:/app/Resource/a.png"},
        {"file:///opt/app/page.html", "sub/./b.png", "file:///opt/app/sub/b.png"},
        {"http://example.com/a/b.html?x=1", "../c.png", "http://example.com/c.png"},
        {"http://example.com/a/b.html", "//cdn.example.com/x.js", "http://cdn.example.com/x.js"},
        {"/opt/app/page.html", "http://example.com/", "http://example.com/"},
        {"", "image3.png", "image3.png"},
        {"/opt/app/page.html", "", "/opt/app/page.html"},
    };
    // The base and reference are added to the message because all rows fail on this same line.
    for (const auto& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}

TEST(HtmlUrl, LocalPathsOfPlainPathsAndFileUrlsOnly) {
    // The "?" stands in for an empty result, so a missing path fails the comparison.
    EXPECT_EQ(LocalPath("/opt/app/a.png").value_or("?"), "/opt/app/a.png");
    EXPECT_EQ(LocalPath("file:///opt/my%20app/a.png?x#y").value_or("?"), "/opt/my app/a.png");
    EXPECT_EQ(LocalPath("file://localhost/tmp/a.css").value_or("?"), "/tmp/a.css");
    EXPECT_FALSE(LocalPath("file://server/share/a.css"));
    EXPECT_FALSE(LocalPath("http://example.com/a.png"));
    EXPECT_FALSE(LocalPath("res:panel.html"));
}

}  // namespace

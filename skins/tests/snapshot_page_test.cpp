// The script that the snapshot taker puts into a preview page: the first
// pop-up's opening calls, then the ready signal.
#include "skins/BrowserSnapshotTaker.h"
#include "testsupport/TestSupport.h"

namespace {

TEST(SnapshotPage, ExtractsTheFirstOpeningCalls) {
    // Each pair holds page text and the calls expected from it. Only the first chgBg and the first
    // exM count, each kept up to its closing parenthesis, so the fourth text gives a and c but not
    // b and d. A call that is never closed gives nothing, and text without any usable call still
    // gives a lone semicolon.
    const std::pair<const char*, const char*> cases[] = {
        {"<td onmouseover=\"chgBg(m1,'i0',3);exM(m1,'p1','i0',event)\">", "chgBg(m1,'i0',3);exM(m1,'p1','i0',event);"},
        {"<p>no menu</p>", ";"},
        {"exM(m1,'p2') comes first; chgBg(", "exM(m1,'p2');"},
        {"chgBg(a) chgBg(b) exM(c) exM(d)", "chgBg(a);exM(c);"},
        {"exM( without an end", ";"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserSnapshotTaker::ExtractExpandCalls(c.first), CString(c.second)) << c.first;
}

TEST(SnapshotPage, EveryBodyEndGetsTheScript) {
    testsupport::TempFolder folder("snappage");
    const std::string page = (folder / "index.htm").string();
    testsupport::WriteFile(page, "<body><a onmouseover=\"exM(m1,'p1')\">x</a></body>\n<body></body>");
    ASSERT_TRUE(BrowserSnapshotTaker::PreparePage(page.c_str()));
    const std::string script = "<script type='text/javascript'>function expand(){exM(m1,'p1');"
                               "window.navigate('event:ready');}addLoadHandler('expand');</script>";
    // The script takes the place of each closing body tag, and the line break comes back as CR LF.
    // The second body has no menu of its own yet gets the same exM call, since the calls are taken
    // once from the whole page.
    EXPECT_EQ(testsupport::ReadFile(page),
              "<body><a onmouseover=\"exM(m1,'p1')\">x</a>" + script + "\r\n<body>" + script);
    EXPECT_FALSE(BrowserSnapshotTaker::PreparePage((folder / "missing.htm").string().c_str()));
}

}  // namespace

// Load-data requests: the resource name and type rule, the program's own
// resources before files, bytes handed over by HTMLayoutDataReady before both.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/htmlayout/tests/EngineTestSupport.h"
#include "testsupport/TestSupport.h"
#include "platform/htmlayout/ResourceRequest.h"

namespace {

using enginetest::Page;
using enginetest::Picture;
using htmlayout::ResourceNameOf;

const std::string kFixtures = LINTARO_HTMLAYOUT_FIXTURES;
constexpr COLORREF kGreen = RGB(0, 200, 0), kRed = RGB(255, 0, 0);

TEST(HtmlLoadData, ResourceNameAndTypeOfAnAddress) {
    struct Case {
        const char* address;
        const char* name;
        const char* type;  // null: the HTML type, 23
    };
    const Case cases[] = {
        {"panel.html", "panel", nullptr},
        {"panel.HTML", "panel", nullptr},
        {"panel", "panel", nullptr},
        {"panel.htm", "panel", "HTM"},
        {"logo.png", "logo", "PNG"},
        {"skin.v2.png", "skin.v2", "PNG"},
        {"/opt/app/Resource/main.html", "/opt/app/Resource/main", nullptr},
    };
    for (const auto& c : cases) {
        const auto got = ResourceNameOf(c.address);
        EXPECT_EQ(got.name, c.name) << c.address;
        if (c.type) {
            EXPECT_TRUE(got.type.IsName()) << c.address;
            EXPECT_EQ(got.type.Name(), c.type) << c.address;
        } else {
            EXPECT_FALSE(got.type.IsName()) << c.address;
            EXPECT_EQ(got.type.Number(), 23) << c.address;
        }
    }
    // Only the first 259 characters count.
    EXPECT_EQ(ResourceNameOf(std::string(300, 'a') + ".png").name, std::string(259, 'a'));
}

// A page whose window answers load-data requests as the page window's default does.
class ResourcePage : public Page {
public:
    ResourcePage() : Page(200, 100) {
        notifications().handler = [this](NMHDR* hdr) -> LRESULT {
            if (hdr->code != HLN_LOAD_DATA) return 0;
            auto* nm = reinterpret_cast<NMHL_LOAD_DATA*>(hdr);
            answers.push_back(htmlayout::LoadHtmlResource(hwnd(), nm->uri));
            return answers.back();
        };
    }
    SIZE ImageSize(const char* id) {
        const RECT r = Box(Find(id));
        return {r.right - r.left, r.bottom - r.top};
    }
    std::vector<LRESULT> answers;
};

TEST(HtmlLoadData, ResourcesComeBeforeFilesAndMissingOnesFallBackToFiles) {
    // Relative addresses: "logo.png" names both a resource and a file in the current folder.
    testsupport::TempFolder folder("html-res");
    testsupport::WriteFile(folder / "logo.png", testsupport::ReadFile(kFixtures + "/red.png"));
    testsupport::WriteFile(folder / "disk.png", testsupport::ReadFile(kFixtures + "/red.png"));
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ResourcePage page;
    ASSERT_TRUE(page.Load("<body style='margin:0'><img id=logo src='logo.png'><img id=disk src='disk.png'>"
                          "<img id=empty src='empty.png'><img id=nothing src='nothing.png'></body>"));
    std::filesystem::current_path(before);
    EXPECT_EQ(page.notifications().loadRequests,
              (std::vector<std::string>{"logo.png", "disk.png", "empty.png", "nothing.png"}));
    // Found: handed over and 0; not found: 0, the page reads the file; empty: 1, discarded.
    EXPECT_EQ(page.answers, (std::vector<LRESULT>{LOAD_OK, LOAD_OK, LOAD_DISCARD, LOAD_OK}));
    Picture picture(page.view());
    picture.Save("loaddata-resources");
    const RECT logo = page.Box(page.Find("#logo")), disk = page.Box(page.Find("#disk"));
    EXPECT_EQ(picture.At(logo.left + 2, logo.top + 2), kGreen);  // the resource, not the red file
    EXPECT_EQ(picture.At(disk.left + 2, disk.top + 2), kRed);    // the file
    EXPECT_EQ(page.ImageSize("#disk").cx, 12);
    EXPECT_EQ(page.ImageSize("#empty").cx, 0);
    EXPECT_EQ(page.ImageSize("#nothing").cx, 0);
}

TEST(HtmlLoadData, BytesHandedOverWinOverResourcesAndFiles) {
    ResourcePage page;
    const std::string green = testsupport::ReadFile(kFixtures + "/green.png");
    const std::string red = testsupport::ReadFile(kFixtures + "/red.png");
    page.notifications().handler = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != HLN_LOAD_DATA) return 0;
        auto* nm = reinterpret_cast<NMHL_LOAD_DATA*>(hdr);
        // As the skin grid does: its own bytes first, then the default answer.
        HTMLayoutDataReady(page.hwnd(), nm->uri, reinterpret_cast<LPCBYTE>(green.data()), green.size());
        return htmlayout::LoadHtmlResource(page.hwnd(), nm->uri);
    };
    // red.png is a file in the base folder; the bytes handed over are green.
    ASSERT_TRUE(page.Load("<body style='margin:0'><img id=shot src='red.png'></body>", kFixtures + "/"));
    Picture picture(page.view());
    const RECT shot = page.Box(page.Find("#shot"));
    EXPECT_EQ(picture.At(shot.left + 3, shot.top + 3), kGreen);

    // Bytes handed over after the page asked replace the picture shown.
    HTMLayoutDataReady(page.hwnd(), htmlayout::Utf8ToUtf16(kFixtures + "/red.png").c_str(),
                       reinterpret_cast<LPCBYTE>(red.data()), red.size());
    Picture later(page.view());
    EXPECT_EQ(later.At(shot.left + 3, shot.top + 3), kRed);
}

TEST(HtmlLoadData, StyleSheetsComeThroughTheSameRequestsAndDocumentCompleteComesLast) {
    testsupport::TempFolder folder("html-css");
    testsupport::WriteFile(folder / "page.css", ".x { background: red; height: 10px; }");
    Page page(100, 50);
    ASSERT_TRUE(page.Load("<html><head><link rel='stylesheet' href='page.css'></head>"
                          "<body style='margin:0'><div class='x'></div></body></html>",
                          folder.Path() + "/page.html"));
    EXPECT_EQ(page.notifications().loadRequests, (std::vector<std::string>{folder.Path() + "/page.css"}));
    ASSERT_FALSE(page.notifications().codes.empty());
    EXPECT_EQ(page.notifications().codes.back(), HLN_DOCUMENT_COMPLETE);
    Picture picture(page.view());
    EXPECT_EQ(picture.At(5, 5), RGB(255, 0, 0));
    // Restyling keeps the linked sheet without asking for it again.
    HTMLayoutSetAttributeByName(page.Find(".x"), "title", u"t");
    HTMLayoutUpdateElement(page.Root(), TRUE);
    EXPECT_EQ(page.notifications().loadRequests.size(), 1u);
    Picture again(page.view());
    EXPECT_EQ(again.At(5, 5), RGB(255, 0, 0));
}

}  // namespace

// The pager: its buttons' states, numbers and signals through a table of
// steps driven by real clicks, and the pager with its shipped style sheet
// hosted in the skin browser's page, drawn and looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/htmlayout/tests/PageWindowTestSupport.h"
#include "editor/Pager.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowImage.h"

namespace {

const std::string kProgramFolder = LINTARO_PROGRAM_DIR;
const std::string kPagerFolder = kProgramFolder + "/Resource/SkinBrowserWindow";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

using pagetest::Frame;
using pagetest::WindowPicture;

// The pager as a user sees it: what is disabled, what it shows, what it signalled.
struct PagerProbe {
    explicit PagerProbe(CPager& pager) : pager(pager) {
        pager.PageChanged.connect([this](int page) { signals.push_back(page); });
    }
    std::string Disabled() const {
        std::string out;
        HELEMENT root = nullptr;
        HTMLayoutGetRootElement(pager.m_hWnd, &root);
        HTMLayoutSelectElements(
            root, "[disabled]",
            [](HELEMENT he, LPVOID param) {
                LPCWSTR id = nullptr;
                HTMLayoutGetAttributeByName(he, "id", &id);
                auto* text = static_cast<std::string*>(param);
                *text += (text->empty() ? "" : " ") + Narrow(id ? id : u"?");
                return FALSE;
            },
            &out);
        return out;
    }
    std::string Display() const {
        std::u16string text;
        HTMLayoutGetElementInnerText16(pager.FindFirstElement("#display"), &text);
        return Narrow(text);
    }
    RECT Box(const std::string& id) const {
        RECT box{};
        HTMLayoutGetElementLocation(pager.FindFirstElement(("#" + id).c_str()), &box);
        return box;
    }
    void Click(const std::string& id) {
        const RECT box = Box(id);
        const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        pager.SendMessage(WM_MOUSEMOVE, 0, at);
        pager.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        pager.SendMessage(WM_LBUTTONUP, 0, at);
    }

    CPager& pager;
    std::vector<int> signals;
};

TEST(Pager, StateTable) {
    Frame frame(420, 120);
    CPager pager;
    pager.SetStyleSheet(ReadText(kPagerFolder + "/pager.css"));
    pager.SetBaseUrl(kPagerFolder + "/base");
    ASSERT_TRUE(pager.Create(WS_VISIBLE, RECT{0, 0, 400, 30}, frame.wnd(), 7));
    PagerProbe probe(pager);
    EXPECT_EQ(probe.Disabled(), "first previous next last");
    EXPECT_EQ(probe.Display(), "0 of 0");

    struct Step {
        const char* what;  // "count N", "page N" or "click ID"
        int page, count;
        const char* disabled;
        std::vector<int> signals;  // emitted by this step
    };
    const Step steps[] = {
        {"count 0", 0, 0, "first previous next last", {}},  // unchanged: nothing
        {"count 5", 1, 5, "first previous", {}},             // the page moves into the range, silently
        {"click next", 2, 5, "", {2}},
        {"click last", 5, 5, "next last", {5}},
        {"click next", 5, 5, "next last", {}},  // disabled: raises nothing
        {"click previous", 4, 5, "", {4}},
        {"click first", 1, 5, "first previous", {1}},
        {"click previous", 1, 5, "first previous", {}},
        {"click display", 1, 5, "first previous", {}},  // not a button
        {"page 9", 9, 5, "", {9}},                       // outside the range: kept as given
        {"click next", 9, 5, "", {}},                    // not below the count: nothing
        {"click last", 5, 5, "next last", {5}},
        {"page 5", 5, 5, "next last", {}},  // unchanged: no signal
        {"page 0", 0, 5, "first previous next last", {0}},
        {"click first", 0, 5, "first previous next last", {}},
        {"page 2", 2, 5, "", {2}},
        {"count 3", 2, 3, "", {}},
        {"count 1", 1, 1, "first previous next last", {}},  // the page follows the count down
        {"count 0", 0, 0, "first previous next last", {}},  // a count of 0: no page
    };
    for (const Step& step : steps) {
        std::istringstream words(step.what);
        std::string verb, arg;
        words >> verb >> arg;
        probe.signals.clear();
        if (verb == "count") pager.SetPageCount(std::stoi(arg));
        if (verb == "page") pager.SetPage(std::stoi(arg));
        if (verb == "click") probe.Click(arg);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(pager.GetPage(), step.page);
        EXPECT_EQ(pager.GetPageCount(), step.count);
        EXPECT_EQ(probe.Disabled(), step.disabled);
        EXPECT_EQ(probe.Display(), std::to_string(step.page) + " of " + std::to_string(step.count));
        EXPECT_EQ(probe.signals, step.signals);
    }
}

TEST(Pager, MarkupCarriesTheStyleSheetAndTheButtons) {
    CPager pager;
    pager.SetStyleSheet("#pager { color: red; }");
    EXPECT_EQ(pager.BuildHtml(),
              "<html><head><style type='text/css'>#pager { color: red; }</style></head><body>"
              "<div id='pager'><div id='first' style='behavior: command;'></div>"
              "<div id='previous' style='behavior: command;'></div>"
              "<div id='display'><span id='page'>0</span> of <span id='pagecount'>0</span></div>"
              "<div id='next' style='behavior: command;'></div>"
              "<div id='last' style='behavior: command;'></div></div></body></html>");
}

// The skin browser's page with the pager hosted where the page asks for it.
class SkinBrowserPage : public htmlayout::CHTMLayoutCtrl {
public:
    CPager pager;

protected:
    LRESULT OnCreateControl(NMHL_CREATE_CONTROL* nm) override {
        LPCWSTR id = nullptr;
        HTMLayoutGetAttributeByName(nm->helement, "id", &id);
        if (!id || std::u16string(id) != u"skin_browser_pager") return 0;
        pager.SetStyleSheet(ReadText(kPagerFolder + "/pager.css"));
        pager.SetBaseUrl(kPagerFolder + "/base");
        if (pager.Create(0, RECT{0, 0, 10, 10}, this, 0x2FFF)) nm->outControlHwnd = pager.m_hWnd;
        return 0;
    }
};

TEST(Pager, ShippedStyleSheetInTheSkinBrowserPage) {
    Frame frame(640, 480, "Skins");
    SkinBrowserPage page;
    ASSERT_TRUE(page.Create(WS_VISIBLE, RECT{0, 0, 630, 450}, frame.wnd(), 1));
    ASSERT_TRUE(page.LoadHtmlFile(std::string(LINTARO_PAGE_FIXTURES) + "/skin_browser_window.html"));
    ASSERT_NE(page.pager.m_hWnd, nullptr);
    EXPECT_EQ(GetParent(page.pager.m_hWnd), page.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(page.pager.m_hWnd));
    page.pager.SetPageCount(12);
    page.pager.SetPage(1);

    PagerProbe probe(page.pager);
    // The pager fills its element: 28 pixels high, across the page's content width.
    RECT pagerBox{}, holder{};
    GetWindowRect(page.pager.m_hWnd, &pagerBox);
    HTMLayoutGetElementLocation(page.FindFirstElement("#skin_browser_pager"), &holder);
    EXPECT_EQ(pagerBox.bottom - pagerBox.top, holder.bottom - holder.top);
    EXPECT_EQ(pagerBox.right - pagerBox.left, holder.right - holder.left);
    EXPECT_EQ(holder.bottom - holder.top, 28);

    std::filesystem::create_directories(LINTARO_PAGER_PNG_DIR);
    const std::string png = std::string(LINTARO_PAGER_PNG_DIR) + "/skin-browser-pager.png";
    ASSERT_TRUE(platform::win32::WriteWindowPng(frame.hwnd(), png));
    const WindowPicture picture(png, frame.hwnd());
    // Each face is drawn from the base folder, dimmed while its button is disabled;
    // the button's border says the same.
    const COLORREF on = RGB(0x2E, 0x4A, 0x70), off = RGB(0xA8, 0xB0, 0xBC);
    const COLORREF border = RGB(0x9A, 0xAA, 0xC0), borderOff = RGB(0xC8, 0xD0, 0xDA);
    for (const char* id : {"first", "previous", "next", "last"}) {
        const bool disabled = std::string(id) == "first" || std::string(id) == "previous";
        const RECT box = probe.Box(id);
        EXPECT_EQ(box.right - box.left, 24) << id;
        EXPECT_EQ(box.bottom - box.top, 22) << id;
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        // Beside the face's centre, towards the arrow's broad end, clear of its smoothed edges.
        const int x = disabled ? cx : cx - 1;  // first and previous point left, next and last right
        EXPECT_EQ(picture.At(page.pager.m_hWnd, x, cy), disabled ? off : on) << id;
        EXPECT_EQ(picture.At(page.pager.m_hWnd, box.left, cy), disabled ? borderOff : border)
            << id;
    }
    // The numbers sit between the buttons, on one line with them.
    const RECT display = probe.Box("display"), previous = probe.Box("previous"), next = probe.Box("next");
    EXPECT_GT(display.left, previous.right);
    EXPECT_LT(display.right, next.left);
    EXPECT_EQ((display.top + display.bottom) / 2, (previous.top + previous.bottom) / 2);
    EXPECT_EQ(probe.Display(), "1 of 12");

    // A click in the hosted pager turns the page.
    probe.Click("next");
    EXPECT_EQ(probe.signals, std::vector<int>{2});
    EXPECT_EQ(probe.Disabled(), "");
}

}  // namespace

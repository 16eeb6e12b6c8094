// The element interface: selection, attributes and the styles that follow
// them, style attributes, content, handles.
#include <gtest/gtest.h>

#include "platform/htmlayout/tests/EngineTestSupport.h"

namespace {

using enginetest::Page;
using enginetest::Picture;
using htmlayout::Utf16ToUtf8;

// kGreen is what the CSS name green means, at half brightness, not RGB(0, 255, 0).
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255),
                   kGreen = RGB(0, 128, 0);

// Box a covers 0,0 to 50,20. Box b follows below it, moved right by its margin, and covers 10,20
// to 40,30. The white points lie to the right of a and in b's margin, so a box that is too wide or
// misplaced fails too.
TEST(HtmlDom, DrawsBoxesWhereTheStylesPutThem) {
    Page page(200, 100);
    ASSERT_TRUE(page.Load("<html><body style='margin:0'><div id='a' style='width:50px;height:20px;background:red'></div>"
                          "<div id='b' style='width:30px;height:10px;background:blue;margin-left:10px'></div></body></html>"));
    Picture picture(page.view());
    EXPECT_EQ(picture.At(10, 10), kRed);
    EXPECT_EQ(picture.At(60, 10), kWhite);
    EXPECT_EQ(picture.At(15, 25), kBlue);
    EXPECT_EQ(picture.At(5, 25), kWhite);
    const RECT b = page.Box(page.Find("#b"));
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.right, 40);
    EXPECT_EQ(b.bottom, 30);
}

// Tabs and panels without the tabs behaviour, so a test must move the selected attribute itself.
// The tabs fill y 0 to 20, ten each, and the panel that is shown fills y 20 to 40.
const char* const kTabsPage = R"(<html><head><style>
  .panel { display: none; }
  .panel[selected] { display: block; }
  .tab { background: white; }
  .tab[selected] { background: red; }
</style></head><body style='margin:0'>
  <div id='tab_structure' class='tab' panel='structure' selected style='height:10px'></div>
  <div id='tab_appearance' class='tab' panel='appearance' style='height:10px'></div>
  <div class='panel' name='structure' selected style='height:20px;background:blue'></div>
  <div class='panel' name='appearance' style='height:20px;background:green'></div>
</body></html>)";

TEST(HtmlDom, AttributeRemovalIsSeenBySelectorsAndStyles) {
    Page page(100, 100);
    ASSERT_TRUE(page.Load(kTabsPage));
    HELEMENT tab = page.Find("[panel][selected]");
    ASSERT_TRUE(tab);
    EXPECT_EQ(page.Attr(tab, "id"), "tab_structure");
    EXPECT_EQ(page.Attr(tab, "selected"), "");  // present, empty

    // A null value removes the attribute; selectors see it at once.
    EXPECT_EQ(HTMLayoutSetAttributeByName(tab, "selected", nullptr), HLDOM_OK);
    EXPECT_EQ(page.Attr(tab, "selected"), "<none>");
    EXPECT_EQ(page.Find("[panel][selected]"), nullptr);

    // An empty value sets it; the styles follow after the update.
    HELEMENT other = page.Find("#tab_appearance");
    HTMLayoutSetAttributeByName(other, "selected", u"");
    HTMLayoutSetAttributeByName(page.Find("[name='structure']"), "SELECTED", nullptr);  // names ignore case
    HTMLayoutSetAttributeByName(page.Find("[name='appearance']"), "selected", u"");
    // The styles are brought up to date here, before the picture is taken; the selectors needed no
    // such call.
    HTMLayoutUpdateElement(page.Root(), TRUE);
    EXPECT_EQ(page.Find("[panel][selected]"), other);
    EXPECT_EQ(page.Attr(page.Find("[name][selected]"), "name"), "appearance");
    Picture picture(page.view());
    EXPECT_EQ(picture.At(5, 5), kWhite);   // first tab no longer selected
    EXPECT_EQ(picture.At(5, 15), kRed);    // second tab selected
    EXPECT_EQ(picture.At(5, 25), kGreen);  // its panel shown in place of the first
    // With both panels shown the page would be coloured down to y 60, so white at 45 means that
    // just one of them takes up room.
    EXPECT_EQ(picture.At(5, 45), kWhite);
}

TEST(HtmlDom, SelectionIsInDocumentOrderAndStopsWhenAsked) {
    Page page;
    ASSERT_TRUE(page.Load("<body><div id=a><p id=b></p><p id=c><span id=d></span></p></div><p id=e></p></body>"));
    std::vector<std::string> ids;
    // The matches come in page order and not grouped by the parts of the selector, which would
    // give b, c, e, d.
    for (HELEMENT he : page.All("p, span")) ids.push_back(page.Attr(he, "id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "d", "e"}));
    // Under an element: its descendants only.
    std::vector<std::string> under;
    // The paragraph e matches the selector too but lies outside #a, so it must not appear.
    HTMLayoutSelectElements(
        page.Find("#a"), "p",
        [](HELEMENT he, LPVOID p) {
            LPCWSTR id = nullptr;
            HTMLayoutGetAttributeByName(he, "id", &id);
            static_cast<std::vector<std::string>*>(p)->push_back(Utf16ToUtf8(id));
            return FALSE;
        },
        &under);
    EXPECT_EQ(under, (std::vector<std::string>{"b", "c"}));
    // An unclosed bracket is a selector error, reported by the return value and not as an empty
    // result.
    EXPECT_EQ(HTMLayoutSelectElements(page.Root(), "p[", [](HELEMENT, LPVOID) { return FALSE; }, nullptr),
              HLDOM_INVALID_PARAMETER);

    // The visit by attribute value stops at the first match when told to.
    HELEMENT found = nullptr;
    int calls = 0;
    // A captureless function gets a single pointer, so both results travel in one struct.
    struct Visit {
        HELEMENT* found;
        int* calls;
    } visit{&found, &calls};
    HTMLayoutVisitElements(
        page.Root(), nullptr, "id", u"c",
        [](HELEMENT he, LPVOID p) {
            auto* v = static_cast<Visit*>(p);
            ++*v->calls;
            *v->found = he;
            return TRUE;
        },
        &visit, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(page.Attr(found, "id"), "c");
}

TEST(HtmlDom, StyleAttributeShowsAndHidesAnElement) {
    Page page(100, 60);
    ASSERT_TRUE(page.Load("<body style='margin:0'><div id='wait' style='display: none'>"
                          "<div id='info' style='height:30px;background:blue'></div></div></body>"));
    HELEMENT wait = page.Find("#wait");
    // While display is none the element has no box, and its right edge reads 0. The cast works
    // because an HELEMENT is the node's own address.
    EXPECT_TRUE(page.view().Page()->BorderBox(static_cast<htmlayout::Node*>(wait)).right == 0);
    HTMLayoutSetStyleAttribute(wait, "display", u"block");
    // The new style shows in a picture taken after this update; the 30 px of info then cover the
    // point 50,15.
    HTMLayoutUpdateElement(wait, FALSE);
    {
        Picture picture(page.view());
        EXPECT_EQ(picture.At(50, 15), kBlue);
    }
    LPCSTR display = nullptr;
    HTMLayoutGetStyleAttribute(wait, "display", &display);
    EXPECT_STREQ(display, "block");
    HTMLayoutSetStyleAttribute(wait, "display", u"none");
    HTMLayoutUpdateElement(wait, FALSE);
    Picture picture(page.view());
    EXPECT_EQ(picture.At(50, 15), kWhite);
}

TEST(HtmlDom, ContentIsReplacedByMarkupAndByText) {
    Page page;
    ASSERT_TRUE(page.Load("<body><div id='buttons'><span>old</span></div><div id='content'>x</div></body>"));
    HELEMENT buttons = page.Find("#buttons");
    const std::string html = "<div id=\"button_yes\"></div><div id=\"button_later\"></div>";
    // The length is passed along, so the markup needs no terminator. A last argument of 0 replaces
    // the old content; 1, tried at the end of the test, is refused.
    EXPECT_EQ(HTMLayoutSetElementHtml(buttons, reinterpret_cast<LPCBYTE>(html.data()), html.size(), 0), HLDOM_OK);
    UINT count = 0;
    HTMLayoutGetChildrenCount(buttons, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(page.All("#buttons > div").size(), 2u);
    EXPECT_EQ(page.Find("span"), nullptr);

    HELEMENT content = page.Find("#content");
    const std::string bold = "Found <b>3</b> new";
    HTMLayoutSetElementHtml(content, reinterpret_cast<LPCBYTE>(bold.data()), bold.size(), 0);
    std::u16string text;
    HTMLayoutGetElementInnerText16(content, &text);
    EXPECT_EQ(text, u"Found 3 new");
    // Text goes in as text, not markup; an empty text clears.
    HTMLayoutSetElementInnerText16(content, u"<b>", 3);
    HTMLayoutGetElementInnerText16(content, &text);
    EXPECT_EQ(text, u"<b>");
    EXPECT_EQ(page.Find("#content b"), nullptr);
    HTMLayoutSetElementInnerText16(content, u"", 0);
    HTMLayoutGetElementInnerText16(content, &text);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(HTMLayoutSetElementHtml(content, reinterpret_cast<LPCBYTE>("x"), 1, 1), HLDOM_INVALID_PARAMETER);
}

// Follows two handles through the loss of their elements. inner is held twice and let go once
// after its element is replaced, so one hold remains when the page itself goes; root is held once
// and loses its page by the second load.
TEST(HtmlDom, HeldHandlesOutliveTheirElementsAndPages) {
    Page page;
    ASSERT_TRUE(page.Load("<body><div id='outer'><div id='inner' class='x'></div></div></body>"));
    HELEMENT inner = page.Find("#inner");
    HTMLayout_UseElement(inner);
    HTMLayout_UseElement(inner);
    // Replaced away: the handle still reads its attributes, but the page is no longer its own.
    HTMLayoutSetElementHtml(page.Find("#outer"), reinterpret_cast<LPCBYTE>("<p></p>"), 7, 0);
    EXPECT_EQ(page.Find("#inner"), nullptr);
    EXPECT_EQ(page.Attr(inner, "class"), "x");
    // Starts as a non-null value, so that the check below proves the call wrote the null.
    HELEMENT parent = reinterpret_cast<HELEMENT>(1);
    EXPECT_EQ(HTMLayoutGetParentElement(inner, &parent), HLDOM_OK);
    EXPECT_EQ(parent, nullptr);
    HTMLayout_UnuseElement(inner);

    // The page goes away under a held handle: calls answer "passive", release is safe.
    HELEMENT root = page.Root();
    HTMLayout_UseElement(root);
    // Loading again replaces the old page. Both handles then answer HLDOM_PASSIVE_HANDLE: root,
    // which was on the page, and inner, which had already been cut out of it. The last holds can
    // still be released with HLDOM_OK.
    ASSERT_TRUE(page.Load("<body>new</body>"));
    LPCWSTR value = nullptr;
    EXPECT_EQ(HTMLayoutGetAttributeByName(root, "id", &value), HLDOM_PASSIVE_HANDLE);
    EXPECT_EQ(HTMLayoutGetAttributeByName(inner, "id", &value), HLDOM_PASSIVE_HANDLE);
    EXPECT_EQ(HTMLayout_UnuseElement(root), HLDOM_OK);
    EXPECT_EQ(HTMLayout_UnuseElement(inner), HLDOM_OK);
    EXPECT_EQ(HTMLayout_UseElement(nullptr), HLDOM_INVALID_HANDLE);
}

TEST(HtmlDom, ControlValuesOfTextInputsAndProgressBars) {
    Page page;
    ASSERT_TRUE(page.Load("<body><input id='search_query' type='text' value='example: blue'/>"
                          "<input id='progress' type='progress' value='3' maxvalue='8'/><div id='d'>hi</div></body>"));
    HELEMENT box = page.Find("#search_query");
    VALUE value;
    HTMLayoutControlGetValue(box, &value);
    EXPECT_EQ(value.ToText(), u"example: blue");
    // Setting the control's value changes what the box shows and leaves the attribute as it was.
    // It doesn't work the same way in the other direction: setting the attribute changes the shown
    // value as well.
    VALUE empty(std::u16string(u""));
    HTMLayoutControlSetValue(box, &empty);
    HTMLayoutControlGetValue(box, &value);
    EXPECT_EQ(value.ToText(), u"");
    EXPECT_EQ(page.Attr(box, "value"), "example: blue");  // the attribute stays
    // Setting the attribute sets the shown value.
    HTMLayoutSetAttributeByName(box, "value", u"red");
    HTMLayoutControlGetValue(box, &value);
    EXPECT_EQ(value.ToText(), u"red");
    // Other elements answer too: the progress bar with its value as text, and a plain div with the
    // text inside it.
    HTMLayoutControlGetValue(page.Find("#progress"), &value);
    EXPECT_EQ(value.ToText(), u"3");
    HTMLayoutControlGetValue(page.Find("#d"), &value);
    EXPECT_EQ(value.ToText(), u"hi");
}

// The expected numbers are the shortest that read back as the same double: 3.0 drops its point,
// and 0.1 must not turn into 0.10000000000000001. A list joins the texts of its items with commas,
// and an unset VALUE gives an empty text.
TEST(HtmlDom, ValueTextForms) {
    EXPECT_EQ(VALUE(true).ToText(), u"true");
    EXPECT_EQ(VALUE(-42).ToText(), u"-42");
    EXPECT_EQ(VALUE(3.0).ToText(), u"3");
    EXPECT_EQ(VALUE(0.1).ToText(), u"0.1");
    EXPECT_EQ(VALUE(1.0 / 3).ToText(), u"0.3333333333333333");
    EXPECT_EQ(VALUE(std::vector<VALUE>{VALUE(1), VALUE(std::u16string(u"a"))}).ToText(), u"1,a");
    EXPECT_EQ(VALUE().ToText(), u"");
}

}  // namespace

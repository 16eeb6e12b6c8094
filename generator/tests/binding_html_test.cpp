// The HTML of a rendered bar: the image map and the image table cells.
#include <gtest/gtest.h>

#include "generator/tests/binding_support.h"

using namespace bindingtest;

namespace {

// Checks the HTML that the binding writes for a rendered bar, without running a plug-in.
// ThreeItems supplies a plain link, an entry with a submenu and a link with a quote and a target;
// the tests add handlers to a copy and pass it to WriteImageMap or WriteImageTable. The results
// are compared as whole strings, so attribute order and spacing count too.
ImagePlugIn::ItemList ThreeItems() {
    ImagePlugIn::ItemList items{Item("Home", "m1tlm0", "index.htm"), Item("Products", "m1tlm1", "javascript:void(0);"),
                                Item("About", "m1tlm2", "a\"b.htm")};
    items[1].hasSubMenu = 1;
    items[1].mouseOut = "coM(m1,'m1mn1')";
    items[2].target = "main";
    return items;
}

// The marker $c in the over and click handlers is replaced by the four numbers of the item's own
// rectangle. With 40, 0, 79 and 24 for the second item, its handler ends in 0,40,0,79,24.
TEST(BindingHtml, ImageMapPutsCoordinatesIntoOverAndClickHandlers) {
    ImagePlugIn::ItemList items = ThreeItems();
    items[1].mouseOver = "exM(m1,'m1mn1','coords',0,$c)";
    items[2].click = "exM(m1,'none','',event);f($c)";
    items[2].mouseOut = "g($c)";  // left alone
    // Four numbers for each item, in item order, which makes the 12 passed below.
    const int32_t rectangles[] = {0, 0, 39, 24, 40, 0, 79, 24, 80, 1, 119, 25};
    // The existing text must survive, as the map is appended to it.
    CString html = "<!-- before -->\n";
    EXPECT_EQ(ImagePlugIn::WriteImageMap("m1map", items, 12, rectangles, html), 1);
    EXPECT_EQ(html,
              "<!-- before -->\n"
              "<map name=\"m1map\">\n"
              "<area shape=\"rect\" coords=\"0,0,39,24\" href=\"index.htm\"    alt=\"\"/>\n"
              "<area shape=\"rect\" coords=\"40,0,79,24\" href=\"javascript:void(0);\"  "
              "onmouseover=\"exM(m1,'m1mn1','coords',0,40,0,79,24)\" onmouseout=\"coM(m1,'m1mn1')\" alt=\"\"/>\n"
              "<area shape=\"rect\" coords=\"80,1,119,25\" href=\"a&quot;b.htm\" "
              "onclick=\"exM(m1,'none','',event);f(80,1,119,25)\"  onmouseout=\"g($c)\" target=\"main\" alt=\"\"/>\n"
              "</map>\n");
}

TEST(BindingHtml, ImageMapNeedsOneRectanglePerItem) {
    const ImagePlugIn::ItemList items = ThreeItems();
    // Sixteen entries, so that the largest count tried below stays within the array.
    const int32_t rectangles[16] = {};
    const struct {
        const int32_t* rectangles;
        int count;
    } cases[] = {{nullptr, 12}, {rectangles, 0}, {rectangles, 11}, {rectangles, 8}, {rectangles, 16}};
    // Three items need exactly 12 numbers. A null array and counts that are too small or too large
    // write nothing, and the call still returns 1.
    for (const auto& c : cases) {
        CString html;
        EXPECT_EQ(ImagePlugIn::WriteImageMap("m1map", items, c.count, c.rectangles, html), 1);
        EXPECT_EQ(html, "") << c.count;
    }
}

TEST(BindingHtml, ImageTableCellsPerLayoutModeAndOrientation) {
    const struct {
        int layoutMode;
        int horizontal;
        const char* html;
    } cases[] = {
        {1, 1,
         "<td><img src=\"img/page_m1_b.png\" alt=\"\" /></td>\n"
         "<td><a id=\"m1tlm0a\" href=\"index.htm\" onmouseover=\"chgBg(m1,'m1tlm0',3)\" "
         "onmouseout=\"chgBg(m1,'m1tlm0',0,1)\"><img style=\"border-style:none\" id=\"m1tlm0\" "
         "src=\"img/page_m1_i0.png\" alt=\"\" /></a></td>\n"
         "<td><img src=\"img/page_m1_s.png\" alt=\"\" /></td>\n"
         "<td><a id=\"m1tlm1a\" href=\"javascript:void(0);\" onclick=\"exM(m1,'m1mn1','m1tlm1',event)\" "
         "onmouseover=\"chgBg(m1,'m1tlm1',3)\" onmouseout=\"coM(m1,'m1mn1');chgBg(m1,'m1tlm1',0)\">"
         "<img style=\"border-style:none\" id=\"m1tlm1\" src=\"img/page_m1_i1.png\" alt=\"\" /></a></td>\n"
         "<td><img src=\"img/page_m1_s.png\" alt=\"\" /></td>\n"
         "<td><a id=\"m1tlm2a\" href=\"a&quot;b.htm\" target=\"main\" onmouseover=\"chgBg(m1,'m1tlm2',3)\" "
         "onmouseout=\"chgBg(m1,'m1tlm2',0,1)\"><img style=\"border-style:none\" id=\"m1tlm2\" "
         "src=\"img/page_m1_i2.png\" alt=\"\" /></a></td>\n"
         "<td><img src=\"img/page_m1_e.png\" alt=\"\" /></td>\n"},
        {2, 0,
         "<tr><td><img id=\"lm1tlm0\" src=\"img/page_m1_b.png\" alt=\"\" /></td></tr>\n"
         "<tr><td><a id=\"m1tlm0a\" href=\"index.htm\" onmouseover=\"chgBg(m1,'m1tlm0',3)\" "
         "onmouseout=\"chgBg(m1,'m1tlm0',0,1)\"><img style=\"border-style:none\" id=\"m1tlm0\" "
         "src=\"img/page_m1_i0.png\" alt=\"\" /></a></td></tr>\n"
         "<tr><td><img id=\"lm1tlm1\" src=\"img/page_m1_s.png\" alt=\"\" /></td></tr>\n"
         "<tr><td><a id=\"m1tlm1a\" href=\"javascript:void(0);\" onclick=\"exM(m1,'m1mn1','m1tlm1',event)\" "
         "onmouseover=\"chgBg(m1,'m1tlm1',3)\" onmouseout=\"coM(m1,'m1mn1');chgBg(m1,'m1tlm1',0)\">"
         "<img style=\"border-style:none\" id=\"m1tlm1\" src=\"img/page_m1_i1.png\" alt=\"\" /></a></td></tr>\n"
         "<tr><td><img id=\"lm1tlm2\" src=\"img/page_m1_s.png\" alt=\"\" /></td></tr>\n"
         "<tr><td><a id=\"m1tlm2a\" href=\"a&quot;b.htm\" target=\"main\" onmouseover=\"chgBg(m1,'m1tlm2',3)\" "
         "onmouseout=\"chgBg(m1,'m1tlm2',0,1)\"><img style=\"border-style:none\" id=\"m1tlm2\" "
         "src=\"img/page_m1_i2.png\" alt=\"\" /></a></td></tr>\n"
         "<tr><td><img id=\"lm1tlm3\" src=\"img/page_m1_e.png\" alt=\"\" /></td></tr>\n"},
    };
    for (const auto& c : cases) {
        ImagePlugIn::Options o;
        o.layoutMode = c.layoutMode;
        o.horizontal = c.horizontal;
        o.imageHtmlFolder = "img";
        o.baseName = "page_m1";
        o.menuName = "m1";
        ImagePlugIn::ItemList items = ThreeItems();
        // Set here and not in ThreeItems, because the image map test expects this item to have no
        // onclick.
        items[1].click = "exM(m1,'m1mn1','m1tlm1',event)";
        CString html;
        EXPECT_EQ(ImagePlugIn::WriteImageTable(o, items, html), 1);
        EXPECT_EQ(html, c.html) << "layout mode " << c.layoutMode;
    }
}

}  // namespace

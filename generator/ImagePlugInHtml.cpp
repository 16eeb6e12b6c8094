// The HTML that shows a rendered image bar: an image map over the one image
// (layout mode 0) or table cells of per-item images (layout modes 1 and 2).
// Links, frames and the image folder come from the author and are escaped for
// the attribute.
#include "generator/ImagePlugIn.h"
#include "generator/base/Utils.h"

namespace ImagePlugIn {
namespace {

// An empty value gives an empty string, so the attribute is dropped altogether. The format must
// hold one %s. The value goes in as it stands, so links and frame names pass through Escaped
// first.
CString Attribute(const char* format, const CString& value) {
    CString text;
    if (!value.IsEmpty()) text.Format(format, value.GetString());
    return text;
}

// Takes a copy because EscapeAttribute changes its argument in place; the item's own text stays as
// it was.
CString Escaped(CString text) {
    EscapeAttribute(text);
    return text;
}

}  // namespace

int WriteImageMap(const CString& mapName, const ItemList& items, int count, const int32_t* rectangles,
                  CString& html) {
    // Each item owns four integers, so three items need a count of 12. This match keeps rectangles
    // + 4 * i inside the array in the loop below.
    if (!rectangles || count < 1 || count % 4 != 0 || count != static_cast<int>(items.size()) * 4) return 1;
    html.AppendFormat("<map name=\"%s\">\n", mapName.GetString());
    for (size_t i = 0; i < items.size(); ++i) {
        const QB_MENU_ITEM_DATA& item = items[i];
        const int32_t* r = rectangles + 4 * i;
        CString coords;
        coords.Format("%d,%d,%d,%d", r[0], r[1], r[2], r[3]);
        CString mouseOver = item.mouseOver;
        CString click = item.click;
        // The handlers carry $c where the rectangle belongs: for 0,0,80,20 the ending
        // 'coords',0,$c) becomes 'coords',0,0,0,80,20). Copies are changed because items is const.
        mouseOver.Replace("$c", coords);
        click.Replace("$c", coords);
        html.AppendFormat("<area shape=\"rect\" coords=\"%d,%d,%d,%d\" href=\"%s\" %s %s %s%s alt=\"\"/>\n", r[0],
                          r[1], r[2], r[3], Escaped(item.link).GetString(),
                          Attribute("onclick=\"%s\"", click).GetString(),
                          Attribute("onmouseover=\"%s\"", mouseOver).GetString(),
                          Attribute("onmouseout=\"%s\"", item.mouseOut).GetString(),
                          Attribute(" target=\"%s\"", Escaped(item.target)).GetString());
    }
    html += "</map>\n";
    return 1;
}

int WriteImageTable(const Options& options, const ItemList& items, CString& html) {
    // A vertical bar gives each cell a row of its own; a horizontal one writes bare cells, so the
    // row has to come from the HTML around them.
    const bool vertical = options.horizontal == 0;
    const CString open = vertical ? "<tr><td>" : "<td>";
    const CString close = vertical ? "</td></tr>\n" : "</td>\n";
    const CString folder = Escaped(options.imageHtmlFolder);
    const CString base = Escaped(options.baseName);
    const CString& menu = options.menuName;

    // In layout mode 2 each bar image carries "l" + the id of the item after it.
    auto idAttribute = [&](const CString& id) {
        CString text;
        if (options.layoutMode == 2) text.Format("id=\"l%s\" ", id.GetString());
        return text;
    };
    // Must build ids the way BuildImageItemData does. For k equal to the item count it names one
    // past the last item, which the end image uses in layout mode 2.
    auto nextId = [&](size_t k) {
        CString id;
        id.Format("%stlm%d", menu.GetString(), static_cast<int>(k));
        return id;
    };

    CString cell;
    // An empty list has no items[0] to read, so the begin image then takes the id for position 0.
    cell.Format("<img %ssrc=\"%s/%s_b.png\" alt=\"\" />",
                idAttribute(items.empty() ? nextId(0) : items[0].itemId).GetString(), folder.GetString(),
                base.GetString());
    html += open + cell + close;

    for (size_t k = 0; k < items.size(); ++k) {
        const QB_MENU_ITEM_DATA& item = items[k];
        const CString& id = item.itemId;
        CString over = item.mouseOver;
        // The image call follows the menu handler, with a semicolon only when there is one:
        // exM(...);chgBg(m1,'m1tlm0',3).
        if (!over.IsEmpty()) over += ";";
        over += "chgBg(" + menu + ",'" + id + "',3)";
        CString out = item.mouseOut;
        if (!out.IsEmpty()) out += ";";
        out += "chgBg(" + menu + ",'" + id + "',0";
        if (!item.hasSubMenu) out += ",1";
        out += ")";
        CString image;
        image.Format("%s/%s_i%d.png", folder.GetString(), base.GetString(), static_cast<int>(k));

        cell.Format("<a id=\"%sa\" href=\"%s\"%s%s%s%s><img style=\"border-style:none\" id=\"%s\" src=\"%s\" "
                    "alt=\"\" /></a>",
                    id.GetString(), Escaped(item.link).GetString(),
                    Attribute(" target=\"%s\"", Escaped(item.target)).GetString(),
                    Attribute(" onclick=\"%s\"", item.click).GetString(),
                    Attribute(" onmouseover=\"%s\"", over).GetString(),
                    Attribute(" onmouseout=\"%s\"", out).GetString(), id.GetString(), image.GetString());
        html += open + cell + close;

        // Two items give the images _b, _i0, _s, _i1, _e: a separator follows each item but the
        // last, which gets the end image.
        const bool last = k + 1 == items.size();
        cell.Format("<img %ssrc=\"%s/%s_%s.png\" alt=\"\" />", idAttribute(nextId(k + 1)).GetString(),
                    folder.GetString(), base.GetString(), last ? "e" : "s");
        html += open + cell + close;
    }
    return 1;
}

}  // namespace ImagePlugIn

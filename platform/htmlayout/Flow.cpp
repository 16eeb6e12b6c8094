/*
 * Both functions turn item sizes and margins into positions in a single pass, writing x and y into
 * the caller's items and returning the height including the outer top and bottom margins. Neither
 * stretches or reorders anything, and an empty list gives 0.
 */
#include "platform/htmlayout/Flow.h"

#include <algorithm>

namespace htmlayout {

int HorizontalFlow(std::vector<FlowItem>& items, int width) {
    int rowTop = 0;          // border-box top of the current row
    int prevRowBottom = 0;   // border-box bottom of the previous row
    int prevRowMargin = 0;   // largest bottom margin of the previous row
    bool firstRow = true;
    size_t i = 0;
    while (i < items.size()) {
        // Gather one row: the first item always fits.
        size_t end = i;
        int x = 0, prevRight = 0;
        std::vector<int> lefts;
        while (end < items.size()) {
            const FlowItem& item = items[end];
            // Between neighbours the larger margin counts once; the first item of a row keeps its
            // whole left margin. With width 110 and items 40 wide with margins of 10, the borders
            // start at 10 and 60; a third would need 100+10+40+10 = 160, so it wraps.
            const int gap = end == i ? item.marginLeft : std::max(prevRight, item.marginLeft);
            if (end > i && x + gap + item.width + item.marginRight > width) break;
            lefts.push_back(x + gap);
            x += gap + item.width;
            prevRight = item.marginRight;
            end++;
        }
        int topMargin = 0, height = 0, bottomMargin = 0;
        for (size_t k = i; k < end; k++) {
            topMargin = std::max(topMargin, items[k].marginTop);
            height = std::max(height, items[k].height);
            bottomMargin = std::max(bottomMargin, items[k].marginBottom);
        }
        // Rows collapse margins as neighbours do, using the largest margin in each row: a row
        // ending at 30 with margins of 10 puts the next at 40.
        rowTop = firstRow ? topMargin : prevRowBottom + std::max(prevRowMargin, topMargin);
        for (size_t k = i; k < end; k++) {
            items[k].x = lefts[k - i];
            items[k].y = rowTop;
        }
        prevRowBottom = rowTop + height;
        prevRowMargin = bottomMargin;
        firstRow = false;
        i = end;
    }
    return items.empty() ? 0 : prevRowBottom + prevRowMargin;
}

int VerticalFlow(std::vector<FlowItem>& items) {
    int y = 0, prevMargin = 0;
    for (size_t k = 0; k < items.size(); k++) {
        FlowItem& item = items[k];
        y += k == 0 ? item.marginTop : std::max(prevMargin, item.marginTop);
        item.x = item.marginLeft;
        item.y = y;
        y += item.height;
        prevMargin = item.marginBottom;
    }
    return items.empty() ? 0 : y + prevMargin;
}

}  // namespace htmlayout

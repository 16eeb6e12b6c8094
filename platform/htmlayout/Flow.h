#pragma once
// The engine's own flows, beside the CSS ones: "h-flow" (items side by side,
// wrapping into rows) and "vertical" (items stacked). Adjacent margins
// collapse in both, so items with margin m sit at a pitch of their border
// box plus m.
#include <vector>

namespace htmlayout {

struct FlowItem {
    int width = 0;  // border box
    int height = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    // Out: where the border box goes, relative to the container's content box.
    int x = 0, y = 0;
};

// Places the items into rows no wider than `width` (an item that does not
// fit even alone gets a row of its own). Answers the content height.
int HorizontalFlow(std::vector<FlowItem>& items, int width);
int VerticalFlow(std::vector<FlowItem>& items);

}  // namespace htmlayout

#pragma once
// The placeholder the host shows for a menu list in the marker element.
#include "platform/golive/HostTable.h"

namespace Velmora {
namespace Menu {

// Fills the record's rectangle with light grey, draws a raised edge around it
// and the icon ICON_LINTARO centred in it. A missing icon leaves it out.
void DrawPlaceholder(const GoLiveDrawRecord& record);

}  // namespace Menu
}  // namespace Velmora

#pragma once
// The sample grid the pictures and the input tables use.
#include <string>

#include "propertygrid/tests/GridFixture.h"

namespace gridtest {

struct SampleValues {
    CString caption = "Home";
    int width = 120;
    COLORREF colour = RGB(51, 102, 204);
    CString link = "http://www.example.com/a/very/long/path/to/the/page/index.html";
    CString disabled = "grey";
    int size = 12;
    int delay = 500;
};

// Appearance (Caption, Width, Colour, Link, Disabled, Font (Size)), Behaviour (Delay).
inline void FillSample(GWCPropertiesCtrl& ctrl, SampleValues& v) {
    GWCDeepIterator appearance = ctrl.AddCategory(1, "Appearance");
    ctrl.AddProperty(&appearance, 10, "Caption", GWCType_CString, &v.caption, "The text of the item.");
    ctrl.AddProperty(&appearance, 11, "Width", GWCType_Int, &v.width, "Width of the pop-up in pixels.");
    ctrl.AddProperty(&appearance, 12, "Colour", GWCType_Color, &v.colour, "Background colour.");
    ctrl.AddProperty(&appearance, 13, "Link", GWCType_CString, &v.link, "Where the item leads.");
    GWCDeepIterator disabled =
        ctrl.AddProperty(&appearance, 14, "Disabled", GWCType_CString, &v.disabled, "Not used by this skin.");
    ctrl.GetListWnd()->SetItemEnabled(disabled, false);
    GWCDeepIterator font = ctrl.AddSubCategory(&appearance, 15, "Font", -1);
    ctrl.AddProperty(&font, 16, "Size", GWCType_Int, &v.size, "Text size in points.");
    GWCDeepIterator behaviour = ctrl.AddCategory(2, "Behaviour");
    ctrl.AddProperty(&behaviour, 20, "Delay", GWCType_Int, &v.delay, "Milliseconds before a pop-up closes.");
}

}  // namespace gridtest

#pragma once
// A grid with a row for each of the nineteen feels, the values it edits and
// an owner that answers the button, list and show hooks. The headless
// pictures and the program on the display both show it.
#include <cstring>
#include <functional>
#include <string>

#include "platform/mfc/CGdiObject.h"
#include "platform/win32/controls/Locale.h"
#include "propertygrid/Factories.h"
#include "propertygrid/Feels.h"
#include "propertygrid/InPlaceSlider.h"
#include "propertygrid/ListBox.h"
#include "propertygrid/PropertiesCtrl.h"

namespace griddemo {

struct DemoValues {
    CString align = "Center";
    CString target = "_blank";
    CString icon = "Arrow";
    CString caption = "Products";
    int width = 180;
    CString password = "secret";
    CString link = "products.html";
    COLORREF colour = RGB(0x33, 0x66, 0xCC);
    CString effect = "Fade";
    CString sound = "click.wav";
    CFont font;
    GWCDateTime date;
    GWCDateTime time;
    DWORD shortcut = 'P' | (HOTKEYF_CONTROL << 16);
    bool bold = true;
    bool underline = false, italic = true, shadow = false;
    CString styles;
    int side = 1;
    int level = 40;
    int opacity = 75;
    CString notes = "Shown on every page.\r\nKeep it short.";
};

// The owner: the "..." of "Link" picks the next page, "customlist" rows get
// the owner's list, sliders get the range 0 to 100; every change is told.
class DemoCtrl : public GWCPropertiesCtrl {
public:
    std::function<void(const std::string&)> say;
    GWCListBox iconList;

    bool OnPropertyButtonClicked(GWCDeepIterator row) override {
        if (row.GetItem()->GetName() == "Link") {
            row.GetItem()->GetValue()->SetValueText("contact.html");
            return true;
        }
        return false;
    }
    GWCListBox* RequestListBox(GWCDeepIterator row) override { return &iconList; }
    void OnInPlaceShow(CWnd* editor, GWCDeepIterator row) override {
        if (dynamic_cast<GWCInPlaceSlider*>(editor))
            editor->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    }
    void OnPropertyChanged(GWCDeepIterator row) override {
        if (say)
            say("changed " + row.GetItem()->GetName().str() + "=" + row.GetItem()->GetValue()->GetText().str());
    }
};

// The feels in registration order, each with the row that shows it.
inline const char* const kFeels[] = {
    "list",   "editlist",   "customlist", "edit",     "editspin",      "editpwd",     "button",
    "editbutton", "popup",  "editpopup",  "fontbutton", "datetime",    "hotkey",      "checkbox",
    "multicheckbox", "radiobutton", "slider", "slideredit", "multilineedit",
};

inline void FillDemo(GWCPropertiesCtrl& ctrl, DemoValues& v) {
    LOGFONTA face{};
    face.lfHeight = -13;
    std::strcpy(face.lfFaceName, "DejaVu Sans");
    if (!v.font.GetSafeHandle())
        v.font.CreateFontIndirect(&face);
    SYSTEMTIME day{};
    day.wYear = 2026;
    day.wMonth = 12;
    day.wDay = 17;
    day.wHour = 18;
    day.wMinute = 30;
    SystemTimeToVariantTime(&day, &v.date.date);
    v.time = v.date;

    auto row = [&](GWCDeepIterator& parent, int id, const char* name, int type, void* bound, const char* feel,
                   const char* description) {
        GWCDeepIterator it = ctrl.AddProperty(&parent, id, name, type, bound, description);
        it.GetItem()->SetFeel(ctrl.GetFeel(feel));
        return it;
    };
    auto options = [](GWCDeepIterator it, std::initializer_list<const char*> texts) {
        int data = 0;
        for (const char* text : texts)
            it.GetItem()->GetValue()->AddOption(text, data++);
    };

    GWCDeepIterator lists = ctrl.AddCategory(1, "Lists and text");
    options(row(lists, 10, "Align", GWCType_CString, &v.align, "list", "Where the text sits."),
            {"Left", "Center", "Right"});
    options(row(lists, 11, "Target", GWCType_CString, &v.target, "editlist", "The frame links open in."),
            {"_self", "_blank", "_parent", "_top"});
    options(row(lists, 12, "Icon", GWCType_CString, &v.icon, "customlist", "The picture before the text."),
            {"None", "Arrow", "Bullet", "Folder"});
    row(lists, 13, "Caption", GWCType_CString, &v.caption, "edit", "The text of the item.");
    row(lists, 14, "Width", GWCType_Int, &v.width, "editspin", "Width of the pop-up in pixels.");
    row(lists, 15, "Password", GWCType_CString, &v.password, "editpwd", "Typed hidden.");
    GWCDeepIterator notes = row(lists, 16, "Notes", GWCType_CString, &v.notes, "multilineedit", "Several lines.");
    notes.GetItem()->SetRowCount(3);

    GWCDeepIterator buttons = ctrl.AddCategory(2, "Buttons and pickers");
    row(buttons, 20, "Link", GWCType_CString, &v.link, "button", "Where the item leads.");
    row(buttons, 21, "Colour", GWCType_Color, &v.colour, "editbutton", "Background colour.");
    options(row(buttons, 22, "Effect", GWCType_CString, &v.effect, "popup", "How pop-ups appear."),
            {"None", "Fade", "Slide"});
    row(buttons, 23, "Sound", GWCType_CString, &v.sound, "editpopup", "Played on a click.");
    row(buttons, 24, "Font", GWCType_Font, &v.font, "fontbutton", "The item's font.");
    row(buttons, 25, "Date", GWCType_Date, &v.date, "datetime", "Shown from this day.");
    row(buttons, 26, "Time", GWCType_Time, &v.time, "datetime", "Shown from this time.");
    row(buttons, 27, "Shortcut", GWCType_HotKey, &v.shortcut, "hotkey", "Opens the item.");

    GWCDeepIterator choices = ctrl.AddCategory(3, "Choices and ranges");
    GWCDeepIterator bold = row(choices, 30, "Bold", GWCType_Bool, &v.bold, "checkbox", "Bold text.");
    bold.GetItem()->GetValue()->GetCaption() = "Bold text";
    GWCDeepIterator styles = row(choices, 31, "Styles", GWCType_CString, &v.styles, "multicheckbox", "Text styles.");
    styles.GetItem()->GetValue()->AddOptions(GWCType_Bool, &v.underline, &v.italic, &v.shadow, nullptr);
    const char* captions[] = {"Underline", "Italic", "Shadow"};
    for (int i = 0; i < 3; ++i)
        styles.GetItem()->GetValue()->GetOption(i)->GetCaption() = captions[i];
    styles.GetItem()->SetRowCount(3);
    GWCDeepIterator side = row(choices, 32, "Side", GWCType_Enum, &v.side, "radiobutton", "Where pop-ups open.");
    options(side, {"Left", "Below", "Right"});
    side.GetItem()->SetRowCount(3);
    row(choices, 33, "Level", GWCType_Int, &v.level, "slider", "Shadow depth, 0 to 100.");
    row(choices, 34, "Opacity", GWCType_Int, &v.opacity, "slideredit", "Opacity in per cent.");
}

}  // namespace griddemo

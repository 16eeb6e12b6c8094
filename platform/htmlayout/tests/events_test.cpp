// Events and behaviours: the sinking and bubbling phases, consumption, focus,
// the text input's editing, and the "command", "hyperlink" and "tabs"
// behaviours as the host window hears of them.
#include <gtest/gtest.h>

#include "platform/htmlayout/tests/EngineTestSupport.h"
#include "platform/htmlayout/Keys.h"

namespace {

using enginetest::Page;
using enginetest::Picture;
namespace keys = htmlayout::keys;

// Records every event it gets, and consumes what it is told to.
struct Recorder : htmlayout::event_handler {
    // Several recorders can share one log, which then shows the order in which their elements hear
    // of an event. The log belongs to the test and must outlive the recorder's last event.
    explicit Recorder(std::string name, std::vector<std::string>* log, UINT groups = HANDLE_ALL)
        : event_handler(groups), name(std::move(name)), log(log) {}
    // Logs presses and clicks and lets other mouse events pass, so moves and releases don't
    // clutter the expected lists. SINKING is a flag on top of the command, hence masked off before
    // comparing.
    BOOL handle_mouse(HELEMENT, MOUSE_PARAMS& p) override {
        if ((p.cmd & ~SINKING) != MOUSE_CLICK && (p.cmd & ~SINKING) != MOUSE_DOWN) return FALSE;
        return Log("mouse", p.cmd);
    }
    BOOL handle_key(HELEMENT, KEY_PARAMS& p) override { return Log("key", p.cmd); }
    BOOL handle_focus(HELEMENT, FOCUS_PARAMS& p) override { return Log("focus", p.cmd); }
    // Writes a line such as "outer mouse sink 255": name, group, phase, and the command without
    // its phase flag. The event counts as consumed when the whole line equals consume, so a test
    // can stop it at one element and in one phase.
    BOOL Log(const char* group, UINT cmd) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %s %s %u", name.c_str(), group, (cmd & SINKING) ? "sink" : "bubble",
                      cmd & ~SINKING);
        log->push_back(text);
        return consume == text;
    }
    std::string name;
    std::vector<std::string>* log;
    std::string consume;
};

const char* const kNested =
    "<body style='margin:0'><div id='outer' style='padding:10px'>"
    "<div id='inner' style='height:20px;background:blue'></div></div></body>";

TEST(HtmlEvents, SinkFromTheRootThenBubbleBack) {
    // The handlers outlive the page, which tells them of their detaching.
    std::vector<std::string> log;
    Recorder root("root", &log), outer("outer", &log), inner("inner", &log);
    Page page(100, 100);
    ASSERT_TRUE(page.Load(kNested));
    for (auto [he, r] : {std::pair{page.Root(), &root}, {page.Find("#outer"), &outer}, {page.Find("#inner"), &inner}})
        HTMLayoutAttachEventHandlerEx(he, htmlayout::event_handler::element_proc, r, HANDLE_MOUSE);
    page.Click(page.Find("#inner"));
    // A click sends a move, a press and a release. The recorder drops the move and the release,
    // which leaves the press, 4, and then the click, 255. Each of the two runs from root to inner
    // and back before the next one starts.
    const std::vector<std::string> expected = {
        "root mouse sink 4",    "outer mouse sink 4",   "inner mouse sink 4",   "inner mouse bubble 4",
        "outer mouse bubble 4", "root mouse bubble 4",  "root mouse sink 255",  "outer mouse sink 255",
        "inner mouse sink 255", "inner mouse bubble 255", "outer mouse bubble 255", "root mouse bubble 255"};
    EXPECT_EQ(log, expected);

    // A true answer ends the event where it is.
    log.clear();
    // The press still makes its full round of six lines. The click stops after root and outer, so
    // eight lines are logged and inner never hears of it.
    outer.consume = "outer mouse sink 255";
    page.Click(page.Find("#inner"));
    EXPECT_EQ(log.back(), "outer mouse sink 255");
    EXPECT_EQ(std::count(log.begin(), log.end(), "inner mouse sink 255"), 0);
}

TEST(HtmlEvents, KeysGoToTheFocusAndTheInputEditsAfterTheSinkingPhase) {
    // The handler outlives the page, which tells it of its detaching.
    std::vector<std::string> log;
    // As the search box's handler: Enter is taken in the sinking phase, nothing else.
    struct EnterOnly : Recorder {
        using Recorder::Recorder;
        // Logs first, then decides. While sinking it takes just the character event of Enter, so
        // the key down of Enter still goes through. Its TRUE while bubbling doesn't keep letters
        // out of the box, which has done its editing by then.
        BOOL handle_key(HELEMENT he, KEY_PARAMS& p) override {
            Recorder::handle_key(he, p);
            if (p.cmd & SINKING) return p.cmd == (KEY_CHAR | SINKING) && p.key_code == 13;
            return TRUE;  // the bubbling phase is answered as handled
        }
    } enter("box", &log, HANDLE_KEY | HANDLE_FOCUS);
    Page page(300, 100);
    ASSERT_TRUE(page.Load("<body><input id='search_query' type='text' value=''></body>"));
    HELEMENT box = page.Find("#search_query");
    HTMLayoutAttachEventHandlerEx(box, htmlayout::event_handler::element_proc, &enter, HANDLE_KEY | HANDLE_FOCUS);

    // Setting the state moves the focus: the handler hears of it with 1 in both phases, and with 0
    // when the focus goes to the root at the end.
    HTMLayoutSetElementState(box, STATE_FOCUS, 0, TRUE);
    EXPECT_EQ(log, (std::vector<std::string>{"box focus sink 1", "box focus bubble 1"}));
    UINT state = 0;
    HTMLayoutGetElementState(box, &state);
    EXPECT_TRUE(state & STATE_FOCUS);

    // Typing leaves the caret behind the b. Enter is taken by the handler, Left moves the caret
    // between the letters, and X goes in there: ab becomes aXb.
    page.Type("ab");
    page.view().Key(KEY_DOWN, 13, 0);
    page.view().Key(KEY_CHAR, 13, 0);  // consumed while sinking: the box never sees it
    page.Press(keys::kLeft);
    page.Type("X");
    VALUE value;
    HTMLayoutControlGetValue(box, &value);
    EXPECT_EQ(value.ToText(), u"aXb");
    page.Press(keys::kHome, SHIFT_KEY_PRESSED);  // select "aX"
    // Typing over the selection replaces it, which gives Zb. End then puts the caret behind the b,
    // and Backspace removes that letter.
    page.Type("Z");
    page.Press(keys::kEnd);
    page.Press(keys::kBack);
    HTMLayoutControlGetValue(box, &value);
    EXPECT_EQ(value.ToText(), u"Z");

    // Focus moves away: the box hears of it.
    log.clear();
    HTMLayoutSetElementState(page.Root(), STATE_FOCUS, 0, TRUE);
    EXPECT_EQ(log, (std::vector<std::string>{"box focus sink 0", "box focus bubble 0"}));
}

TEST(HtmlEvents, TheTextInputShowsItsTextCaretAndSelection) {
    Page page(200, 40);
    ASSERT_TRUE(page.Load("<body style='margin:4px'><input id='q' type='text' value='shiny' "
                          "style='width:150px;font-family:Tahoma;font-size:13px'></body>"));
    HELEMENT box = page.Find("#q");
    HTMLayoutSetElementState(box, STATE_FOCUS, 0, TRUE);
    page.Press(keys::kHome, SHIFT_KEY_PRESSED);
    Picture picture(page.view());
    picture.Save("text-input-selected");
    // The selection's tint lies behind the first letters; the rest of the box is white.
    const RECT r = page.Box(box);
    // The scan keeps 4 px off the edges to miss the border. White, grey and black have equal
    // channels, so blue above red by more than 40 means the tint. One such pixel is enough, as
    // letters cover part of the area.
    bool tinted = false;
    for (int x = r.left + 4; x < r.left + 20; x++)
        for (int y = r.top + 4; y < r.bottom - 4; y++) {
            const COLORREF c = picture.At(x, y);
            if (GetBValue(c) > GetRValue(c) + 40) tinted = true;
        }
    EXPECT_TRUE(tinted);
    // The text ends well before the right edge of the 150 px box, so white here shows that the
    // tint follows the text and doesn't fill the box.
    EXPECT_EQ(picture.At(r.right - 6, (r.top + r.bottom) / 2), RGB(255, 255, 255));
}

// One row of the table: load the markup, run act on the page, then compare the ids the host was
// told of, in order. An empty expected list means the host must hear of no command.
struct CommandCase {
    const char* name;
    const char* markup;
    std::function<void(Page&)> act;
    std::vector<std::string> expected;
};

// The page for the command cases. icon_favorite3 is a command inside a command and covers the top
// left 10 x 10 of image3. button_back is not disabled itself but stands in a disabled holder, and
// plain names a behaviour that is not registered.
const char* const kButtons =
    "<html><head><style>div.b { behavior: command; width: 40px; height: 20px; margin: 4px; background: #ccc; }"
    "</style></head><body>"
    "<div class='b' id='button_insert'></div>"
    "<div class='b' id='button_remove' disabled></div>"
    "<div id='holder' disabled><div class='b' id='button_back'></div></div>"
    "<div class='b' id='image3' style='height:60px'>"
    "<div id='icon_favorite3' style='behavior: command; width:10px; height:10px; background:red'></div></div>"
    "<div id='plain' style='behavior: nonesuch; width:40px; height:20px; background:#888'></div>"
    "</body></html>";

TEST(HtmlBehaviors, CommandTable) {
    const CommandCase cases[] = {
        {"click", kButtons, [](Page& p) { p.Click(p.Find("#button_insert")); }, {"button_insert"}},
        {"enter", kButtons,
         [](Page& p) {
             // Keys go to the focused element, so the focus has to be set before the key is
             // pressed.
             HTMLayoutSetElementState(p.Find("#button_insert"), STATE_FOCUS, 0, TRUE);
             p.Press(keys::kReturn);
         },
         {"button_insert"}},
        {"space", kButtons,
         [](Page& p) {
             HTMLayoutSetElementState(p.Find("#button_insert"), STATE_FOCUS, 0, TRUE);
             p.Press(keys::kSpace);
         },
         {"button_insert"}},
        {"other key", kButtons,
         [](Page& p) {
             HTMLayoutSetElementState(p.Find("#button_insert"), STATE_FOCUS, 0, TRUE);
             p.Press('A');
         },
         {}},
        {"disabled", kButtons, [](Page& p) { p.Click(p.Find("#button_remove")); }, {}},
        {"disabled enter", kButtons,
         [](Page& p) {
             HTMLayoutSetElementState(p.Find("#button_remove"), STATE_FOCUS, 0, TRUE);
             p.Press(keys::kReturn);
         },
         {}},
        {"inside a disabled element", kButtons, [](Page& p) { p.Click(p.Find("#button_back")); }, {}},
        {"enabled again", kButtons,
         [](Page& p) {
             HTMLayoutSetAttributeByName(p.Find("#button_remove"), "disabled", nullptr);
             HTMLayoutUpdateElement(p.Find("#button_remove"), FALSE);
             p.Click(p.Find("#button_remove"));
         },
         {"button_remove"}},
        {"inner command only", kButtons, [](Page& p) { p.Click(p.Find("#icon_favorite3")); }, {"icon_favorite3"}},
        {"outer command", kButtons,
         [](Page& p) {
             // The point 5 px in from the bottom right corner is well clear of the icon, so image3
             // itself must answer.
             const RECT r = p.Box(p.Find("#image3"));
             p.view().MouseMove(r.right - 5, r.bottom - 5, 0, 0);
             p.view().MouseDown(r.right - 5, r.bottom - 5, MAIN_MOUSE_BUTTON, 0);
             p.view().MouseUp(r.right - 5, r.bottom - 5, MAIN_MOUSE_BUTTON, 0);
         },
         {"image3"}},
        {"released elsewhere", kButtons,
         [](Page& p) {
             // Press and release fall on different elements, so no click comes of them, although
             // the press was on a command.
             const POINT a = p.Centre(p.Find("#button_insert")), b = p.Centre(p.Find("#plain"));
             p.view().MouseDown(a.x, a.y, MAIN_MOUSE_BUTTON, 0);
             p.view().MouseUp(b.x, b.y, MAIN_MOUSE_BUTTON, 0);
         },
         {}},
        {"unregistered behaviour", kButtons, [](Page& p) { p.Click(p.Find("#plain")); }, {}},
    };
    for (const auto& c : cases) {
        // A new page for each row, so that focus, removed attributes and recorded commands don't
        // carry over.
        Page page(300, 300);
        ASSERT_TRUE(page.Load(c.markup)) << c.name;
        c.act(page);
        EXPECT_EQ(page.host().CommandIds(), c.expected) << c.name;
    }
}

TEST(HtmlBehaviors, AnUnregisteredBehaviourAttachesNothingAndTheElementStillShows) {
    Page page(300, 300);
    ASSERT_TRUE(page.Load(kButtons));
    HELEMENT plain = page.Find("#plain");
    // The node lists the handlers attached to it. A behaviour name that finds no match leaves the
    // list empty, and the checks below show that layout and painting go on as usual.
    EXPECT_TRUE(static_cast<htmlayout::Node*>(plain)->handlers.empty());
    EXPECT_FALSE(static_cast<htmlayout::Node*>(page.Find("#button_insert"))->handlers.empty());
    const auto& codes = page.notifications().codes;
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HLN_ATTACH_BEHAVIOR), 6);  // five commands and "nonesuch"
    const RECT r = page.Box(plain);
    EXPECT_EQ(r.right - r.left, 40);
    Picture picture(page.view());
    EXPECT_EQ(picture.At((r.left + r.right) / 2, (r.top + r.bottom) / 2), RGB(0x88, 0x88, 0x88));
}

// A tab and its panel are tied by value: panel='structure' goes with name='structure'. Tabs show
// their state by colour, panels by display. menu_preview needs a child window and lies in the
// panel that is hidden at first.
const char* const kTabs = R"(<html><head><style>
  #tabs { behavior: tabs; }
  [panel] { display: inline-block; width: 60px; height: 16px; background: #ddd; }
  [panel][selected] { background: #48f; }
  [name] { display: none; height: 40px; }
  [name][selected] { display: block; }
</style></head><body style='margin:0'><div id='tabs'>
  <div><div id='tab_structure' panel='structure' selected></div><div id='tab_appearance' panel='appearance'></div>
  <div id='tab_help' panel='help' disabled></div></div>
  <div name='structure' selected style='background:red'></div>
  <div name='appearance' style='background:green'><div id='menu_preview' style='behavior: windowed; height:30px'></div></div>
  <div name='help'></div>
</div></body></html>)";

TEST(HtmlBehaviors, TabsMoveSelectedBeforeTheHostHears) {
    Page page(300, 200);
    const HWND preview = enginetest::FakeWindow();
    // Answers the request for the child window with the made-up handle. It must be in place before
    // the load, during which the page asks; returning 0 lets the default handling go on.
    page.notifications().handler = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == HLN_CREATE_CONTROL) reinterpret_cast<NMHL_CREATE_CONTROL*>(hdr)->outControlHwnd = preview;
        return 0;
    };
    ASSERT_TRUE(page.Load(kTabs));
    ASSERT_FALSE(page.host().placements.empty());
    EXPECT_FALSE(page.host().placements.back().visible);  // its panel is hidden

    // When the host hears of the click, the new panel and its window already show.
    page.host().order.clear();
    page.Click(page.Find("#tab_appearance"));
    ASSERT_EQ(page.host().CommandIds(), (std::vector<std::string>{"tab_appearance"}));
    ASSERT_GE(page.host().order.size(), 2u);
    // The host folds repeated placements into one "show", so the command comes second however
    // often the window is placed before it.
    EXPECT_EQ(page.host().order[0], "show");
    EXPECT_EQ(page.host().order[1], "command tab_appearance");
    EXPECT_EQ(page.Attr(page.Find("[panel][selected]"), "id"), "tab_appearance");
    EXPECT_EQ(page.Attr(page.Find("[name][selected]"), "name"), "appearance");
    EXPECT_EQ(page.All("[selected]").size(), 2u);

    // A disabled tab changes nothing.
    page.Click(page.Find("#tab_help"));
    EXPECT_EQ(page.host().CommandIds().size(), 1u);
    EXPECT_EQ(page.Attr(page.Find("[panel][selected]"), "id"), "tab_appearance");
    Picture picture(page.view());
    picture.Save("tabs-appearance");
    // The point lies below the 16 px tabs, where the green of the second panel has taken the place
    // of the first one's red.
    EXPECT_EQ(picture.At(5, 20), RGB(0, 128, 0));
}

TEST(HtmlBehaviors, HyperlinkEnterLeaveAndActivate) {
    Page page(300, 100);
    ASSERT_TRUE(page.Load("<body style='margin:0'><p style='margin:0'><a id='l' href='http://example.com/x'>link</a>"
                          "</p><div id='away' style='height:40px'></div></body>"));
    HELEMENT link = page.Find("#l");
    const POINT on = page.Centre(link), off = page.Centre(page.Find("#away"));
    page.view().MouseMove(on.x, on.y, 0, 0);
    EXPECT_EQ(page.host().cursor, "pointer");
    page.view().MouseMove(off.x, off.y, 0, 0);
    EXPECT_EQ(page.host().cursor, "auto");
    page.Click(link);
    HTMLayoutSetElementState(link, STATE_FOCUS, 0, TRUE);
    page.Press(keys::kReturn);
    // Link has no comparison of its own, so the records are copied into pairs. The five come from
    // moving on, moving off, then Click, which moves on again and clicks, and last Enter on the
    // focused link.
    std::vector<std::pair<DWORD, std::u16string>> seen;
    for (const auto& l : page.host().links) seen.push_back({l.action, l.href});
    const std::u16string href = u"http://example.com/x";
    EXPECT_EQ(seen, (std::vector<std::pair<DWORD, std::u16string>>{{HYPERLINK_ENTER, href},
                                                                     {HYPERLINK_LEAVE, href},
                                                                     {HYPERLINK_ENTER, href},
                                                                     {HYPERLINK_CLICK, href},
                                                                     {HYPERLINK_CLICK, href}}));
}

TEST(HtmlBehaviors, HoverAndActiveStatesStyleThePage) {
    Page page(100, 60);
    ASSERT_TRUE(page.Load("<html><head><style>#b { height: 20px; background: #ccc; }"
                          "#b:hover { background: #00f; } #b:active { background: #f00; }</style></head>"
                          "<body style='margin:0'><div id='b'></div><div style='height:30px'></div></body></html>"));
    const POINT p = page.Centre(page.Find("#b"));
    // Each call paints a new picture. The test calls no HTMLayoutUpdateElement, so the states set
    // by the mouse must restyle the page by themselves.
    auto colour = [&] {
        Picture picture(page.view());
        return picture.At(p.x, p.y);
    };
    EXPECT_EQ(colour(), RGB(0xcc, 0xcc, 0xcc));
    page.view().MouseMove(p.x, p.y, 0, 0);
    EXPECT_EQ(colour(), RGB(0, 0, 255));
    // Hover still holds during the press. Both rules weigh the same, so the later one, :active,
    // wins until the button is released.
    page.view().MouseDown(p.x, p.y, MAIN_MOUSE_BUTTON, 0);
    EXPECT_EQ(colour(), RGB(255, 0, 0));
    page.view().MouseUp(p.x, p.y, MAIN_MOUSE_BUTTON, 0);
    EXPECT_EQ(colour(), RGB(0, 0, 255));
    page.view().MouseLeave();
    EXPECT_EQ(colour(), RGB(0xcc, 0xcc, 0xcc));
}

}  // namespace

// The behaviours every page may ask for: "command", "hyperlink" and "tabs".
#include <cstring>
#include <mutex>
#include <string>

#include "platform/htmlayout/EventHandler.h"
#include "platform/htmlayout/Keys.h"
#include "platform/htmlayout/TextEdit.h"

namespace htmlayout {
namespace {

// Keeps the list of named behaviours and routes element events to their handlers. A behaviour
// links itself into the list when constructed; attach_to looks one up by name and fills the
// engine's record with the handler and element_proc, through which later events reach the
// handler's virtual methods. Command, Hyperlink and Tabs turn clicks and the Enter and Space keys
// into notifications to the host. They have no fields of their own: what they need is read from
// the element's attributes, and the current tab is stored there too.
behavior*& Registered() {
    static behavior* first = nullptr;
    return first;
}

// Created on first use, so a behaviour constructed during static initialisation in another source
// file finds it ready. As it is complete before that constructor ends, it also outlives a static
// behaviour, whose destructor locks it again.
std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

// Returns a copy, with missing and empty attributes both giving an empty string; HasAttribute
// tells them apart.
std::u16string Attribute(HELEMENT he, const char* name) {
    LPCWSTR value = nullptr;
    HTMLayoutGetAttributeByName(he, name, &value);
    return value ? std::u16string(value) : std::u16string();
}

bool HasAttribute(HELEMENT he, const char* name) {
    LPCWSTR value = nullptr;
    return HTMLayoutGetAttributeByName(he, name, &value) == HLDOM_OK && value;
}

// An element, or one of its ancestors, carries "disabled".
bool Disabled(HELEMENT he) {
    UINT state = 0;
    // If the state cannot be read, the element counts as enabled.
    return HTMLayoutGetElementState(he, &state) == HLDOM_OK && (state & STATE_DISABLED);
}

bool IsActivationKey(const KEY_PARAMS& params) {
    return params.key_code == keys::kReturn || params.key_code == keys::kSpace;
}

// Click, Enter or Space on the element itself (not in a child that handles it).
struct Command : behavior {
    Command() : behavior(HANDLE_MOUSE | HANDLE_KEY, "command") {}

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& params) override {
        // The exact comparison also leaves out the sinking phase, where the SINKING bit is added
        // to the command.
        if (params.cmd != MOUSE_CLICK) return FALSE;
        return Activate(he);
    }
    BOOL handle_key(HELEMENT he, KEY_PARAMS& params) override {
        if (params.cmd & SINKING || !IsActivationKey(params)) return FALSE;
        if (params.cmd == KEY_CHAR) return TRUE;  // the key's character goes nowhere else
        return params.cmd == KEY_DOWN ? Activate(he) : FALSE;
    }

    // Also called by Tabs::Select to report a chosen tab.
    static BOOL Activate(HELEMENT he) {
        if (Disabled(he)) return TRUE;  // inert, and no outer element acts for it
        const std::u16string id = Attribute(he, "id");
        NMHL_COMMAND_CLICK nm;
        // The record points into the local string, so the host must copy the id if it needs it
        // after the notification.
        nm.szElementID = id.c_str();
        nm.he = he;
        NotifyBehaviorHost(he, BEHAVIOR_COMMAND_CLICK, &nm.hdr);
        return TRUE;
    }
};

struct Hyperlink : behavior {
    Hyperlink() : behavior(HANDLE_MOUSE | HANDLE_KEY, "hyperlink") {}

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& params) override {
        if (params.cmd & SINKING) return FALSE;
        // Enter and leave are reported for the link itself, not for moves into or out of its
        // children, and return FALSE so that others can handle them as well.
        if (params.cmd == MOUSE_ENTER && params.target == he) return Notify(he, HYPERLINK_ENTER), FALSE;
        if (params.cmd == MOUSE_LEAVE && params.target == he) return Notify(he, HYPERLINK_LEAVE), FALSE;
        if (params.cmd == MOUSE_CLICK) return Disabled(he) ? TRUE : (Notify(he, HYPERLINK_CLICK), TRUE);
        return FALSE;
    }
    BOOL handle_key(HELEMENT he, KEY_PARAMS& params) override {
        if (params.cmd & SINKING || !IsActivationKey(params)) return FALSE;
        // The link acts once, on key down, but the character and key-up events are consumed too,
        // as are all three when it is disabled.
        if (params.cmd == KEY_DOWN && !Disabled(he)) Notify(he, HYPERLINK_CLICK);
        return TRUE;
    }

    static void Notify(HELEMENT he, DWORD action) {
        const std::u16string href = Attribute(he, "href"), target = Attribute(he, "target");
        NMHL_HYPERLINK nm;
        nm.action = action;
        nm.szHREF = href.c_str();
        nm.szTarget = target.c_str();
        nm.he = he;
        NotifyBehaviorHost(he, BEHAVIOR_HYPERLINK, &nm.hdr);
    }
};

// A tab strip and its panels: tabs carry "panel" (the name of their panel),
// panels "name"; the current tab and panel carry "selected".
struct Tabs : behavior {
    Tabs() : behavior(HANDLE_MOUSE | HANDLE_KEY, "tabs") {}

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& params) override {
        if (params.cmd != MOUSE_CLICK) return FALSE;
        HELEMENT tab = TabOf(he, params.target);
        // A click in a panel or on the strip's bare area finds no tab and stays unhandled.
        return tab ? Select(he, tab) : FALSE;
    }
    BOOL handle_key(HELEMENT he, KEY_PARAMS& params) override {
        if (params.cmd & SINKING || !IsActivationKey(params)) return FALSE;
        HELEMENT tab = TabOf(he, params.target);
        if (!tab) return FALSE;
        return params.cmd == KEY_DOWN ? Select(he, tab) : TRUE;
    }

    // The element with "panel" at or above the target, inside the strip.
    static HELEMENT TabOf(HELEMENT strip, HELEMENT target) {
        // The walk ends below the strip, so a "panel" attribute on the strip itself does not make
        // it a tab; this matters when one strip lies inside another's panel.
        for (HELEMENT e = target; e && e != strip;) {
            if (HasAttribute(e, "panel")) return e;
            HELEMENT up = nullptr;
            if (HTMLayoutGetParentElement(e, &up) != HLDOM_OK) return nullptr;
            e = up;
        }
        return nullptr;
    }

    static BOOL FirstMatch(HELEMENT e, LPVOID param) {
        *static_cast<HELEMENT*>(param) = e;
        // TRUE ends the selection, which leaves the first match in document order.
        return TRUE;
    }
    static HELEMENT Find(HELEMENT strip, const std::string& selector) {
        HELEMENT found = nullptr;
        HTMLayoutSelectElements(strip, selector.c_str(), FirstMatch, &found);
        return found;
    }

    // Moves "selected" to the given tab and its panel, then reports the tab like a command.
    // Choosing the current tab again is reported again.
    static BOOL Select(HELEMENT strip, HELEMENT tab) {
        if (Disabled(tab)) return TRUE;
        const std::string panelName = Utf16ToUtf8(Attribute(tab, "panel"));
        std::string quoted;
        // Quotes and backslashes are escaped so that the name stays one quoted string: a"b becomes
        // [name="a\"b"].
        for (char c : panelName) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
        HELEMENT panel = Find(strip, "[name=\"" + quoted + "\"]");
        // The new tab and panel are selected before the host hears of it, so
        // that what it does next sees the new panel shown.
        if (HELEMENT old = Find(strip, "[panel][selected]"); old && old != tab)
            HTMLayoutSetAttributeByName(old, "selected", nullptr);
        // If the tab names no existing panel, panel is null and the old one is still deselected,
        // so no panel remains current.
        if (HELEMENT old = Find(strip, "[name][selected]"); old && old != panel)
            HTMLayoutSetAttributeByName(old, "selected", nullptr);
        HTMLayoutSetAttributeByName(tab, "selected", u"");
        if (panel) HTMLayoutSetAttributeByName(panel, "selected", u"");
        // The strip is measured again before the host is notified, for the same reason.
        HTMLayoutUpdateElement(strip, TRUE);
        Command::Activate(tab);
        return TRUE;
    }
};

// The statics are constructed on the first call alone, and their constructors do the registering.
void RegisterStandard() {
    static Command command;
    static Hyperlink hyperlink;
    static Tabs tabs;
}

}  // namespace

BOOL event_handler::element_proc(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms) {
    // The tag must have been stored as an event_handler pointer, as attach_to does; a pointer to a
    // derived type could have a different address after the trip through void.
    auto* handler = static_cast<event_handler*>(tag);
    if (!handler) return FALSE;
    switch (evtg) {
    case HANDLE_INITIALIZATION: {
        auto* params = static_cast<INITIALIZATION_PARAMS*>(prms);
        // Any command other than attach is taken as a detach.
        if (params->cmd == BEHAVIOR_ATTACH) handler->attached(he);
        else handler->detached(he);
        return TRUE;
    }
    case HANDLE_MOUSE:
        return handler->handle_mouse(he, *static_cast<MOUSE_PARAMS*>(prms));
    case HANDLE_KEY:
        return handler->handle_key(he, *static_cast<KEY_PARAMS*>(prms));
    case HANDLE_FOCUS:
        return handler->handle_focus(he, *static_cast<FOCUS_PARAMS*>(prms));
    case HANDLE_BEHAVIOR_EVENT:
        return handler->handle_event(he, *static_cast<BEHAVIOR_EVENT_PARAMS*>(prms));
    default:
        return FALSE;
    }
}

behavior::behavior(UINT subscription, const char* external_name) : event_handler(subscription), name(external_name) {
    std::lock_guard<std::mutex> hold(RegistryLock());
    // New entries go to the front, so of two behaviours with the same name the later one is found.
    next_ = Registered();
    Registered() = this;
}

behavior::~behavior() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    // The walk follows the links rather than the entries, so the head is unlinked in the same way
    // as any other entry.
    for (behavior** link = &Registered(); *link; link = &(*link)->next_)
        if (*link == this) {
            *link = next_;
            break;
        }
}

behavior* behavior::find(const char* wanted) {
    // This must come before the lock: the constructors it runs take the same mutex, which is not
    // recursive. It also puts the standard behaviours ahead of those registered before the first
    // lookup.
    RegisterStandard();
    if (!wanted) return nullptr;
    std::lock_guard<std::mutex> hold(RegistryLock());
    for (behavior* b = Registered(); b; b = b->next_)
        if (std::strcmp(b->name, wanted) == 0) return b;
    return nullptr;
}

bool behavior::attach_to(NMHL_ATTACH_BEHAVIOR* nm) {
    behavior* b = find(nm->behaviorName);
    if (!b) return false;
    event_handler* handler = b->attach(nm->element);
    // The record is filled in only after both steps succeed, so on false it is left as it was.
    if (!handler) return false;
    nm->elementTag = handler;
    nm->elementProc = event_handler::element_proc;
    nm->elementEvents = handler->subscribed_to;
    return true;
}

}  // namespace htmlayout

#pragma once
// Event handlers in the shape of the engine's SDK: a handler object with one
// virtual per event group, attached to an element with
// HTMLayoutAttachEventHandlerEx(he, element_proc, handler, subscription), and
// named behaviours that a page asks for with the "behavior" style property.
#include "platform/htmlayout/HtmLayout.h"

namespace htmlayout {

struct event_handler {
    UINT subscribed_to;

    explicit event_handler(UINT subscription = HANDLE_ALL) : subscribed_to(subscription) {}
    virtual ~event_handler() = default;

    virtual void attached(HELEMENT) {}
    virtual void detached(HELEMENT) {}
    // Each answers TRUE when it consumed the event.
    virtual BOOL handle_mouse(HELEMENT, MOUSE_PARAMS&) { return FALSE; }
    virtual BOOL handle_key(HELEMENT, KEY_PARAMS&) { return FALSE; }
    virtual BOOL handle_focus(HELEMENT, FOCUS_PARAMS&) { return FALSE; }
    virtual BOOL handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS&) { return FALSE; }

    // The procedure to attach with this object as its tag.
    static BOOL element_proc(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);
};

// A behaviour known by name. Every behaviour object registers itself when it
// is made; the engine's own ("command", "hyperlink", "tabs") are there from
// the first look-up on.
struct behavior : event_handler {
    behavior(UINT subscription, const char* external_name);
    ~behavior() override;

    const char* name;
    // The handler for one element; the behaviour itself serves them all.
    virtual event_handler* attach(HELEMENT) { return this; }

    // The registered behaviour of exactly that name, or null.
    static behavior* find(const char* name);
    // Answers an HLN_ATTACH_BEHAVIOR notification: the element gets the named
    // behaviour's handler, procedure and subscription. False, and nothing
    // attached, when no behaviour has that name.
    static bool attach_to(NMHL_ATTACH_BEHAVIOR* nm);

private:
    behavior* next_;
};

// Sends a behaviour's notification (WM_BEHAVIOR_NOTIFY) to the window that
// shows the element; its hdr is filled in. Answers what the window answers.
LRESULT NotifyBehaviorHost(HELEMENT he, UINT code, NMHDR* nm);

}  // namespace htmlayout

// A page's input: hover and pressed states, clicks, keys, focus moves, the
// text input's own editing, and the delivery of events to handlers (sinking
// from the root to the target, then bubbling back).
#include <algorithm>

#include "platform/htmlayout/EventHandler.h"
#include "platform/htmlayout/Keys.h"
#include "platform/htmlayout/View.h"

namespace htmlayout {
namespace {

// The node itself comes first and the root last; a null node gives an empty list. The list is a
// snapshot, so callers can go on walking it while handlers change the tree.
std::vector<Node*> Chain(const Document& page, Node* node) {
    std::vector<Node*> chain;
    for (Node* n = node; n; n = page.ParentOf(n)) chain.push_back(n);
    return chain;
}

bool Contains(const std::vector<Node*>& nodes, Node* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

// Elements that take the keyboard focus: inputs, the behaviours' elements, and
// anything with a tabindex.
bool Focusable(const Document& page, Node* node) {
    if (page.IsTextInput(node) || page.AttributeOf(node, "tabindex")) return true;
    return std::any_of(node->handlers.begin(), node->handlers.end(), [](const Node::Handler& h) { return h.behavior; });
}

}  // namespace

LRESULT NotifyBehaviorHost(HELEMENT he, UINT code, NMHDR* nm) {
    auto* node = static_cast<Node*>(he);
    View* view = node ? View::ViewOf(node) : nullptr;
    return view ? view->NotifyBehavior(node, code, nm) : 0;
}

// Runs the node's subscribed handlers in list order and stops at the first that returns true,
// which also makes Dispatch end its walk.
bool View::CallHandlers(Node* node, UINT group, void* params, bool) {
    // A copy: a handler may attach or detach others.
    const std::vector<Node::Handler> handlers = node->handlers;
    for (const auto& handler : handlers) {
        if (!(handler.subscription & group)) continue;
        if (group == HANDLE_MOUSE) {
            // One parameter block travels the whole path, so pos is worked out anew for each node.
            // With the pointer at document (120, 45) and a border box starting at (100, 40), the
            // handler sees (20, 5).
            auto* mouse = static_cast<MOUSE_PARAMS*>(params);
            const RECT box = document_ ? document_->BorderBox(node) : RECT{};
            mouse->pos = {mouse->pos_document.x - box.left, mouse->pos_document.y - box.top};
        }
        if (handler.proc(handler.tag, node, group, params)) return true;
    }
    return false;
}

// Walks the path twice. For a link in a div, sinking visits root, div, link, and bubbling visits
// link, div, root. The first handler to return true ends the event in either pass, so an ancestor
// can take it before the target hears of it. cmd must point into params, since that is how
// handlers see which pass is running.
bool View::Dispatch(Node* target, UINT group, void* params, UINT* cmd) {
    if (!target || !document_) return false;
    std::vector<Node*> path = Chain(*document_, target);
    std::reverse(path.begin(), path.end());
    // Handlers may take elements out of the tree, so every node of the path is held until both
    // passes are over.
    for (Node* node : path) node->Use();
    // SINKING is only for the first pass. The plain command must be back before NativeInput runs,
    // which compares it with KEY_CHAR and KEY_DOWN as they stand.
    const UINT base = *cmd;
    bool handled = false;
    *cmd = base | SINKING;
    for (Node* node : path)
        if ((handled = CallHandlers(node, group, params, false))) break;
    *cmd = base;
    for (auto it = path.rbegin(); !handled && it != path.rend(); ++it) {
        // When the input takes the key, neither its own handlers nor the ancestors get a bubbling
        // call. They can still act in the sinking pass, before the edit.
        if (*it == target && NativeInput(target, group, params)) handled = true;
        else handled = CallHandlers(*it, group, params, true);
    }
    for (Node* node : path) node->Unuse();
    return handled;
}

// The text input edits before the handlers of its own element hear of the key.
bool View::NativeInput(Node* node, UINT group, void* params) {
    if (group != HANDLE_KEY || !document_->IsTextInput(node)) return false;
    auto* key = static_cast<KEY_PARAMS*>(params);
    TextEdit& edit = document_->EditOf(node);
    bool handled = false, changed = false;
    if (key->cmd == KEY_CHAR) {
        handled = changed = edit.Type(static_cast<char32_t>(key->key_code));
    } else if (key->cmd == KEY_DOWN) {
        // A key may be used without altering the text, so the edit reports a change apart from its
        // result.
        handled = edit.Key(key->key_code, key->alt_state & SHIFT_KEY_PRESSED, key->alt_state & CONTROL_KEY_PRESSED,
                           &changed);
    }
    if (handled) ContentChanged(node);
    if (changed) {
        // The event makes its own full trip down and up while the key is still being dispatched.
        // Its result is dropped, because the return value speaks of the key alone.
        BEHAVIOR_EVENT_PARAMS event;
        event.cmd = EDIT_VALUE_CHANGED;
        event.heTarget = node;
        event.he = node;
        Dispatch(node, HANDLE_BEHAVIOR_EVENT, &event, &event.cmd);
    }
    return handled;
}

// Sets *handled to true or leaves it alone, so one flag can gather the answers to several events,
// as MouseUp does for the release and the click. Callers that do not care pass null.
void View::FireMouse(Node* target, UINT cmd, int x, int y, UINT buttons, UINT altState, bool* handled) {
    MOUSE_PARAMS params;
    params.cmd = cmd;
    params.target = target;
    params.pos_document = {x, y};
    params.button_state = buttons;
    params.alt_state = altState;
    if (Dispatch(target, HANDLE_MOUSE, &params, &params.cmd) && handled) *handled = true;
}

// Compares the old and the new chain of ancestors and touches only the difference. Moving from one
// list item to its neighbour leaves the list and the body alone; the old item gets MOUSE_LEAVE,
// then the new one MOUSE_ENTER.
void View::UpdateHover(Node* hit, int x, int y, UINT buttons, UINT altState) {
    const std::vector<Node*> now = hit ? Chain(*document_, hit) : std::vector<Node*>();
    // Must be taken before hover_ changes. A hovered element that is no longer in the tree counts
    // as no old hover, so no MOUSE_LEAVE is sent for it.
    const std::vector<Node*> was = hover_ && document_->Attached(hover_) ? Chain(*document_, hover_) : std::vector<Node*>();
    for (Node* node : now) node->Use();
    Hold(hover_, hit);
    for (Node* node : was) {
        if (Contains(now, node)) continue;
        node->states &= ~STATE_HOVER;
        document_->SetPseudoClass(node, "hover", false);
        FireMouse(node, MOUSE_LEAVE, x, y, buttons, altState, nullptr);
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (Contains(was, *it)) continue;
        (*it)->states |= STATE_HOVER;
        document_->SetPseudoClass(*it, "hover", true);
        FireMouse(*it, MOUSE_ENTER, x, y, buttons, altState, nullptr);
    }
    // The pointer's shape follows the element under it.
    const std::string cursor = hit ? document_->StyleOf(hit, "cursor") : std::string();
    const std::string shape = cursor.empty() ? "auto" : cursor;
    if (shape != cursor_) {
        cursor_ = shape;
        host_.SetCursor(shape);
    }
    // A pop-up belongs to the nearest element that names one with "titleid".
    Node* owner = nullptr;
    for (Node* node : now)
        if (document_->AttributeOf(node, "titleid")) {
            owner = node;
            break;
        }
    // While the pointer stays within the same owner, the pop-up is left as it is.
    if (owner != popupOwner_) {
        HidePopup();
        if (owner) ShowPopupFor(owner, x, y);
    }
    for (Node* node : now) node->Unuse();
}

bool View::MouseMove(int x, int y, UINT buttons, UINT altState) {
    if (!document_) return false;
    // Pending changes go in before the hit test, so that it sees the current page, and those made
    // by handlers go in at the end.
    Flush();
    Node* hit = document_->HitTest(x, y);
    if (hit) hit->Use();
    UpdateHover(hit, x, y, buttons, altState);
    bool handled = false;
    // This does not depend on hit, so a selection goes on when the pointer has left the input.
    if (pressed_ && (buttons & MAIN_MOUSE_BUTTON) && document_->IsTextInput(pressed_) && focus_ == pressed_) {
        // Dragging in a text input selects.
        TextEdit& edit = document_->EditOf(pressed_);
        const RECT box = document_->ContentBox(pressed_);
        const std::u32string& value = edit.Value();
        // The caret goes to the first prefix that reaches x, or to the end when x lies past the
        // text. With prefix widths 0, 8, 16, 24, box.left 100 and no scroll, x = 110 stops at i =
        // 2, where 116 >= 110.
        size_t caret = value.size();
        for (size_t i = 0; i <= value.size(); i++) {
            const int w = document_->TextWidth(pressed_, Utf32ToUtf8(value.substr(0, i)));
            if (box.left + w - edit.scroll >= x) {
                caret = i;
                break;
            }
        }
        edit.MoveTo(caret, true);
        ContentChanged(pressed_);
        handled = true;
    }
    if (hit) FireMouse(hit, MOUSE_MOVE, x, y, buttons, altState, &handled);
    if (hit) hit->Unuse();
    Flush();
    return handled;
}

bool View::MouseDown(int x, int y, UINT button, UINT altState) {
    if (!document_) return false;
    Flush();
    Node* hit = document_->HitTest(x, y);
    if (!hit) hit = Root();
    if (!hit) return false;
    hit->Use();
    UpdateHover(hit, x, y, button, altState);
    if (button == MAIN_MOUSE_BUTTON) {
        Hold(pressed_, hit);
        for (Node* node : Chain(*document_, hit)) {
            node->states |= STATE_ACTIVE;
            document_->SetPseudoClass(node, "active", true);
        }
        Node* focusable = nullptr;
        for (Node* node : Chain(*document_, hit))
            if (Focusable(*document_, node)) {
                focusable = node;
                break;
            }
        SetFocus(focusable, true);
        if (focusable && document_->IsTextInput(focusable)) {
            TextEdit& edit = document_->EditOf(focusable);
            const RECT box = document_->ContentBox(focusable);
            const std::u32string& value = edit.Value();
            size_t caret = value.size();
            // A press picks the nearer side of a character by its middle. With prefix widths 8 and
            // 16, box.left 100, no scroll and x = 110, the middles are 104 and 112, so the loop
            // stops at i = 2 and the caret goes to 1.
            int previous = 0;
            for (size_t i = 1; i <= value.size(); i++) {
                const int w = document_->TextWidth(focusable, Utf32ToUtf8(value.substr(0, i)));
                if (box.left + (previous + w) / 2 - edit.scroll >= x) {
                    caret = i - 1;
                    break;
                }
                previous = w;
            }
            edit.MoveTo(caret, (altState & SHIFT_KEY_PRESSED) != 0);
            ContentChanged(focusable);
        }
    }
    bool handled = false;
    FireMouse(hit, MOUSE_DOWN, x, y, button, altState, &handled);
    hit->Unuse();
    Flush();
    return handled;
}

bool View::MouseUp(int x, int y, UINT button, UINT altState) {
    if (!document_) return false;
    Flush();
    Node* hit = document_->HitTest(x, y);
    if (!hit) hit = Root();
    if (!hit) return false;
    hit->Use();
    bool handled = false;
    FireMouse(hit, MOUSE_UP, x, y, button, altState, &handled);
    if (button == MAIN_MOUSE_BUTTON && pressed_) {
        Node* pressed = pressed_;
        // pressed_ gives up its hold on the next line and handlers run below, so the element needs
        // a hold of its own.
        pressed->Use();
        Hold(pressed_, nullptr);
        for (Node* node : Chain(*document_, pressed)) {
            node->states &= ~STATE_ACTIVE;
            document_->SetPseudoClass(node, "active", false);
        }
        // A click: released over the element pressed (or inside it).
        if (document_->Attached(pressed) && Contains(Chain(*document_, hit), pressed))
            FireMouse(pressed, MOUSE_CLICK, x, y, button, altState, &handled);
        pressed->Unuse();
    }
    hit->Unuse();
    Flush();
    return handled;
}

void View::MouseLeave() {
    if (!document_) return;
    // A null hit makes the new chain empty, so the cursor falls back to auto and the pop-up loses
    // its owner.
    UpdateHover(nullptr, -1, -1, 0, 0);
    Flush();
}

bool View::MouseWheel(int x, int y, int steps, UINT altState) {
    if (!document_ || !steps) return false;
    Flush();
    Node* hit = document_->HitTest(x, y);
    if (!hit) hit = Root();
    bool handled = false;
    if (hit) {
        MOUSE_PARAMS params;
        params.cmd = MOUSE_WHEEL;
        params.target = hit;
        params.pos_document = {x, y};
        params.button_state = static_cast<UINT>(steps);
        params.alt_state = altState;
        handled = Dispatch(hit, HANDLE_MOUSE, &params, &params.cmd);
    }
    if (!handled && hit) {
        if (Node* scrollable = ScrollableAt(hit, steps)) {
            // The page moves against the sign of the steps: 1 gives -40 and -2 gives 80. If
            // nothing can scroll, the result stays false and the caller can pass the wheel on.
            Scroll(scrollable, -steps * 40);
            handled = true;
        }
    }
    Flush();
    return handled;
}

bool View::Key(UINT cmd, UINT keyCode, UINT altState) {
    if (!document_) return false;
    Flush();
    // A focused element that is not displayed gets no keys; the root stands in for it.
    Node* target = focus_ && document_->Displayed(focus_) ? focus_ : Root();
    if (!target) return false;
    KEY_PARAMS params;
    params.cmd = cmd;
    params.target = target;
    params.key_code = keyCode;
    params.alt_state = altState;
    bool handled = Dispatch(target, HANDLE_KEY, &params, &params.cmd);
    if (!handled && cmd == KEY_DOWN && keyCode == keys::kTab) {
        // Tab and Shift+Tab walk the focusable elements that show.
        std::vector<Node*> order;
        document_->ForEach([&](Node* node) {
            if (Focusable(*document_, node) && document_->Displayed(node)) order.push_back(node);
        });
        if (!order.empty()) {
            auto it = std::find(order.begin(), order.end(), focus_);
            const bool back = (altState & SHIFT_KEY_PRESSED) != 0;
            // Without a focused element Tab starts at the first and Shift+Tab at the last. Going
            // back adds size - 1 in place of subtracting 1, which keeps the unsigned index from
            // passing below zero: of three elements, Shift+Tab from 0 gives (0 + 2) % 3 = 2, and
            // Tab from 2 gives 3 % 3 = 0.
            size_t index = 0;
            if (it == order.end()) index = back ? order.size() - 1 : 0;
            else index = (it - order.begin() + (back ? order.size() - 1 : 1)) % order.size();
            SetFocus(order[index], false);
            handled = true;
        }
    }
    Flush();
    return handled;
}

void View::WindowFocus(bool gained) {
    windowFocused_ = gained;
    // The element keeps the focus while the window lacks it; only its content is renewed.
    if (focus_) {
        ContentChanged(focus_);
        Flush();
    }
}

}  // namespace htmlayout

/*
 * Runs a loaded page inside a window: it fetches the page's data, keeps its layout current, paints
 * it and tells the host what happens. Changes are mostly recorded first, as a pending layout or a
 * node in changed_, and Flush then restyles, lays out, invalidates, attaches behaviours and places
 * child windows. Paint flushes before it draws, so it shows the recorded changes. Nodes kept in
 * the view's slots or in changed_ are held with Use and given back with Unuse. Callbacks and
 * handlers can call back into the view, so state is usually updated before they run.
 */
#include "platform/htmlayout/View.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/htmlayout/Url.h"
#include "platform/win32/Window.h"
#include "platform/win32/gdi/DeviceContext.h"

namespace htmlayout {
namespace {

constexpr UINT kNotifyMessage = 0x004E;  // WM_NOTIFY

// Guards the map below, which the window's thread and others may reach through ViewOf; take it
// around each access.
std::mutex& ViewsLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<HWND, View*>& Views() {
    static std::unordered_map<HWND, View*> views;
    return views;
}

// An unreadable file gives nothing, while an empty one gives an empty string; LoadData reports the
// two differently. Binary mode keeps the bytes unchanged.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

View::View(HWND window, ViewHost& host) : window_(window), host_(host) {
    if (window_) {
        std::lock_guard<std::mutex> hold(ViewsLock());
        Views()[window_] = this;
    }
}

View::~View() {
    // Unloading comes first, so callbacks and handlers told about it can still find this view by
    // its window.
    Unload();
    if (window_) {
        std::lock_guard<std::mutex> hold(ViewsLock());
        Views().erase(window_);
    }
}

// The lock covers only the lookup. The pointer stays usable just as long as the view itself lives.
View* View::ViewOf(HWND window) {
    std::lock_guard<std::mutex> hold(ViewsLock());
    auto it = Views().find(window);
    return it == Views().end() ? nullptr : it->second;
}

View* View::ViewOf(Node* node) {
    Document* page = Document::Of(node);
    // The cast gives null when the document's host is something other than a View.
    return page ? dynamic_cast<View*>(&page->HostOf()) : nullptr;
}

Node* View::Root() const { return document_ ? document_->Root() : nullptr; }

void View::SetCallback(LPHTMLAYOUT_NOTIFY callback, LPVOID param) {
    callback_ = callback;
    callbackParam_ = param;
}

// The caller fills in the code and its own fields; the sender fields are overwritten here.
LRESULT View::Notify(NMHDR* nm) {
    // As a control notifies its parent: the window and its id in the header, the id in wParam.
    nm->hwndFrom = window_;
    nm->idFrom = window_ ? static_cast<UINT_PTR>(::GetDlgCtrlID(window_)) : 0;
    return callback_ ? callback_(kNotifyMessage, nm->idFrom, reinterpret_cast<LPARAM>(nm), callbackParam_) : 0;
}

// Goes to the host's window as a message, not through the page callback, and carries no control
// id.
LRESULT View::NotifyBehavior(Node*, UINT code, NMHDR* nm) {
    nm->hwndFrom = window_;
    nm->idFrom = 0;
    nm->code = code;
    return host_.SendToWindow(WM_BEHAVIOR_NOTIFY, 0, reinterpret_cast<LPARAM>(nm));
}

// The new node is taken before the old one is let go, and the slot is changed in between, so the
// slot never names a node the view has stopped holding.
void View::Hold(Node*& slot, Node* node) {
    if (slot == node) return;
    if (node) node->Use();
    Node* old = slot;
    slot = node;
    if (old) old->Unuse();
}

bool View::LoadHtml(const std::string& utf8, const std::string& baseUrl) {
    Unload();
    // Bytes given for the previous page are dropped, so DataReady for the new page has to come
    // during or after this call.
    ready_.clear();
    // document_ stays null while the page is parsed. A DataReady call made from a load request in
    // that time just stores its bytes, and LoadData finds them when the callback returns.
    document_ = Document::Parse(utf8, baseUrl, *this);
    if (!document_) return false;
    layoutPending_ = true;
    Flush();
    Invalidate({0, 0, width_, height_});
    NMHDR complete{};
    complete.code = HLN_DOCUMENT_COMPLETE;
    Notify(&complete);
    return true;
}

void View::Unload() {
    // The slots are emptied without focus or hover events; the handlers hear only of their
    // detaching.
    for (Node** slot : {&focus_, &hover_, &pressed_, &popup_, &popupOwner_}) Hold(*slot, nullptr);
    for (Node* node : changed_) node->Unuse();
    changed_.clear();
    if (!document_) return;
    // The nodes are collected first, so the callbacks below do not run in the middle of the
    // document's walk.
    std::vector<Node*> nodes;
    document_->ForEach([&](Node* node) { nodes.push_back(node); });
    for (Node* node : nodes) {
        if (node->control) {
            NMHL_DESTROY_CONTROL nm;
            nm.hdr.code = HLN_DESTROY_CONTROL;
            nm.helement = node;
            // The callback may set this to null, and the window is then left as it is instead of
            // being hidden.
            nm.inoutControlHwnd = node->control;
            Notify(&nm.hdr);
            // The window belongs to the host: hidden, never destroyed here.
            if (nm.inoutControlHwnd) host_.PlaceChild(nm.inoutControlHwnd, {}, false);
            node->control = nullptr;
            node->controlPlaced = false;
        }
        // Works on a copy, because a handler may detach itself or others while it is called and so
        // change the node's list.
        for (const auto& handler : std::vector<Node::Handler>(node->handlers)) {
            INITIALIZATION_PARAMS params{BEHAVIOR_DETACH};
            handler.proc(handler.tag, node, HANDLE_INITIALIZATION, &params);
        }
        node->handlers.clear();
    }
    // The document goes last, since the detach calls above pass its nodes to the handlers.
    document_.reset();
}

// Sources are tried in order: bytes stored by DataReady, the callback, then the local file.
// Addresses are compared as exact strings. The data-loaded notice is sent only when the request
// reaches the file step, even if the scheme is not local; it then carries null data and status 1.
std::optional<std::string> View::LoadData(const std::string& url, UINT type, Node* initiator) {
    auto given = [&]() -> std::optional<std::string> {
        for (const auto& [address, bytes] : ready_)
            if (address == url) return bytes;
        return std::nullopt;
    };
    if (auto bytes = given()) return bytes;
    // Must outlive both notifications, as each carries a pointer into it.
    const std::u16string wide = Utf8ToUtf16(url);
    NMHL_LOAD_DATA nm;
    nm.hdr.code = HLN_LOAD_DATA;
    nm.uri = wide.c_str();
    nm.dataType = type;
    nm.initiator = initiator;
    const LRESULT answer = Notify(&nm.hdr);
    // Bytes handed over while the request ran win over everything else.
    if (auto bytes = given()) return bytes;
    // The callback's buffer is copied here, so it needs to stay valid only until this point.
    if (nm.outData && nm.outDataSize)
        return std::string(static_cast<const char*>(nm.outData), nm.outDataSize);
    // Checked after the data, so a callback that hands over bytes and also answers discard still
    // has its bytes used.
    if (answer == LOAD_DISCARD) return std::nullopt;
    std::optional<std::string> bytes;
    if (auto path = LocalPath(url)) bytes = ReadFile(*path);
    NMHL_DATA_LOADED loaded;
    loaded.hdr.code = HLN_DATA_LOADED;
    loaded.uri = wide.c_str();
    loaded.data = bytes ? reinterpret_cast<LPCBYTE>(bytes->data()) : nullptr;
    loaded.dataSize = bytes ? static_cast<DWORD>(bytes->size()) : 0;
    loaded.dataType = type;
    loaded.status = bytes ? 0 : 1;
    Notify(&loaded.hdr);
    return bytes;
}

bool View::DataReady(const std::string& url, const std::string& bytes) {
    // One entry is kept for each address, and a later call replaces the bytes. They stay until the
    // next LoadHtml, so repeated requests are answered without asking the callback.
    auto it = std::find_if(ready_.begin(), ready_.end(), [&](const auto& entry) { return entry.first == url; });
    if (it != ready_.end()) it->second = bytes;
    else ready_.emplace_back(url, bytes);
    // A picture already shown: show the new one.
    if (document_ && document_->SetImageData(url, bytes)) {
        Invalidate({0, 0, width_, height_});
        Flush();
    }
    return true;
}

void View::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    layoutPending_ = true;
    Invalidate({0, 0, width_, height_});
    Flush();
}

// Page and client coordinates coincide, so both mappings return their input.
RECT View::ToClient(const RECT& page) const { return page; }
POINT View::ToPage(int x, int y) const { return {x, y}; }

// The host gets just the new rectangle, while invalid_ gathers the union for TakeInvalid. Empty
// rectangles reach neither.
void View::Invalidate(const RECT& pageRect) {
    const RECT client = ToClient(pageRect);
    if (Empty(client)) return;
    invalid_ = Union(invalid_, client);
    host_.Invalidate(client);
}

RECT View::TakeInvalid() {
    const RECT out = invalid_;
    invalid_ = {};
    return out;
}

// Invalidates the box as it is now; Flush does so again after layout, when the box may have moved.
// A node may be listed twice, and each entry has its own Use, matched by an Unuse in Flush or
// Unload.
void View::ContentChanged(Node* node) {
    if (!document_ || !node) return;
    Invalidate(document_->RedrawBox(node));
    node->Use();
    changed_.push_back(node);
}

void View::Update(Node* node, bool remeasure) {
    if (remeasure) layoutPending_ = true;
    // A node outside the page is not drawn, but the flush still runs for other pending changes.
    if (node && document_ && document_->Attached(node)) ContentChanged(node);
    Flush();
}

void View::Flush() {
    if (!document_) return;
    // Attaching behaviours or moving the pop-up can cause new changes, so the work repeats until
    // nothing is pending. Three passes is the limit, which stops handlers that keep changing the
    // page from looping forever; what remains waits for the next Flush.
    for (int pass = 0; pass < 3; pass++) {
        const bool restyle = document_->RestylePending();
        if (!restyle && !layoutPending_ && changed_.empty()) break;
        // The boxes are taken before restyling and layout, as the old positions cannot be had
        // afterwards.
        std::unordered_map<Node*, RECT> before;
        if (restyle || layoutPending_)
            document_->ForEach([&](Node* node) { before.emplace(node, document_->BorderBox(node)); });
        const std::vector<Node*> styled = document_->Restyle();
        if (restyle || layoutPending_) {
            document_->Layout(width_);
            layoutPending_ = false;
            // Whatever moved, appeared or went away is drawn again where it was and where it is.
            document_->ForEach([&](Node* node) {
                const RECT now = document_->BorderBox(node);
                auto it = before.find(node);
                if (it == before.end()) {
                    Invalidate(document_->RedrawBox(node));
                } else {
                    if (!SameRect(it->second, now)) Invalidate(Union(it->second, now));
                    // Nodes still in the page are struck out, so whatever remains in the map after
                    // the walk has been removed.
                    before.erase(it);
                }
            });
            for (const auto& [node, box] : before) Invalidate(box);  // removed
        }
        for (Node* node : styled) Invalidate(document_->RedrawBox(node));
        std::vector<Node*> changed;
        // Moving the list out first means that a node added during this loop is left for the next
        // pass.
        changed.swap(changed_);
        for (Node* node : changed) {
            if (document_->Attached(node)) Invalidate(document_->RedrawBox(node));
            node->Unuse();
        }
        AttachBehaviors();
        // A pop-up that would leave the view opens to the other side of the pointer.
        if (popup_ && document_->Attached(popup_)) {
            // With the pointer at x = 380, a width of 100 and a view of 400, left starts at 392
            // and would end at 492. It becomes min(380 - 4 - 100, 400 - 100) = 276. The max with 0
            // keeps the left or top edge visible when the pop-up is larger than the view.
            const RECT box = document_->BorderBox(popup_);
            const int w = box.right - box.left, h = box.bottom - box.top;
            int left = popupAt_.x + 12, top = popupAt_.y + 16;
            if (left + w > width_) left = std::max(0, std::min(popupAt_.x - 4 - w, width_ - w));
            if (top + h > height_) top = std::max(0, std::min(popupAt_.y - 4 - h, height_ - h));
            // Writing the style only when the box differs lets the passes settle.
            if (left != box.left || top != box.top) {
                popup_->engineStyle["left"] = std::to_string(left) + "px";
                popup_->engineStyle["top"] = std::to_string(top) + "px";
                document_->StylesChanged(popup_);
            }
        }
    }
    // Done after the passes, so child windows go straight to their final boxes.
    PlaceControls();
}

// Compares each node's "behavior" style with the name last acted on. When it differs, handlers
// attached for the old name are removed and the callback is asked for a new one; handlers added in
// other ways stay.
void View::AttachBehaviors() {
    std::vector<Node*> nodes;
    document_->ForEach([&](Node* node) { nodes.push_back(node); });
    for (Node* node : nodes) {
        const std::string name = document_->StyleOf(node, "behavior");
        if (node->behaviorAsked && name == node->behavior) continue;
        for (auto it = node->handlers.begin(); it != node->handlers.end();) {
            if (!it->behavior) {
                ++it;
                continue;
            }
            // Copied and erased before the call, so the handler is no longer listed when it hears
            // of its detaching.
            const Node::Handler handler = *it;
            it = node->handlers.erase(it);
            INITIALIZATION_PARAMS params{BEHAVIOR_DETACH};
            handler.proc(handler.tag, node, HANDLE_INITIALIZATION, &params);
        }
        // Recorded before the callback runs; otherwise a Flush started from inside it would ask
        // for the same behaviour again.
        node->behavior = name;
        node->behaviorAsked = true;
        // A window is requested once per element, even if the callback supplies none or the style
        // later changes away and back.
        if (name == "windowed" && !node->controlAsked) {
            node->controlAsked = true;
            NMHL_CREATE_CONTROL nm;
            nm.hdr.code = HLN_CREATE_CONTROL;
            nm.helement = node;
            nm.inHwndParent = window_;
            Notify(&nm.hdr);
            if (nm.outControlHwnd) {
                node->control = nm.outControlHwnd;
                nm.hdr.code = HLN_CONTROL_CREATED;
                Notify(&nm.hdr);
            }
            continue;
        }
        if (name.empty() || name == "windowed") continue;
        NMHL_ATTACH_BEHAVIOR nm;
        nm.hdr.code = HLN_ATTACH_BEHAVIOR;
        nm.element = node;
        nm.behaviorName = node->behavior.c_str();
        Notify(&nm.hdr);
        // The last argument marks the handler as coming from the style, which lets a later change
        // of name remove it.
        if (nm.elementProc) AttachHandler(node, nm.elementProc, nm.elementTag, nm.elementEvents, true);
    }
}

void View::PlaceControls() {
    if (!document_) return;
    document_->ForEach([&](Node* node) {
        if (!node->control) return;
        const RECT box = ToClient(document_->ContentBox(node));
        const bool shown = document_->Displayed(node) && !Empty(box);
        // The host is called only when the box or visibility has changed; controlPlaced forces the
        // first call.
        if (node->controlPlaced && shown == node->controlShown && SameRect(box, node->controlRect)) return;
        node->controlPlaced = true;
        node->controlShown = shown;
        node->controlRect = box;
        host_.PlaceChild(node->control, box, shown);
    });
}

void View::Paint(HDC hdc, const RECT& update) {
    // Brings layout and styles up to date, so that drawing never uses boxes from before a pending
    // change.
    Flush();
    if (!document_ || Empty(update)) return;
    document_->Draw(hdc, 0, 0, update);
    DrawScrollBars(hdc);
}

void View::DrawScrollBars(HDC hdc) {
    std::vector<std::pair<RECT, std::pair<int, int>>> bars;  // box, (scroll, content height)
    document_->ForEach([&](Node* node) {
        const bool root = node == Root();
        const std::string overflow = document_->StyleOf(node, "overflow");
        // The root can scroll whatever its overflow style says; other nodes need "auto" or
        // "scroll".
        if (!root && overflow != "auto" && overflow != "scroll") return;
        RECT box = root ? RECT{0, 0, width_, height_} : document_->BorderBox(node);
        const int content = document_->ScrollHeight(node);
        if (Empty(box) || content <= box.bottom - box.top) return;
        bars.push_back({box, {node->scroll.y, content}});
    });
    if (bars.empty()) return;
    cairo_t* cr = platform::win32::gdi::CreateCairo(hdc);
    if (!cr) return;
    for (const auto& [box, sizes] : bars) {
        const double h = box.bottom - box.top, x = box.right - 8;
        cairo_set_source_rgba(cr, 0.9, 0.9, 0.9, 1);
        cairo_rectangle(cr, x, box.top, 8, h);
        cairo_fill(cr);
        // The thumb is to the bar as the box is to the content, but at least 16 high. A box of 200
        // with content of 800 gives 200 * 200 / 800 = 50; scrolled to 300 of 600, it starts (200 -
        // 50) * 300 / 600 = 75 below the top.
        const double thumb = std::max(16.0, h * h / sizes.second);
        const double top = box.top + (h - thumb) * sizes.first / std::max(1.0, double(sizes.second) - h);
        cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 1);
        cairo_rectangle(cr, x + 1, top, 6, thumb);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

// Climbs from the node to the nearest one that can still move in the wheel's direction. One
// already at its end is passed over, so the wheel goes on to scroll what surrounds it. Positive
// steps go towards the top.
Node* View::ScrollableAt(Node* node, int steps) const {
    for (Node* n = node; n; n = document_->ParentOf(n)) {
        const bool root = n == Root();
        const std::string overflow = document_->StyleOf(n, "overflow");
        if (!root && overflow != "auto" && overflow != "scroll") continue;
        const RECT box = root ? RECT{0, 0, width_, height_} : document_->ContentBox(n);
        const int range = document_->ScrollHeight(n) - (box.bottom - box.top);
        if (range <= 0) continue;
        if ((steps > 0 && n->scroll.y > 0) || (steps < 0 && n->scroll.y < range)) return n;
    }
    return nullptr;
}

void View::Scroll(Node* node, int dy) {
    const bool root = node == Root();
    const RECT box = root ? RECT{0, 0, width_, height_} : document_->ContentBox(node);
    const int range = std::max(0, document_->ScrollHeight(node) - (box.bottom - box.top));
    // Content of 800 in a box of 200 has a range of 600, so 550 plus 120 stops at 600. At the end
    // already, nothing is laid out or drawn.
    const int y = std::clamp(node->scroll.y + dy, 0, range);
    if (y == node->scroll.y) return;
    node->scroll.y = y;
    layoutPending_ = true;
    Invalidate(root ? RECT{0, 0, width_, height_} : document_->BorderBox(node));
    Flush();
}

// Disabled is worked out on each call from the attribute on the node or an ancestor, so it follows
// the attribute without being stored in states.
UINT View::StateOf(Node* node) const {
    UINT state = node->states;
    for (Node* n = node; n && document_; n = document_->ParentOf(n))
        if (document_->AttributeOf(n, "disabled")) {
            state |= STATE_DISABLED;
            break;
        }
    return state;
}

void View::SetState(Node* node, UINT set, UINT clear) {
    // Focus belongs to one node at a time and raises events, so it goes through SetFocus. When
    // both set and clear name it, set wins.
    if (set & STATE_FOCUS) SetFocus(node, false);
    else if ((clear & STATE_FOCUS) && focus_ == node) SetFocus(nullptr, false);
    const UINT others = ~(STATE_FOCUS | STATE_DISABLED);
    // Read after the focus change, which has already marked its nodes as changed.
    const UINT before = node->states;
    // A bit in both set and clear ends up cleared. Disabled is masked out, since StateOf takes it
    // from the attribute.
    node->states = (node->states | (set & others)) & ~(clear & others);
    if (document_ && node->states != before) {
        document_->SetPseudoClass(node, "hover", node->states & STATE_HOVER);
        document_->SetPseudoClass(node, "active", node->states & STATE_ACTIVE);
        ContentChanged(node);
    }
}

void View::SetFocus(Node* node, bool byMouse) {
    if (node == focus_ || !document_) return;
    if (Node* old = focus_) {
        // Emptying focus_ gives up the view's hold, so this extra one keeps the node through its
        // focus-lost event.
        old->Use();
        old->states &= ~STATE_FOCUS;
        document_->SetPseudoClass(old, "focus", false);
        ContentChanged(old);
        // Emptied before the event, so a handler that asks for the focus sees none.
        Hold(focus_, nullptr);
        FOCUS_PARAMS params;
        params.cmd = FOCUS_LOST;
        params.target = old;
        params.by_mouse_click = byMouse;
        Dispatch(old, HANDLE_FOCUS, &params, &params.cmd);
        old->Unuse();
    }
    // With null or a node outside the page, the old node has lost the focus and nobody gets it.
    if (node && document_->Attached(node)) {
        Hold(focus_, node);
        node->states |= STATE_FOCUS;
        document_->SetPseudoClass(node, "focus", true);
        ContentChanged(node);
        host_.TakeFocus();
        FOCUS_PARAMS params;
        params.cmd = FOCUS_GOT;
        params.target = node;
        params.by_mouse_click = byMouse;
        Dispatch(node, HANDLE_FOCUS, &params, &params.cmd);
    }
    Flush();
}

// The handler is listed before its attach call, so it can already find or remove itself there. The
// initialization flag decides only whether that call is made and is not stored with the events.
void View::AttachHandler(Node* node, ElementEventProc proc, LPVOID tag, UINT subscription, bool behavior) {
    node->handlers.push_back({proc, tag, subscription & ~DISABLE_INITIALIZATION, behavior});
    if (!(subscription & DISABLE_INITIALIZATION)) {
        INITIALIZATION_PARAMS params{BEHAVIOR_ATTACH};
        proc(tag, node, HANDLE_INITIALIZATION, &params);
    }
}

bool View::DetachHandler(Node* node, ElementEventProc proc, LPVOID tag) {
    for (auto it = node->handlers.begin(); it != node->handlers.end(); ++it)
        if (it->proc == proc && it->tag == tag) {
            // Erased before the call, which may change the list itself. Only the first match goes,
            // so a pair attached twice needs two detaches.
            node->handlers.erase(it);
            INITIALIZATION_PARAMS params{BEHAVIOR_DETACH};
            proc(tag, node, HANDLE_INITIALIZATION, &params);
            return true;
        }
    return false;
}

// Needs a loaded page. A text input gives its edited text, a progress element a whole number (0
// when the attribute is missing or not a number), anything else its inner text.
VALUE View::ControlValue(Node* node) {
    if (document_->IsTextInput(node)) return VALUE(Utf8ToUtf16(document_->EditOf(node).Utf8()));
    if (document_->IsProgress(node)) {
        const std::string* value = document_->AttributeOf(node, "value");
        return VALUE(value ? std::atoi(value->c_str()) : 0);
    }
    return VALUE(Utf8ToUtf16(document_->InnerText(node)));
}

void View::SetControlValue(Node* node, const VALUE& value) {
    const std::string text = Utf16ToUtf8(value.ToText());
    if (document_->IsTextInput(node)) {
        // Also puts the caret at the end and drops the selection, as SetValue does.
        document_->EditOf(node).SetUtf8(text);
        ContentChanged(node);
    } else if (document_->IsProgress(node)) {
        document_->SetAttribute(node, "value", &text);
        ContentChanged(node);
    } else {
        document_->SetInnerText(node, text);
        ContentChanged(node);
    }
    Flush();
}

// Matches the owner's "titleid" against element ids; the first match in the walk wins, and without
// one nothing changes. The new style takes effect at the next Flush. HidePopup is what clears the
// style and state set here, so an open pop-up has to be hidden before another takes the slot.
void View::ShowPopupFor(Node* owner, int x, int y) {
    const std::string* id = document_->AttributeOf(owner, "titleid");
    if (!id) return;
    Node* popup = nullptr;
    document_->ForEach([&](Node* node) {
        const std::string* nodeId = document_->AttributeOf(node, "id");
        if (!popup && nodeId && *nodeId == *id) popup = node;
    });
    if (!popup) return;
    Hold(popup_, popup);
    Hold(popupOwner_, owner);
    // Kept for Flush, which knows the pop-up's size and may turn it to the other side.
    popupAt_ = {x, y};
    // The offsets 12 and 16 match those in Flush; if they differed, Flush would move each new
    // pop-up once more.
    popup->engineStyle = {{"display", "block"},
                          {"position", "absolute"},
                          {"left", std::to_string(x + 12) + "px"},
                          {"top", std::to_string(y + 16) + "px"},
                          {"z-index", "1000"}};
    popup->states |= STATE_POPUP;
    document_->StylesChanged(popup);
    layoutPending_ = true;
}

void View::HidePopup() {
    if (popup_) {
        // Clearing the engine's style hands display and position back to the page's own rules.
        // This has to precede the release below, which empties popup_.
        popup_->engineStyle.clear();
        popup_->states &= ~STATE_POPUP;
        if (document_) document_->StylesChanged(popup_);
        layoutPending_ = true;
    }
    Hold(popup_, nullptr);
    Hold(popupOwner_, nullptr);
}

}  // namespace htmlayout

#pragma once
// One page shown in one window: loading with its load-data requests and
// notifications, layout at the window's size, painting of what changed,
// input (hover, press, click, keys, focus, the text input's editing), event
// handlers with their sinking and bubbling phases, behaviours, child windows
// placed at their elements, pop-ups and scrolling.
#include <memory>
#include <string>
#include <vector>

#include "platform/htmlayout/Dom.h"

namespace htmlayout {

// What a page view asks of the window that shows it.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // A message to the window (the behaviours' WM_BEHAVIOR_NOTIFY).
    virtual LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Client coordinates.
    virtual void Invalidate(const RECT& rect) = 0;
    // "auto", "default", "pointer", "text", ... (CSS cursor names)
    virtual void SetCursor(const std::string& cursor) = 0;
    // Places a hosted child window (client coordinates) and shows or hides it.
    virtual void PlaceChild(HWND child, const RECT& rect, bool visible) = 0;
    // The page wants the keyboard focus for its window.
    virtual void TakeFocus() = 0;
};

// A host for a page drawn without a window (tools, benchmarks): it asks for nothing.
class DetachedHost : public ViewHost {
public:
    LRESULT SendToWindow(UINT, WPARAM, LPARAM) override { return 0; }
    void Invalidate(const RECT&) override {}
    void SetCursor(const std::string&) override {}
    void PlaceChild(HWND, const RECT&, bool) override {}
    void TakeFocus() override {}
};

class View : public Document::Host {
public:
    // `window` may be null (a view drawn without a window); a view with a
    // window is found by ViewOf.
    View(HWND window, ViewHost& host);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    static View* ViewOf(HWND window);
    static View* ViewOf(Node* node);
    HWND Window() const { return window_; }

    void SetCallback(LPHTMLAYOUT_NOTIFY callback, LPVOID param);
    // Replaces the page. The markup is UTF-8; the base address resolves the
    // page's references. Raises document-complete when the page stands.
    bool LoadHtml(const std::string& utf8, const std::string& baseUrl);
    // Bytes for an address: answers a load-data request under way, replaces a
    // picture the page shows, or waits for the page to ask.
    bool DataReady(const std::string& url, const std::string& bytes);

    Document* Page() const { return document_.get(); }
    Node* Root() const;

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Applies pending style, content and layout changes, invalidates what
    // they changed and places child windows.
    void Flush();
    // The element is drawn again; with remeasure the page is laid out again.
    void Update(Node* node, bool remeasure);
    // Draws the update rectangle (client coordinates) into the context.
    void Paint(HDC hdc, const RECT& update);
    // What was invalidated since the last call (client coordinates, union).
    RECT TakeInvalid();

    // Input, in client coordinates. Each answers whether a handler of the
    // page consumed the event.
    bool MouseMove(int x, int y, UINT buttons, UINT altState);
    bool MouseDown(int x, int y, UINT button, UINT altState);
    bool MouseUp(int x, int y, UINT button, UINT altState);
    void MouseLeave();
    bool MouseWheel(int x, int y, int steps, UINT altState);  // steps > 0: away from the user
    bool Key(UINT cmd, UINT keyCode, UINT altState);
    void WindowFocus(bool gained);

    Node* Focus() const { return focus_; }
    // Moves the keyboard focus to the element (null: none).
    void SetFocus(Node* node, bool byMouse);
    UINT StateOf(Node* node) const;
    void SetState(Node* node, UINT set, UINT clear);

    void AttachHandler(Node* node, ElementEventProc proc, LPVOID tag, UINT subscription, bool behavior);
    bool DetachHandler(Node* node, ElementEventProc proc, LPVOID tag);

    VALUE ControlValue(Node* node);
    void SetControlValue(Node* node, const VALUE& value);

    // Content changes made through the interface: drawn again at the next flush.
    void ContentChanged(Node* node);
    // Sends a behaviour notification to the window.
    LRESULT NotifyBehavior(Node* node, UINT code, NMHDR* nm);
    // Raises a page notification through the callback; 0 without one.
    LRESULT Notify(NMHDR* nm);

    // Document::Host
    std::optional<std::string> LoadData(const std::string& url, UINT type, Node* initiator) override;
    int ViewWidth() const override { return width_; }
    int ViewHeight() const override { return height_; }

private:
    struct Held;
    RECT ToClient(const RECT& page) const;
    POINT ToPage(int x, int y) const;
    void Invalidate(const RECT& pageRect);
    void Unload();
    void AttachBehaviors();
    void PlaceControls();
    void ShowPopupFor(Node* owner, int x, int y);
    void HidePopup();
    void UpdateHover(Node* hit, int x, int y, UINT buttons, UINT altState);
    Node* ScrollableAt(Node* node, int steps) const;
    void Scroll(Node* node, int dy);
    void DrawScrollBars(HDC hdc);
    bool Dispatch(Node* target, UINT group, void* params, UINT* cmd);
    bool CallHandlers(Node* node, UINT group, void* params, bool bubbling);
    bool NativeInput(Node* node, UINT group, void* params);
    void FireMouse(Node* target, UINT cmd, int x, int y, UINT buttons, UINT altState, bool* handled);
    void Hold(Node*& slot, Node* node);

    HWND window_;
    ViewHost& host_;
    LPHTMLAYOUT_NOTIFY callback_ = nullptr;
    LPVOID callbackParam_ = nullptr;
    std::unique_ptr<Document> document_;
    int width_ = 0, height_ = 0;
    bool layoutPending_ = false;
    RECT invalid_{};
    std::vector<Node*> changed_;  // held until the next flush
    std::vector<std::pair<std::string, std::string>> ready_;  // DataReady bytes by address

    Node* focus_ = nullptr;  // each held
    Node* hover_ = nullptr;
    Node* pressed_ = nullptr;
    Node* popup_ = nullptr;
    Node* popupOwner_ = nullptr;
    POINT popupAt_;
    bool windowFocused_ = false;
    std::string cursor_;
};

}  // namespace htmlayout

#pragma once
// The window every HTML page of the editor is shown in: a class-library window
// of the page window class whose page notifications and behaviour
// notifications become virtual calls that derived windows override. Pages
// come from memory, files or the program's resources; a few helpers address
// elements by CSS selector.
#include <string>

#include "platform/htmlayout/HtmLayout.h"
#include "platform/mfc/CWnd.h"

namespace htmlayout {

namespace dom {

// An element handle that holds its element while it lives (the null element
// holds nothing).
class element {
public:
    element() = default;
    element(HELEMENT he) : he_(he) { Use(); }  // NOLINT: converts as the engine's handles do
    element(const element& other) : he_(other.he_) { Use(); }
    element(element&& other) noexcept : he_(other.he_) { other.he_ = nullptr; }
    element& operator=(const element& other) {
        if (other.he_ != he_) {
            element copy(other);
            std::swap(he_, copy.he_);
        }
        return *this;
    }
    element& operator=(element&& other) noexcept {
        std::swap(he_, other.he_);
        return *this;
    }
    ~element() {
        if (he_) HTMLayout_UnuseElement(he_);
    }

    operator HELEMENT() const { return he_; }
    bool is_valid() const { return he_ != nullptr; }

private:
    void Use() {
        if (he_) HTMLayout_UseElement(he_);
    }
    HELEMENT he_ = nullptr;
};

}  // namespace dom

class CHTMLayoutCtrl : public CWnd {
public:
    CHTMLayoutCtrl() = default;
    // Destroys the window first, while the object is still whole.
    ~CHTMLayoutCtrl() override;

    // A child window of the page window class, with the notification callback
    // registered; false when the window cannot be made.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    using CWnd::CreateEx;

    // Loads the markup (UTF-8, or text in the program's code page); false when the page is refused.
    bool LoadHtml(const void* bytes, size_t size, const char* baseUrl);
    // Loads the file with its path as the base; a file that cannot be read
    // throws std::runtime_error "Error: file not found '<path>'".
    bool LoadHtmlFile(const std::string& path);
    // The bytes of a page file; one that cannot be read throws as LoadHtmlFile does.
    static std::string ReadHtmlFile(const std::string& path);

    dom::element GetRootElement() const;
    // The first element in document order matching the CSS selector, or the null element.
    dom::element FindFirstElement(const char* selector) const;
    // On the first matching element; nothing happens when none matches.
    void SetAttribute(const char* selector, const char* name, const char* value);
    void RemoveAttribute(const char* selector, const char* name);
    void SetStyleAttribute(const char* selector, const char* name, const char* value);
    // The value of the first matching input, as text in the program's code page.
    std::string GetControlValue(const char* selector) const;

    // The page's notification callback: the registered object's OnNotify, or 0
    // when there is no object or its window is gone.
    static LRESULT NotifyCallback(UINT message, WPARAM wParam, LPARAM lParam, LPVOID param);
    // The default answer to a load-data request: the program resource the
    // address names, handed over with HTMLayoutDataReady (see ResourceRequest.h).
    static LRESULT LoadHtmlResource(HWND hwnd, LPCWSTR uri);

protected:
    virtual void OnNcDestroy();
    virtual LRESULT OnNotify(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event);
    virtual LRESULT OnBehaviorNotify(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCreateControl(NMHL_CREATE_CONTROL* notification);
    virtual LRESULT OnControlCreated(NMHL_CONTROL_CREATED* notification);
    virtual LRESULT OnDestroyControl(NMHL_DESTROY_CONTROL* notification);
    virtual LRESULT OnHyperlinkNotify(NMHL_HYPERLINK* notification);
    virtual LRESULT OnHyperlinkEnter(NMHL_HYPERLINK* notification);
    virtual LRESULT OnHyperlinkLeave(NMHL_HYPERLINK* notification);
    // Opens http, https and file links with the desktop's opener; other links are ignored.
    virtual LRESULT OnHyperlink(NMHL_HYPERLINK* notification);
    virtual LRESULT OnLoadData(NMHL_LOAD_DATA* notification);
    virtual LRESULT OnDataLoaded(NMHL_DATA_LOADED* notification);
    virtual LRESULT OnDocumentComplete();
    virtual LRESULT OnAttachBehavior(NMHL_ATTACH_BEHAVIOR* notification);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()
};

}  // namespace htmlayout

#pragma once
// The embedded web browser: a window of its own (class "WEBBROWSER") whose
// client area is the viewport of a page in the thread's browser engine
// (headless Chromium, platform/browser). It raises the browser events as
// virtual operations on the thread that created it, through its window's
// messages; navigates to files and URLs, goes back and forward, measures the
// page and takes its picture. The live preview and the snapshot browser derive
// from it. The class also silences the navigation click sound while the
// program navigates.
#include <memory>
#include <string>

#include "foundation/Image.h"
#include "platform/browser/Rect.h"
#include "platform/win32/Types.h"

namespace platform {
namespace browser {
class Page;
struct PageEvent;
}  // namespace browser
}  // namespace platform

class WebBrowser {
public:
    using HRESULT = long;
    using DISPID = long;
    using VARIANT_BOOL = short;
    static constexpr HRESULT S_OK = 0;
    static constexpr HRESULT S_FALSE = 1;
    static constexpr VARIANT_BOOL VARIANT_TRUE = -1;
    static constexpr VARIANT_BOOL VARIANT_FALSE = 0;

    // Navigate's flags.
    enum { NavigateWait = 1, NavigateNoHistory = 2 };

    // {x, y, width, height}.
    using Rect = platform::browser::Rect;

    // The arguments an event carries, by the event's own parameter names.
    struct EventArgs {
        std::string url;          // BeforeNavigate2, NavigateComplete2, DocumentComplete, NavigateError
        std::string text;         // StatusTextChange, TitleChange, PropertyChange; NavigateError's frame
        long values[2] = {0, 0};  // command, progress and its maximum, status code, positions, sizes
        VARIANT_BOOL flag = VARIANT_FALSE;
        VARIANT_BOOL* cancel = nullptr;  // events that can be cancelled; left as it is by default
    };

    // Options of a derived window.
    enum {
        // The window shows the page (frames painted as the page draws them)
        // and hands its mouse, wheel and keys to it.
        ShowsPage = 1,
        // The browser starts at the first Navigate instead of in Create, and
        // its page opens while the thread's messages go on: that Navigate
        // runs once the page is there, and a failure comes to OpenFailed.
        StartsOnNavigate = 2,
    };

    WebBrowser();
    explicit WebBrowser(int options);
    // Destroys the window and the page; never throws.
    virtual ~WebBrowser();
    WebBrowser(const WebBrowser&) = delete;
    WebBrowser& operator=(const WebBrowser&) = delete;

    // The host window and its page, the viewport the window's client size.
    // Failures are std::runtime_error: "cannot create browser window", or
    // "cannot create browser instance" with the reason on the next line. What
    // was built stays until Destroy.
    virtual void Create(HWND parent, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                        const char* title);
    virtual void Destroy();

    // The browser's events in their order; each does nothing by default.
    virtual void BeforeNavigate2(const std::string& url, long flags, const std::string& targetFrame,
                                 const std::string& postData, const std::string& headers, VARIANT_BOOL* cancel) {}
    virtual void ClientToHostWindow(long* width, long* height) {}
    virtual void CommandStateChange(long command, VARIANT_BOOL enable) {}
    virtual void DocumentComplete(const std::string& url) {}
    virtual void DownloadBegin() {}
    virtual void DownloadComplete() {}
    virtual void FileDownload(VARIANT_BOOL activeDocument, VARIANT_BOOL* cancel) {}
    virtual void NavigateComplete2(const std::string& url) {}
    virtual void NavigateError(const std::string& url, const std::string& frame, long statusCode,
                               VARIANT_BOOL* cancel) {}
    virtual void NewWindow2(VARIANT_BOOL* cancel) {}
    virtual void OnFullScreen(VARIANT_BOOL fullScreen) {}
    virtual void OnMenuBar(VARIANT_BOOL menuBar) {}
    virtual void OnQuit() {}
    virtual void OnStatusBar(VARIANT_BOOL statusBar) {}
    virtual void OnTheaterMode(VARIANT_BOOL theaterMode) {}
    virtual void OnToolBar(VARIANT_BOOL toolBar) {}
    virtual void OnVisible(VARIANT_BOOL visible) {}
    virtual void PrintTemplateInstantiation() {}
    virtual void PrintTemplateTeardown() {}
    virtual void PrivacyImpactedStateChange(VARIANT_BOOL impacted) {}
    virtual void ProgressChange(long progress, long progressMax) {}
    virtual void PropertyChange(const std::string& property) {}
    virtual void SetSecureLockIcon(long secureLockIcon) {}
    virtual void StatusTextChange(const std::string& text) {}
    virtual void TitleChange(const std::string& text) {}
    virtual void WindowClosing(VARIANT_BOOL isChildWindow, VARIANT_BOOL* cancel) {}
    virtual void WindowSetHeight(long height) {}
    virtual void WindowSetLeft(long left) {}
    virtual void WindowSetResizable(VARIANT_BOOL resizable) {}
    virtual void WindowSetTop(long top) {}
    virtual void WindowSetWidth(long width) {}

    // StartsOnNavigate: the page could not open; the text as Navigate would
    // have thrown it. The next Navigate tries again.
    virtual void OpenFailed(const std::string& message) {}

    // The host window's messages: WM_SIZE gives the page the new client size,
    // WM_ERASEBKGND erases nothing, the page's event message raises its events.
    virtual LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The host's user-interface options: no help menu, no 3-D border (6), the
    // default double-click; derived windows answer their own.
    virtual HRESULT GetHostInfo(DWORD* flags, DWORD* doubleClick);

    // Raises the event with that identifier (BeforeNavigate2 250, ...); S_FALSE
    // for an identifier that names none. DocumentComplete first marks the
    // document complete.
    HRESULT Invoke(DISPID id, EventArgs& args);

    // Returns at once unless NavigateWait is given: then the thread's messages
    // are handled until the document is complete (a quit request ends the wait
    // and stays queued). A path (no "scheme:") is shown as a file. Failure:
    // "cannot navigate to location".
    void Navigate(const std::string& url, int flags);
    // False when there is no page to go to (or no browser).
    bool GoBack();
    bool GoForward();

    // The element the selector finds first, in document coordinates: "GetElementRect failed".
    Rect GetElementRect(const std::string& selector);
    // The script expression's value as text: "Evaluate failed".
    std::string Evaluate(const std::string& expression);
    // The union of the body's children; {0, 0, 0, 0} without a browser: "GetContentRect failed".
    Rect GetContentRect();
    // The client area's picture (32-bit ARGB), cropped to the rectangle when it
    // has a width and a height: "GetBitmap failed".
    gfx::Image GetBitmap(const Rect& rect);

    HWND GetHostWindow() const { return hwnd_; }
    // ShowsPage: how many of the page's frames the window has received.
    unsigned FrameCount() const { return frames_; }
    bool IsDocumentComplete() const { return documentComplete_; }
    // The browser behind the window has ended (the next Navigate starts a
    // new one); the reason as the engine gave it.
    bool HasEnded() const;
    std::string EndReason() const;
    // StartsOnNavigate: the page is still opening.
    bool IsOpening() const;

    // Nested: only the first silence and the last restore touch the registry.
    // Each answers whether its registry work succeeded; neither throws.
    static bool SilenceNavigationSound();
    static bool RestoreNavigationSound();

private:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool OnPageEvent(const platform::browser::PageEvent& event);
    void OpenPage();
    void FinishOpening();
    void PaintFrame();
    // ShowsPage: true when the message was input for the page.
    bool ForwardInput(UINT message, WPARAM wParam, LPARAM lParam);

    int options_ = 0;
    HWND hwnd_ = nullptr;
    std::unique_ptr<gfx::Image> frame_;
    unsigned frames_ = 0;
    bool trackingLeave_ = false;
    std::unique_ptr<platform::browser::Page> page_;
    bool documentComplete_ = false;
};

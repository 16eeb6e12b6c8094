/*
 * Hosts a browser page in a window and turns what the page reports into virtual event calls. The
 * page's notifications are posted to the window, whose procedure has the page dispatch its events;
 * these pass through OnPageEvent, which packs the arguments, and Invoke, which picks the handler.
 * The page is opened either by Create or by the first Navigate, depending on the options. A
 * waiting Navigate pumps the thread's messages itself, so handlers can run, and even destroy the
 * browser, before it returns.
 */
#include "foundation/WebBrowser.h"

#include <chrono>
#include <stdexcept>

#include "platform/base/CodePage.h"
#include "platform/browser/Page.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/gdi/Objects.h"

using platform::browser::Page;
using platform::browser::PageEvent;

namespace {

const char* const kClassName = "WEBBROWSER";

// A page that does not finish loading gives up the wait after this long.
constexpr auto kWaitLimit = std::chrono::seconds(30);

// The message the page's events arrive by: one number per process.
UINT EventsMessage() {
    static const UINT message = RegisterWindowMessageA("WebBrowserPageEvents");
    return message;
}

// The message that tells the window its page has opened (or failed to).
UINT OpenedMessage() {
    static const UINT message = RegisterWindowMessageA("WebBrowserPageOpened");
    return message;
}

// The operation's own words, then on the next line what went wrong.
[[noreturn]] void Fail(const char* text, const std::exception& cause) {
    throw std::runtime_error(std::string(text) + "\n" + cause.what());
}

// "scheme:" at the start makes a URL; anything else is a path.
bool HasScheme(const std::string& text) {
    const std::string::size_type colon = text.find(':');
    if (colon == std::string::npos || colon < 2)  // a single letter is a drive, not a scheme
        return false;
    for (std::string::size_type i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

}  // namespace

WebBrowser::WebBrowser() = default;

WebBrowser::WebBrowser(int options) : options_(options) {}

WebBrowser::~WebBrowser() {
    try {
        // In a destructor the call reaches this class's Destroy, not an override; a derived class
        // with its own teardown must run it in its own destructor.
        Destroy();
    } catch (...) {
        // A destructor that runs while another exception travels must not throw.
    }
}

void WebBrowser::Create(HWND parent, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                        const char* title) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &WebBrowser::StaticWindowProc;
    // Room for the object pointer, which StaticWindowProc keeps at offset 0 of the window's extra
    // bytes.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // a class that is there already is fine

    // The last argument comes back as lpCreateParams in the creation messages, which arrive before
    // this call returns and so before hwnd_ is set.
    hwnd_ = CreateWindowExA(exStyle, kClassName, title, style, x, y, width, height, parent, nullptr, nullptr, this);
    if (!hwnd_)
        throw std::runtime_error("cannot create browser window");
    if (!(options_ & StartsOnNavigate))
        OpenPage();
}

void WebBrowser::OpenPage() {
    RECT client = {};
    GetClientRect(hwnd_, &client);
    const HWND host = hwnd_;
    // Posting returns without running a handler, so events are raised later, from the window's
    // message handling on its own thread. The handle is captured by value because Destroy clears
    // hwnd_.
    auto notify = [host] { PostMessage(host, EventsMessage(), 0, 0); };
    auto handler = [this](const PageEvent& event) { return OnPageEvent(event); };
    try {
        if (options_ & StartsOnNavigate)
            page_ = std::make_unique<Page>(client.right - client.left, client.bottom - client.top, notify, handler,
                                           [host] { PostMessage(host, OpenedMessage(), 0, 0); });
        else
            page_ = std::make_unique<Page>(client.right - client.left, client.bottom - client.top, notify, handler);
    } catch (const std::exception& e) {
        Fail("cannot create browser instance", e);
    }
    if (options_ & ShowsPage)
        page_->StartScreencast();
}

void WebBrowser::FinishOpening() {
    // The opened message can come late: a waiting Navigate may have finished the opening already,
    // or the page may be gone.
    if (!page_ || !page_->Opening())
        return;
    try {
        page_->FinishOpening();
    } catch (const std::exception& e) {
        // Released before OpenFailed is called, so that a Navigate from that handler or later
        // finds no page and opens a new one.
        page_.reset();
        // The same three-line text that Navigate builds when OpenPage fails inside it: its own
        // words, those of OpenPage, then the cause.
        OpenFailed(std::string("cannot navigate to location\ncannot create browser instance\n") + e.what());
        return;
    }
    page_->DispatchEvents();
}

bool WebBrowser::IsOpening() const { return page_ && page_->Opening(); }

void WebBrowser::Destroy() {
    page_.reset();
    frame_.reset();
    if (hwnd_) {
        const HWND hwnd = hwnd_;
        // Cleared first because DestroyWindow sends WM_NCDESTROY to WindowProc before it returns;
        // with hwnd_ null, the branch for a window destroyed by its parent is skipped. A second
        // Destroy finds nothing left to do.
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

LRESULT CALLBACK WebBrowser::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WebBrowser*>(GetWindowLongPtrA(hwnd, 0));
    // Messages that come before WM_NCCREATE find no pointer stored and go to the default
    // procedure.
    if (!self && (message == WM_NCCREATE || message == WM_CREATE)) {
        self = static_cast<WebBrowser*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
    }
    return self ? self->WindowProc(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
}

// The browser's own messages are registered at run time, so their numbers cannot be case labels
// and are compared in a chain. An events message left in the queue after the page has gone falls
// through to the default procedure.
LRESULT WebBrowser::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY && hwnd == hwnd_) {
        // Destroyed with its parent: Destroy has no window left to destroy.
        hwnd_ = nullptr;
        page_.reset();
        frame_.reset();
    } else if (message == WM_SIZE) {
        if (page_) {
            try {
                // The client width is in the low word and the height in the high word: 0x02580320
                // is 800 by 600.
                page_->Resize(LOWORD(lParam), HIWORD(lParam));
            } catch (const std::exception&) {
                // A browser that has ended takes the size when it opens again.
            }
        }
    } else if (message == WM_ERASEBKGND) {
        // A nonzero answer tells Windows that the background is done, so the black class brush is
        // not painted between frames.
        return 1;
    } else if (message == WM_PAINT && (options_ & ShowsPage)) {
        // Windows repeats WM_PAINT until the area is validated, and this branch does not reach the
        // default procedure, so the validation has to happen in PaintFrame.
        PaintFrame();
        return 0;
    } else if ((options_ & ShowsPage) && ForwardInput(message, wParam, lParam)) {
        return 0;
    } else if (message == OpenedMessage()) {
        FinishOpening();
        return 0;
    } else if (message == EventsMessage() && page_) {
        page_->DispatchEvents();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

WebBrowser::HRESULT WebBrowser::GetHostInfo(DWORD* flags, DWORD* doubleClick) {
    *flags = 6;
    *doubleClick = 0;
    return S_OK;
}

// Translates a page event into the numbered event and its arguments. The result matters for
// BeforeNavigate, where true cancels the navigation; the other kinds answer false.
bool WebBrowser::OnPageEvent(const PageEvent& event) {
    EventArgs args;
    args.url = platform::Utf8ToAnsi(event.url);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    args.cancel = &cancel;
    switch (event.kind) {
    case PageEvent::BeforeNavigate:
        Invoke(250, args);
        // Any nonzero value cancels, not just VARIANT_TRUE (-1).
        return cancel != VARIANT_FALSE;
    case PageEvent::NavigateComplete:
        Invoke(252, args);
        break;
    case PageEvent::DocumentComplete:
        Invoke(259, args);
        break;
    case PageEvent::NavigateError:
        args.text = "";  // the top frame
        args.values[0] = -1;
        Invoke(271, args);
        break;
    case PageEvent::CommandStateChange:
        args.values[0] = event.command;
        args.flag = event.enabled ? VARIANT_TRUE : VARIANT_FALSE;
        Invoke(105, args);
        break;
    case PageEvent::Frame:
        if (options_ & ShowsPage) {
            // Decoded into a new image first, so a picture that comes out without a width leaves
            // the previous frame on show and is not counted.
            auto frame = std::make_unique<gfx::Image>(1, 1, gfx::PixelFormat32bppARGB);
            frame->Load(event.text);
            if (frame->GetWidth() > 0) {
                frame_ = std::move(frame);
                ++frames_;
                InvalidateRect(hwnd_, nullptr, FALSE);
            }
        }
        break;
    case PageEvent::Ended:
        break;
    }
    return false;
}

// The caller fills in the fields that the event uses. args.cancel is null by default, so whoever
// raises a cancellable event must point it at a variable if a handler is to write through it.
WebBrowser::HRESULT WebBrowser::Invoke(DISPID id, EventArgs& args) {
    switch (id) {
    case 250: BeforeNavigate2(args.url, args.values[0], args.text, "", "", args.cancel); break;
    // Passed by address: the handler can change the size, and the caller finds the result in
    // args.values.
    case 268: ClientToHostWindow(&args.values[0], &args.values[1]); break;
    case 105: CommandStateChange(args.values[0], args.flag); break;
    case 259:
        // Raised once the document's ready state is "complete".
        documentComplete_ = true;
        // The flag is set before the handler runs, so the handler sees IsDocumentComplete as true,
        // and a waiting Navigate that it starts can clear the flag again for its own document.
        DocumentComplete(args.url);
        break;
    case 106: DownloadBegin(); break;
    case 104: DownloadComplete(); break;
    case 270: FileDownload(args.flag, args.cancel); break;
    case 252: NavigateComplete2(args.url); break;
    case 271: NavigateError(args.url, args.text, args.values[0], args.cancel); break;
    case 251: NewWindow2(args.cancel); break;
    case 258: OnFullScreen(args.flag); break;
    case 256: OnMenuBar(args.flag); break;
    case 253: OnQuit(); break;
    case 257: OnStatusBar(args.flag); break;
    case 260: OnTheaterMode(args.flag); break;
    case 255: OnToolBar(args.flag); break;
    case 254: OnVisible(args.flag); break;
    case 225: PrintTemplateInstantiation(); break;
    case 226: PrintTemplateTeardown(); break;
    case 272: PrivacyImpactedStateChange(args.flag); break;
    case 108: ProgressChange(args.values[0], args.values[1]); break;
    case 112: PropertyChange(args.text); break;
    case 269: SetSecureLockIcon(args.values[0]); break;
    case 102: StatusTextChange(args.text); break;
    case 113: TitleChange(args.text); break;
    case 263: WindowClosing(args.flag, args.cancel); break;
    case 267: WindowSetHeight(args.values[0]); break;
    case 264: WindowSetLeft(args.values[0]); break;
    case 262: WindowSetResizable(args.flag); break;
    case 265: WindowSetTop(args.values[0]); break;
    case 266: WindowSetWidth(args.values[0]); break;
    default: return S_FALSE;
    }
    return S_OK;
}

// Opens the page if that was put off, starts the navigation and, with NavigateWait, pumps messages
// until DocumentComplete has been raised. Each failure on the way, including an exception from
// OpenPage, leaves through the catch at the end with this operation's words in front.
void WebBrowser::Navigate(const std::string& url, int flags) {
    try {
        if (!page_ && hwnd_ && (options_ & StartsOnNavigate))
            OpenPage();
        if (!page_)
            throw std::runtime_error("there is no browser");
        const std::string text = platform::AnsiToUtf8(url);
        // Cleared before the navigation starts; clearing it afterwards could wipe out a completion
        // already reported, and the wait would then run to its limit.
        if (flags & NavigateWait)
            documentComplete_ = false;
        page_->Navigate(HasScheme(text) ? text : platform::browser::FileUrl(text), (flags & NavigateNoHistory) != 0);
        if (!(flags & NavigateWait))
            return;
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (!documentComplete_) {
            // Checked on each turn because a handler run by DispatchMessage may have called
            // Destroy.
            if (!page_)
                throw std::runtime_error("the browser was destroyed");
            if (page_->Opening()) {
                // Waiting is what the caller asked for: open the page here.
                page_->FinishOpening();
                page_->DispatchEvents();
                continue;
            }
            // A browser that has ended will not complete the document, so its reason is reported
            // at once instead of after the time limit.
            if (page_->Ended())
                throw std::runtime_error(page_->EndReason());
            MSG msg;
            // Looks without removing, so that WM_QUIT can be left in the queue. A return on that
            // path does not mean the page has loaded; IsDocumentComplete tells.
            if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                if (msg.message == WM_QUIT)
                    return;  // stays queued for the loop that ends the thread
                PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
                TranslateMessage(&msg);
                DispatchMessage(&msg);
                continue;
            }
            // With 12.4 seconds gone, 17600 ms remain. The cast drops fractions, so less than one
            // millisecond counts as time out.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                throw std::runtime_error("the page did not finish loading within 30 seconds");
            // Sleeps until a message arrives or the time runs out. Page events come as posted
            // messages and therefore wake it; the result is not needed, since the loop checks
            // everything again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
        }
    } catch (const std::exception& e) {
        Fail("cannot navigate to location", e);
    }
}

bool WebBrowser::HasEnded() const { return page_ && page_->Ended(); }

std::string WebBrowser::EndReason() const { return page_ ? page_->EndReason() : std::string(); }

// An exception from the page is answered with false too, so a caller cannot tell a failure from an
// empty history.
bool WebBrowser::GoBack() {
    try {
        return page_ && page_->GoBack();
    } catch (const std::exception&) {
        return false;
    }
}

bool WebBrowser::GoForward() {
    try {
        return page_ && page_->GoForward();
    } catch (const std::exception&) {
        return false;
    }
}

WebBrowser::Rect WebBrowser::GetElementRect(const std::string& selector) {
    try {
        if (!page_)
            throw std::runtime_error("there is no browser");
        return page_->ElementRect(platform::AnsiToUtf8(selector));
    } catch (const std::exception& e) {
        Fail("GetElementRect failed", e);
    }
}

std::string WebBrowser::Evaluate(const std::string& expression) {
    try {
        if (!page_)
            throw std::runtime_error("there is no browser");
        // Text crosses this boundary in the ANSI code page outside and in UTF-8 inside, hence a
        // conversion in each direction.
        return platform::Utf8ToAnsi(page_->Evaluate(platform::AnsiToUtf8(expression)));
    } catch (const std::exception& e) {
        Fail("Evaluate failed", e);
    }
}

WebBrowser::Rect WebBrowser::GetContentRect() {
    // Unlike GetElementRect and Evaluate, a missing page gives an empty rectangle here instead of
    // an exception.
    if (!page_)
        return Rect();
    try {
        return page_->ContentRect();
    } catch (const std::exception& e) {
        Fail("GetContentRect failed", e);
    }
}

gfx::Image WebBrowser::GetBitmap(const Rect& rect) {
    try {
        if (!page_)
            throw std::runtime_error("there is no browser");
        RECT client = {};
        GetClientRect(hwnd_, &client);
        // The canvas takes the client size, whatever the size of the screenshot.
        gfx::Image image(client.right - client.left, client.bottom - client.top, gfx::PixelFormat32bppARGB);
        gfx::Image shot(1, 1, gfx::PixelFormat32bppARGB);
        shot.Load(page_->Screenshot());
        gfx::Image::DrawAt(shot, image);
        // Cropping comes after drawing, so the rectangle is in client coordinates. Both sizes must
        // be positive: {10, 20, 100, 0} returns the whole client area.
        if (rect.width > 0 && rect.height > 0)
            image.Crop(rect.x, rect.y, rect.width, rect.height);
        return image;
    } catch (const std::exception& e) {
        Fail("GetBitmap failed", e);
    }
}

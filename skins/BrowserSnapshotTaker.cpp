/*
 * Turns a menu scheme into a picture by writing its preview page, loading that page in a browser
 * window placed off the screen and copying the window's content. TakeSnapshot runs the steps in a
 * fixed order: the scheme is applied to a sample project, the generator writes the page, and the
 * message loop runs until the page reports that its pop-up is open. The report is a navigation to
 * a made-up address, which a script added to the page starts and the browser's event handler
 * cancels. Failures along the way are thrown as exceptions that name the scheme or the page.
 */
#include "skins/BrowserSnapshotTaker.h"

#include <unistd.h>

#include <stdexcept>

#include "document/ElementTree.h"
#include "generator/OutputCreator.h"
#include "generator/base/Utils.h"
#include "platform/browser/Page.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "skins/SchemeDiskMapper.h"

namespace {

// Must be the same text as the address in the script that PreparePage writes; if they differ, the
// page is never taken as ready.
const char* const kReadyUrl = "event:ready";

// The first call text that starts with `start` and ends with the first ")"
// after it; empty when either is missing.
CString FirstCall(const CString& text, const char* start) {
    const int from = text.Find(start);
    if (from < 0)
        return CString();
    // The search starts at the call itself, so a ")" earlier in the text does not count. In "a();
    // exM(2); b()" the call starts at 5 and its ")" is at 10, so 10 - 5 + 1 = 6 characters are
    // taken: "exM(2)".
    const int to = text.Find(')', from);
    return to < 0 ? CString() : text.Mid(from, to - from + 1);
}

// Gives the generator's work folder its usual name back, however the
// rendering ends.
class WorkSubfolderReset {
public:
    // Has to be spelled out, because declaring the copy constructor, even as deleted, removes the
    // implicit default one.
    WorkSubfolderReset() = default;
    ~WorkSubfolderReset() { OutputCreator::ResetWorkSubfolder(); }
    WorkSubfolderReset(const WorkSubfolderReset&) = delete;
    WorkSubfolderReset& operator=(const WorkSubfolderReset&) = delete;
};

}  // namespace

void BrowserSnapshotTaker::WebBrowser::BeforeNavigate2(const std::string& url, long, const std::string&,
                                                       const std::string&, const std::string&,
                                                       VARIANT_BOOL* cancel) {
    OnBeforeNavigate(url, cancel);
}

void BrowserSnapshotTaker::WebBrowser::OnBeforeNavigate(const std::string& url, VARIANT_BOOL* cancel) {
    if (url != kReadyUrl)
        return;
    // A signal counts only after the expected page has been shown, so a late one from the page
    // before is ignored. Once set, the flag stays until the next Expect. The navigation is
    // cancelled in both cases, since there is nothing to load at that address.
    ready_ = ready_ || shown_;
    *cancel = VARIANT_TRUE;
}

void BrowserSnapshotTaker::WebBrowser::NavigateComplete2(const std::string& url) {
    // The addresses are compared as plain text, so Expect needs exactly the string that is passed
    // to Navigate.
    if (url == expected_)
        shown_ = true;
}

// Has to be called before Navigate. It also clears what the last page left behind, so one browser
// can serve many snapshots.
void BrowserSnapshotTaker::WebBrowser::Expect(const std::string& url) {
    expected_ = url;
    shown_ = false;
    ready_ = false;
}

BrowserSnapshotTaker::BrowserSnapshotTaker(SchemeDiskMapper&, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
    // Wholly off the screen, laid out and painted at that size.
    browser_.Create(GetDesktopWindow(), -640, -480, 640, 480, WS_POPUP, WS_EX_TOOLWINDOW, "");
    ShowWindow(browser_.GetHostWindow(), SW_SHOWNORMAL);
    ::WebBrowser::SilenceNavigationSound();
}

// Ends the silence that the constructor began; the two calls form a pair.
BrowserSnapshotTaker::~BrowserSnapshotTaker() { ::WebBrowser::RestoreNavigationSound(); }

gfx::Image BrowserSnapshotTaker::TakeSnapshot(const Scheme& scheme) {
    ApplyScheme(scheme);
    RenderPage(scheme);
    WaitUntilReady(scheme);
    return browser_.GetBitmap(browser_.GetContentRect());
}

void BrowserSnapshotTaker::ApplyScheme(const Scheme& scheme) {
    // The project is a member and is used again for each snapshot, so settings and items of the
    // last scheme have to go first.
    project_.Reset();
    ElementTree::AddSampleItems(project_, &dispatch_, nullptr);
    ElementTree::AddPlaceholders(-1, project_, &dispatch_);
    // The name also names the work folder that the generator fills and
    // empties: it must stay a name inside the temporary folder.
    const std::string& name = scheme.qbs.name;
    // The name is checked first, and a name that fails never reaches LoadScheme.
    if (!SchemeDiskMapper::IsBareName(name) || !CMenuProject::LoadScheme(true, name.c_str(), &project_, &dispatch_))
        throw Exception(Utils::FormatMessage("unable to apply scheme \"%1%\"", name));
    // Has to follow the loading, as it works from the settings the scheme has just brought in.
    CMenuProject::UpdateDerivedSettings(project_);
    // The pop-up is to be fully open at once.
    project_.menuSettings.FadingTime() = 0;
    project_.menuSettings.DelayBeforeOpen() = 0;
}

void BrowserSnapshotTaker::RenderPage(const Scheme& scheme) {
    CString page;
    {
        // The generator's state is the program's: hold it while this page is
        // written, not while the browser shows it.
        auto lock = OutputCreator::StateLock();
        OutputCreator::SetWorkSubfolder(scheme.qbs.name.c_str(), true);
        // Declared after the lock and so destroyed before it: the folder gets its usual name back
        // while the generator's state is still held, also when an exception leaves the block.
        WorkSubfolderReset reset;
        // The path is put together after the subfolder is set, since the work folder depends on
        // it.
        page = JoinPath(GetWorkFolder(), OutputCreator::GetPreviewPageName());
        ::unlink(page.GetString());
        // The old page was deleted just before. If the generator writes none, PreparePage finds
        // nothing to read and fails, instead of showing the last page again.
        OutputCreator::Preview(project_);
        if (!PreparePage(page))
            throw Exception(Utils::FormatMessage("unable to prepare the snapshot page \"%1%\"", page.GetString()));
    }
    const std::string url = platform::browser::FileUrl(page.GetString());
    // Comes before Navigate, so that no event of the new page can arrive while the old address is
    // still expected.
    browser_.Expect(url);
    browser_.Navigate(url, 0);
}

void BrowserSnapshotTaker::WaitUntilReady(const Scheme& scheme) {
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    while (!browser_.IsReady()) {
        MSG msg;
        // The message is only looked at here, so that WM_QUIT can stay in the queue; others are
        // removed below.
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (msg.message == WM_QUIT)
                return;  // left in the queue for the loop that ends the thread
            PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            // Back to the top, because the message just handled may have carried the ready signal.
            // The browser's end and the deadline are looked at once the queue is empty.
            continue;
        }
        if (browser_.HasEnded())
            throw Exception(Utils::FormatMessage("unable to render the snapshot of \"%1%\"", scheme.qbs.name),
                            std::runtime_error(browser_.EndReason()));
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw Exception(Utils::FormatMessage("the snapshot page of \"%1%\" did not become ready within %2% seconds",
                                                 scheme.qbs.name,
                                                 std::chrono::duration_cast<std::chrono::seconds>(timeout_).count()));
        idle();
        // With no handles to wait for, the thread sleeps until a message arrives or the remaining
        // time is over, so the loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

// Joins the two calls into statements. "chgBg(1)" and "exM(2)" give "chgBg(1);exM(2);". Without
// the first there is no leading semicolon, and with neither the result is ";", an empty statement
// that leaves the script valid.
CString BrowserSnapshotTaker::ExtractExpandCalls(const CString& text) {
    const CString a = FirstCall(text, "chgBg(");
    const CString b = FirstCall(text, "exM(");
    return a + (a.IsEmpty() ? "" : ";") + b + ";";
}

bool BrowserSnapshotTaker::PreparePage(const CString& page) {
    CString text;
    if (!ReadTextFile(page, text))
        return false;
    const CString calls = ExtractExpandCalls(text);
    // The navigation comes after the calls, so the signal is sent when the pop-up has been opened.
    // The function runs from the page's load handler.
    const CString script = "<script type='text/javascript'>function expand(){" + calls +
                           "window.navigate('event:ready');}addLoadHandler('expand');</script>";
    // The script takes the place of the closing body tag, which HTML allows to be left out. A page
    // without that tag gets no script and would never report ready.
    text.Replace("</body>", script.GetString());
    return WriteStringToFile(text, page);
}

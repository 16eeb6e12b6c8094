#include "skins/BrowserSnapshotTaker.h"

#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "document/ElementTree.h"
#include "foundation/WebBrowser.h"
#include "generator/OutputCreator.h"
#include "generator/base/Utils.h"
#include "platform/browser/Page.h"
#include "platform/win32/Messages.h"
#include "skins/SchemeDiskMapper.h"

using platform::browser::Page;
using platform::browser::PageEvent;

namespace {

// The off-screen window the page is laid out in.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

const char* const kReadyUrl = "event:ready";

// The operation's own words, then on the next line what went wrong.
[[noreturn]] void Fail(const char* text, const std::exception& cause) {
    throw std::runtime_error(std::string(text) + "\n" + cause.what());
}

// The first call text that starts with `start` and ends with the first ")"
// after it; empty when either is missing.
CString FirstCall(const CString& text, const char* start) {
    const int from = text.Find(start);
    if (from < 0)
        return CString();
    const int to = text.Find(')', from);
    return to < 0 ? CString() : text.Mid(from, to - from + 1);
}

// Gives the generator's work folder its usual name back, however the
// rendering ends.
class WorkSubfolderReset {
public:
    WorkSubfolderReset() = default;
    ~WorkSubfolderReset() { OutputCreator::ResetWorkSubfolder(); }
    WorkSubfolderReset(const WorkSubfolderReset&) = delete;
    WorkSubfolderReset& operator=(const WorkSubfolderReset&) = delete;
};

}  // namespace

const unsigned BrowserSnapshotTaker::kPageEventsMessage = WM_APP + 0x109;

BrowserSnapshotTaker::BrowserSnapshotTaker(SchemeDiskMapper&, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
    const DWORD thread = GetCurrentThreadId();
    try {
        page_ = std::make_unique<Page>(
            kWidth, kHeight, [thread] { PostThreadMessage(thread, kPageEventsMessage, 0, 0); },
            [this](const PageEvent& event) { return OnPageEvent(event); });
    } catch (const std::exception& e) {
        Fail("cannot create browser instance", e);
    }
    WebBrowser::SilenceNavigationSound();
}

BrowserSnapshotTaker::~BrowserSnapshotTaker() { WebBrowser::RestoreNavigationSound(); }

gfx::Image BrowserSnapshotTaker::TakeSnapshot(const Scheme& scheme) {
    ApplyScheme(scheme);
    RenderPage(scheme);
    WaitUntilReady(scheme);
    return GetBitmap();
}

void BrowserSnapshotTaker::ApplyScheme(const Scheme& scheme) {
    project_.Reset();
    ElementTree::AddSampleItems(project_, &dispatch_, nullptr);
    ElementTree::AddPlaceholders(-1, project_, &dispatch_);
    // The name also names the work folder that the generator fills and
    // empties: it must stay a name inside the temporary folder.
    const std::string& name = scheme.qbs.name;
    if (!SchemeDiskMapper::IsBareName(name) || !CMenuProject::LoadScheme(true, name.c_str(), &project_, &dispatch_))
        throw Exception(Utils::FormatMessage("unable to apply scheme \"%1%\"", name));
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
        WorkSubfolderReset reset;
        page = JoinPath(GetWorkFolder(), OutputCreator::GetPreviewPageName());
        ::unlink(page.GetString());
        OutputCreator::Preview(project_);
        if (!PreparePage(page))
            throw Exception(Utils::FormatMessage("unable to prepare the snapshot page \"%1%\"", page.GetString()));
    }
    ready_ = false;
    shown_ = false;
    url_ = platform::browser::FileUrl(page.GetString());
    try {
        page_->Navigate(url_, false);
    } catch (const std::exception& e) {
        Fail("cannot navigate to location", e);
    }
}

bool BrowserSnapshotTaker::OnPageEvent(const PageEvent& event) {
    if (event.kind == PageEvent::NavigateComplete && event.url == url_)
        shown_ = true;
    if (event.kind != PageEvent::BeforeNavigate || event.url != kReadyUrl)
        return false;
    // A signal of the page shown before this one is late news.
    ready_ = ready_ || shown_;
    return true;
}

void BrowserSnapshotTaker::WaitUntilReady(const Scheme& scheme) {
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    for (;;) {
        // Every turn, not only on the notification: another message loop of
        // this thread may have taken that.
        page_->DispatchEvents();
        if (ready_)
            return;
        if (page_->Ended())
            throw Exception(Utils::FormatMessage("unable to render the snapshot of \"%1%\"", scheme.qbs.name),
                            std::runtime_error(page_->EndReason()));
        if (std::chrono::steady_clock::now() > deadline)
            throw Exception(Utils::FormatMessage("the snapshot page of \"%1%\" did not become ready within %2% seconds",
                                                 scheme.qbs.name,
                                                 std::chrono::duration_cast<std::chrono::seconds>(timeout_).count()));
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (msg.message == WM_QUIT)
                return;  // left in the queue for the loop that ends the thread
            PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
            if (msg.hwnd == nullptr && msg.message == kPageEventsMessage)
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else {
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

gfx::Image BrowserSnapshotTaker::GetBitmap() {
    platform::browser::Rect rect;
    try {
        rect = page_->ContentRect();
    } catch (const std::exception& e) {
        Fail("GetContentRect failed", e);
    }
    try {
        gfx::Image shot(1, 1, gfx::PixelFormat32bppARGB);
        shot.Load(page_->Screenshot());
        gfx::Image image(page_->Width(), page_->Height(), gfx::PixelFormat32bppARGB);
        gfx::Image::DrawAt(shot, image);
        if (rect.width > 0 && rect.height > 0)
            image.Crop(rect.x, rect.y, rect.width, rect.height);
        return image;
    } catch (const std::exception& e) {
        Fail("GetBitmap failed", e);
    }
}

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
    const CString script = "<script type='text/javascript'>function expand(){" + calls +
                           "window.navigate('event:ready');}addLoadHandler('expand');</script>";
    text.Replace("</body>", script.GetString());
    return WriteStringToFile(text, page);
}

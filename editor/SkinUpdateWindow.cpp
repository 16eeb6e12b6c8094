/*
 * Offers found skins in a small HTML pop-up, runs their import on a worker thread and shows its
 * progress. A button click travels from the page through OnCommandEvent and CommandSignal to the
 * handler's OnCommand, which starts the import, stops it or closes the window. Progress goes the
 * other way: the worker queues a copy and posts a message, and the window's own thread draws it.
 * Hiding the window raises Shown(false), which enables the main window again and joins a worker
 * that has ended. The handler's Connect must run before a scan, or the importer's signals reach
 * nobody here.
 */
#include "editor/SkinUpdateWindow.h"

#include <stdexcept>

#include "foundation/Exception.h"
#include "platform/base/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/gdi/Region.h"
#include "skins/SchemeImporter.h"
#include "skins/SkinGrid.h"

namespace {

const char kProgressBar[] = "<input id=\"progress\" type=\"progress\" value=\"%1%\" maxvalue=\"%2%\" />";

}  // namespace

// --- SkinUpdateWindow ---------------------------------------------------------

SkinUpdateWindow::~SkinUpdateWindow() {
    // Destroyed here, while this class's WindowProc and signals still exist; during the base
    // destructor the override would no longer be called.
    if (m_hWnd) DestroyWindow();
}

BOOL SkinUpdateWindow::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!htmlayout::CHTMLayoutCtrl::CreateEx(exStyle, style, rect, parent, id)) return FALSE;
    RECT box{};
    GetWindowRect(&box);
    // The region is measured from the window's own corner, so only the size counts. Its right and
    // bottom edges are left out, hence the extra one: 480 x 240 gives 481 x 241. The corner
    // ellipse of 24 x 24 makes a radius of 12. The system owns the region once it is set, so it is
    // not deleted here.
    SetWindowRgn(::CreateRoundRectRgn(0, 0, box.right - box.left + 1, box.bottom - box.top + 1, 24, 24), TRUE);
    return TRUE;
}

void SkinUpdateWindow::LoadPage(const std::string& file) {
    LoadHtmlFile(file);
    // Must follow the load, because it writes into elements of the page just loaded.
    ShowButtons(false);
}

void SkinUpdateWindow::SetHtml(const char* id, const std::string& html) {
    const htmlayout::dom::element element = FindFirstElement((std::string("#") + id).c_str());
    // An id that the page lacks is skipped silently, so the other parts are still filled in.
    if (!element.is_valid()) return;
    HTMLayoutSetElementHtml(element, reinterpret_cast<LPCBYTE>(html.data()), static_cast<DWORD>(html.size()),
                            0);
    HTMLayoutUpdateElement(element, TRUE);
}

void SkinUpdateWindow::ShowButtons(bool importing) {
    // OnCommandEvent compares clicks with these ids, so a change here needs the same change there.
    SetHtml("buttons", importing ? "<div id=\"button_cancel\"></div>"
                                 : "<div id=\"button_yes\"></div><div id=\"button_later\"></div>");
    SetHtml("content", "Initializing...<br /><br />" + Utils::FormatMessage(kProgressBar, 0, 0));
    if (m_hWnd) UpdateWindow();
}

void SkinUpdateWindow::ShowFound(int newCount, int updatedCount) {
    SetHtml("content", Utils::FormatMessage("Found <b>%1%</b> new and <b>%2%</b> updated skins.<br /><br />Would you "
                                            "like to import them now?",
                                            newCount, updatedCount));
    if (m_hWnd) UpdateWindow();
}

void SkinUpdateWindow::ShowProgress(const std::string& name, int index, int total) {
    // Names come from files and the shared database: shown as text, never as markup.
    SetHtml("content", Utils::FormatMessage("Importing <b>%1%</b><br /><br />", EscapeHtml(name)) +
                           Utils::FormatMessage(kProgressBar, index, total));
    // Painted at once: ShowQueuedProgress can draw several entries within one message, and the
    // steps between would otherwise not be seen.
    if (m_hWnd) UpdateWindow();
}

void SkinUpdateWindow::PostProgress(const std::string& name, int index, int total) {
    {
        // The entry is queued before the message is posted, so it is there when kProgress arrives.
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_progress.push_back(Progress{name, index, total});
    }
    // The worker never waits for the window's thread, so a Cancel that joins
    // the worker there cannot deadlock.
    if (m_hWnd) ::PostMessage(m_hWnd, kProgress, 0, 0);
}

// Empties the whole queue, oldest entry first. If three entries are queued before the first
// kProgress is handled, that message shows all three and the next two find nothing and return.
void SkinUpdateWindow::ShowQueuedProgress() {
    for (;;) {
        Progress next;
        {
            // Held only while the entry is moved out, so the worker can queue more while the page
            // is drawn.
            std::lock_guard<std::mutex> lock(m_progressMutex);
            if (m_progress.empty()) return;
            next = std::move(m_progress.front());
            m_progress.pop_front();
        }
        ShowProgress(next.name, next.index, next.total);
    }
}

LRESULT SkinUpdateWindow::OnCommandEvent(NMHL_COMMAND_CLICK* event) {
    // A missing event or element id becomes an empty string, which matches no button.
    const std::string id = event && event->szElementID ? platform::Utf16ToAnsi(event->szElementID) : std::string();
    if (id == "button_yes") CommandSignal(Yes);
    else if (id == "button_later") CommandSignal(Later);
    else if (id == "button_cancel") CommandSignal(Cancel);
    return 0;
}

LRESULT SkinUpdateWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // ShowWindow sends WM_SHOWWINDOW back through this method, and that raises Shown(false) below.
    case kHide: ShowWindow(SW_HIDE); return 0;
    case kProgress: ShowQueuedProgress(); return 0;
    case WM_CLOSE: return 0;  // only ever hidden: the handler decides when
    default: break;
    }
    const LRESULT result = htmlayout::CHTMLayoutCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_SHOWWINDOW) Shown(wParam != FALSE);
    return result;
}

// --- SkinUpdateWindowHandler ----------------------------------------------------

SkinUpdateWindowHandler::SkinUpdateWindowHandler(SkinUpdateWindow* window, SchemeImporter* importer,
                                                 CWnd* mainWindow)
    : m_window(window), m_importer(importer), m_mainWindow(mainWindow) {
    m_command = m_window->CommandSignal.connect([this](SkinUpdateWindow::Command command) { OnCommand(command); });
    m_shown = m_window->Shown.connect([this](bool shown) {
        // Comes before OnHidden, which may join the worker and open a message box owned by the
        // main window.
        EnableMainWindow(shown);
        if (!shown) OnHidden();
    });
}

SkinUpdateWindowHandler::~SkinUpdateWindowHandler() {
    // Disconnected before Stop, so what the worker reports while it winds down no longer reaches
    // the window. A slot already running on the worker is waited for by the join in Stop.
    m_found.disconnect();
    m_progress.disconnect();
    m_finished.disconnect();
    m_cancelled.disconnect();
    m_command.disconnect();
    m_shown.disconnect();
    Stop();
}

void SkinUpdateWindowHandler::Connect() {
    m_found = m_importer->SchemesFound.connect([this](int n, int u) { OnSchemesFound(n, u); });
    m_progress = m_importer->ImportProgress.connect(
        [this](const std::string& name, int i, int n) { OnImportProgress(name, i, n); });
    m_finished = m_importer->ImportFinished.connect([this] { OnImportFinished(); });
    m_cancelled = m_importer->ScanCancelled.connect([this] { OnImportFinished(); });
}

void SkinUpdateWindowHandler::OnSchemesFound(int newCount, int updatedCount) {
    // An earlier import may have left the Cancel button and its last progress on the page.
    m_window->ShowButtons(false);
    if (const HWND owner = ::GetWindow(m_window->m_hWnd, GW_OWNER)) {
        RECT outer{}, box{};
        ::GetWindowRect(owner, &outer);
        m_window->GetWindowRect(&box);
        const int width = box.right - box.left, height = box.bottom - box.top;
        // Centres the box over its owner. With an owner from 100 to 1100 and a width of 480, left
        // is (1200 - 480) / 2 = 360, which leaves 260 on both sides.
        m_window->MoveWindow((outer.left + outer.right - width) / 2, (outer.top + outer.bottom - height) / 2, width,
                             height);
    }
    m_window->ShowWindow(SW_SHOWNORMAL);
    m_window->ShowFound(newCount, updatedCount);
}

void SkinUpdateWindowHandler::OnImportProgress(const std::string& name, int index, int total) {
    m_window->PostProgress(name, index, total);
}

void SkinUpdateWindowHandler::OnImportFinished() { Close(); }

void SkinUpdateWindowHandler::OnCommand(SkinUpdateWindow::Command command) {
    switch (command) {
    case SkinUpdateWindow::Yes: StartImport(); break;
    case SkinUpdateWindow::Later: Close(); break;
    case SkinUpdateWindow::Cancel:
        // Stopped first, so the worker is already joined when the hide message is handled and
        // OnHidden shows no error for a cancelled import.
        Stop();
        Close();
        break;
    }
}

bool SkinUpdateWindowHandler::StartImport() {
    // One worker at a time: two would share the importer's pending schemes.
    if (m_running) return false;
    if (m_worker.joinable()) m_worker.join();  // ended: only its last steps remain
    m_window->ShowButtons(true);
    // Set before the thread starts: a short import could otherwise clear the flag first and leave
    // it true for good, refusing each later import.
    m_running = true;
    try {
        m_worker = std::thread([this] {
            m_importer->Run();
            m_running = false;
        });
    } catch (...) {
        // No thread was started, so nothing else would clear the flag.
        m_running = false;
        throw;
    }
    return true;
}

void SkinUpdateWindowHandler::Stop() {
    if (!m_worker.joinable()) return;
    m_importer->Cancel();
    // Messages the worker sends to this thread's windows (its snapshot
    // browser's) are answered while waiting: a bare join would wait for a
    // worker that waits for this thread.
    MSG msg{};
    // Peeking delivers sent messages but leaves posted ones queued, so no click or kHide is
    // handled inside this loop. The wait ends on a sent message or after 10 ms, and the flag is
    // read again.
    while (m_running) {
        ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    }
    m_worker.join();
}

void SkinUpdateWindowHandler::Close() {
    // Posted, so that the worker can call it; nothing is posted once the window is gone.
    if (m_mainWindow && ::IsWindow(m_mainWindow->m_hWnd) && m_window->m_hWnd)
        ::PostMessage(m_window->m_hWnd, SkinUpdateWindow::kHide, 0, 0);
}

void SkinUpdateWindowHandler::EnableMainWindow(bool shown) {
    if (m_mainWindow && m_mainWindow->m_hWnd) m_mainWindow->EnableWindow(shown ? FALSE : TRUE);
}

void SkinUpdateWindowHandler::OnHidden() {
    if (m_running || !m_worker.joinable()) return;
    m_worker.join();
    // Read after the join, when the worker can no longer change it.
    const std::string error = m_importer->GetError();
    if (!error.empty())
        ::MessageBox(m_mainWindow ? m_mainWindow->m_hWnd : nullptr,
                     ("The skins could not all be imported.\n\n" + error).c_str(), "Skins",
                     MB_OK | MB_ICONEXCLAMATION);
}

// --- SkinUpdate -----------------------------------------------------------------

std::unique_ptr<SkinUpdate> SkinUpdate::Create(CWnd* mainWindow, SchemeImporter* importer,
                                               const std::string& resourceFolder) {
    auto update = std::make_unique<SkinUpdate>();
    if (!update->window.CreateEx(0, WS_POPUP, RECT{0, 0, 480, 240}, mainWindow, 0))
        throw std::runtime_error("cannot create the skin update window");
    update->window.SetWindowText("Skin update");
    update->window.LoadPage(resourceFolder + "/skin_update_window.html");
    // The handler keeps a pointer to the window inside this struct; on the heap its address stays
    // the same when the unique_ptr is returned.
    update->handler = std::make_unique<SkinUpdateWindowHandler>(&update->window, importer, mainWindow);
    return update;
}

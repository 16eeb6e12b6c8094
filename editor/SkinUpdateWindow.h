#pragma once
// The window that offers the skins a scan found in the schemes folder for
// import (SkinUpdateWindow), and the handler that runs the import on a worker
// thread and shows its progress (SkinUpdateWindowHandler).
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <boost/signals2/signal.hpp>

#include "platform/htmlayout/HTMLayoutCtrl.h"

class SchemeImporter;

class SkinUpdateWindow : public htmlayout::CHTMLayoutCtrl {
public:
    enum Command { Yes = 1, Later = 2, Cancel = 3 };
    // Posted by any thread: WM_USER + 1 hides the window, WM_USER + 2 shows
    // the progress copies queued by PostProgress.
    static constexpr UINT kHide = WM_USER + 1;
    static constexpr UINT kProgress = WM_USER + 2;

    boost::signals2::signal<void(Command)> CommandSignal;
    boost::signals2::signal<void(bool)> Shown;

    ~SkinUpdateWindow() override;

    // Creates the window with its rounded region.
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    using htmlayout::CHTMLayoutCtrl::CreateEx;

    // Loads the page and resets it for offering; a missing file throws.
    void LoadPage(const std::string& file);
    void ShowButtons(bool importing);
    void ShowFound(int newCount, int updatedCount);
    void ShowProgress(const std::string& name, int index, int total);
    // Any thread: queues a copy of the values for the window's own thread.
    void PostProgress(const std::string& name, int index, int total);

protected:
    LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Progress {
        std::string name;
        int index;
        int total;
    };
    void SetHtml(const char* id, const std::string& html);
    void ShowQueuedProgress();

    std::mutex m_progressMutex;
    std::deque<Progress> m_progress;
};

class SkinUpdateWindowHandler {
public:
    // The main window is disabled while the update window shows. The error
    // that ends an import is shown in a message box.
    SkinUpdateWindowHandler(SkinUpdateWindow* window, SchemeImporter* importer, CWnd* mainWindow);
    // Cancels a running import and waits for its end.
    ~SkinUpdateWindowHandler();
    SkinUpdateWindowHandler(const SkinUpdateWindowHandler&) = delete;
    SkinUpdateWindowHandler& operator=(const SkinUpdateWindowHandler&) = delete;

    // Connects the importer's signals to the slots below; they stay
    // connected while the handler lives.
    void Connect();
    // The importer's slots; progress and finished run on the worker thread.
    void OnSchemesFound(int newCount, int updatedCount);
    void OnImportProgress(const std::string& name, int index, int total);
    void OnImportFinished();

    void OnCommand(SkinUpdateWindow::Command command);
    // Refused (false) while an import runs.
    bool StartImport();
    // Any thread: hides the window through its queue.
    void Close();
    void EnableMainWindow(bool shown);
    // Cancels the running import, if any, and waits for its end.
    void Stop();
    bool IsImporting() const { return m_running; }

private:
    // On the window's thread once it is hidden: the ended worker is joined
    // and the error that ended its import shown.
    void OnHidden();

    SkinUpdateWindow* m_window;
    SchemeImporter* m_importer;
    CWnd* m_mainWindow;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
    boost::signals2::scoped_connection m_found, m_progress, m_finished, m_cancelled, m_command, m_shown;
};

// The window and its handler as the user interface makes them: a 480 x 240
// pop-up owned by the main window with the page of the resource folder
// ("<program>/Resource/SkinUpdateWindow") loaded, hidden until a scan finds skins.
struct SkinUpdate {
    SkinUpdateWindow window;
    std::unique_ptr<SkinUpdateWindowHandler> handler;

    // Destroys the handler (which waits for a running import) before the window.
    ~SkinUpdate() { handler.reset(); }

    static std::unique_ptr<SkinUpdate> Create(CWnd* mainWindow, SchemeImporter* importer,
                                              const std::string& resourceFolder);
};

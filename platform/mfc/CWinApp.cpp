/*
 * Keeps the process's application object and drives it from the program's entry to its exit code.
 * The constructor stores the object in a file-level pointer that AfxGetApp hands out, so it must
 * exist before AfxWinMain runs. WM_QUIT leaves its code in quitCode_, which ExitInstance returns
 * unless an exit code was stored.
 */
#include "platform/mfc/CWinApp.h"

#include "platform/base/CodePage.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Application.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"

namespace {

CWinApp* theApp = nullptr;

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
    if (appName != nullptr)
        m_pszAppName = appName;
    theApp = this;
}

CWinApp::~CWinApp() {
    // A newer object may have taken the registration, and then it stays.
    if (theApp == this)
        theApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    MSG msg;
    LONG idleCount = 0;
    for (;;) {
        // Idle work runs only while the queue is empty, with counts 0, 1, 2 and so on until the
        // hook returns false; GetMessage then blocks. PM_NOREMOVE leaves the message in the queue
        // for GetMessage.
        while (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!platform::win32::RunIdleHook(idleCount++))
                break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quitCode_ = static_cast<int>(msg.wParam);
            return ExitInstance();
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        idleCount = 0;
    }
}

int CWinApp::ExitInstance() {
    return platform::win32::StoredExitCode().value_or(quitCode_);
}

CWinApp* AfxGetApp() { return theApp; }

CWnd* AfxGetMainWnd() { return theApp != nullptr ? theApp->m_pMainWnd : nullptr; }

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/) {
    const CWinApp* app = AfxGetApp();
    const std::string caption = app != nullptr ? app->m_pszAppName : std::string();
    return MessageBox(nullptr, text, caption.c_str(), type);
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    // A name given to the constructor wins; otherwise "/opt/tools/viewer" gives "viewer".
    if (argc > 0 && app->m_pszAppName.empty())
        app->m_pszAppName = FileNameOf(argv[0]);
    app->m_arguments.clear();
    for (int i = 1; i < argc; ++i) {
        // A "?" in place of a character would name another file or folder.
        std::string argument;
        if (!platform::TryUtf8ToAnsi(argv[i], argument)) {
            AfxMessageBox(("Error: " + platform::NotInCodePage("the command-line argument", argv[i])).c_str(),
                          MB_OK);
            return 1;
        }
        app->m_arguments.push_back(std::move(argument));
    }
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

#pragma once
// The application object of the class library: one per process, built as a
// global before main runs. AfxWinMain drives it: InitInstance, then Run (the
// message loop) when InitInstance succeeded, else ExitInstance at once.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

class CWnd;

class CWinApp {
public:
    // Registers the process's one application object; null name: the program's
    // file name without its folder becomes the title.
    explicit CWinApp(LPCTSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // Pumps the thread's messages until WM_QUIT, then answers ExitInstance.
    virtual int Run();
    // The end value: the exit code the application stored, else the code of
    // the last WM_QUIT (0 when no loop ran).
    virtual int ExitInstance();

    // The title message boxes carry.
    std::string m_pszAppName;
    // The application's main window: its end posts WM_QUIT, and the loop's
    // pre-translation walks up to it.
    CWnd* m_pMainWnd = nullptr;
    // The program's arguments after its own path, in the ANSI code page.
    std::vector<std::string> m_arguments;

private:
    int quitCode_ = 0;
};

// The registered application object, or null.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// A box with the application's title through the platform's answerer.
int AfxMessageBox(LPCTSTR text, UINT type = 0, UINT helpId = 0);
// The program's entry: fills in the arguments and runs the application object.
// An argument that the ANSI code page cannot hold ends the program with 1 and a
// message naming it, before InitInstance.
int AfxWinMain(int argc, char** argv);

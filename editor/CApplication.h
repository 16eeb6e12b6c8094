#pragma once
// The editor's application object.
#include "platform/mfc/CWinApp.h"

class CApplication : public CWinApp {
public:
    CApplication() = default;

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
};

// The code page of the editor's texts: "Settings"/"Codepage" of the application
// profile when it names a usable one, else the locale's. Runs before the
// arguments are read, since they arrive in it.
void ApplyProfileCodePage();

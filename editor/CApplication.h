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

#include "editor/CApplication.h"

#include <string>

#include "editor/AppGlobals.h"
#include "editor/Registry.h"
#include "foundation/Exception.h"
#include "foundation/GdiPlusManager.h"
#include "platform/base/CodePage.h"
#include "platform/profile/Profile.h"
#include "platform/win32/Application.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"

namespace {

// A failed start or batch action ends the process with 1, never 0.
void EndWithFailure(const std::exception& error) {
    AfxMessageBox(error.what(), MB_OK);
    platform::win32::StoreExitCode(1);
}

}  // namespace

BOOL CApplication::InitInstance() {
    try {
        if (!CWinApp::InitInstance())
            return FALSE;
        Registry* registry = Registry::Instance();
        // No COM here: the browser hosts need no OLE start.
        const ProgramOptions& options = registry->options;
        // A batch run checks no image codecs up front: it reads or writes no
        // picture until its work asks for one.
        if (!options.IsBatchRun()) gfx::GdiPlusManager::Startup();
        InitCompatibilityLayer();
        // Interactive runs show their windows on the display, which must be
        // there: without it nobody could use the window, and the loop would
        // wait for ever. Batch runs never load it.
        std::string noDisplay;
        if (!options.IsBatchRun() && !platform::win32::StartDisplay(noDisplay)) {
            if (!platform::win32::HasDisplay())
                noDisplay = "no display is available for the editor window";
            throw Registry::Exception("unable to initialize application",
                                      Registry::Exception(noDisplay + "; run with --generate, --import or --qbs"));
        }
        return registry->Init() ? TRUE : FALSE;
    } catch (const std::exception& error) {
        EndWithFailure(error);
        return FALSE;
    }
}

int CApplication::Run() {
    try {
        CWinApp::Run();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK);
        return 1;
    }
    // A window closed without a command that recorded its ending is no Done.
    return platform::win32::StoredExitCode().value_or(1);
}

int CApplication::ExitInstance() {
    try {
        Registry::Destroy();
        gfx::GdiPlusManager::Shutdown();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK);
    }
    return CWinApp::ExitInstance();
}

void ApplyProfileCodePage() {
    const int value = platform::GetPrivateProfileIntA("Settings", "Codepage", 0, "Orvanex.ini");
    const unsigned codePage = value > 0 ? static_cast<unsigned>(value) : 0u;
    platform::SetAnsiCodePage(platform::IsValidCodePage(codePage) ? codePage : 0u);
}

// setup: installs the GoLive extension into every GoLive installation found, or
// removes it (--uninstall).
#include "Plugins/GoLive/Setup/Installer.h"

#include "foundation/Process.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The user answers on the display when there is one; it is opened at the first
// box, so a run that asks nothing never loads it. Without one nobody is there
// to answer: every box goes to stderr, and a box that can be cancelled is, so
// the wait for GoLive to close ends instead of asking for ever.
class SetupAnswerer : public platform::win32::BatchAnswerer {
public:
    int AnswerMessageBox(const platform::win32::MessageBoxRequest& request) override {
        std::string noDisplay;
        if (platform::win32::StartDisplay(noDisplay))
            return platform::win32::CurrentBackend().DefaultAnswerer().AnswerMessageBox(request);
        int answer = BatchAnswerer::AnswerMessageBox(request);
        switch (request.type & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL:
        case MB_CANCELTRYCONTINUE: return IDCANCEL;
        default: return answer;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    SetupAnswerer answerer;
    platform::win32::ScopedAnswerer scope(answerer);
    std::string sourceFolder;
    try {
        sourceFolder = std::filesystem::path(Utils::Process::GetModuleFileName()).parent_path().string();
    } catch (const std::exception& e) {
        MessageBox(nullptr, e.what(), InstallerConstants::Caption, MB_OK | MB_ICONERROR);
        return 1;
    }
    return Installer(sourceFolder).Run(std::vector<std::string>(argv + 1, argv + argc));
}

// setup: installs the GoLive extension into every GoLive installation found, or
// removes it (--uninstall).
#include "Plugins/GoLive/Setup/Installer.h"

#include "foundation/Process.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Nobody is there to answer: every box goes to stderr, and a box that can be
// cancelled is, so the wait for GoLive to close ends instead of asking for ever.
class UnattendedAnswerer : public platform::win32::BatchAnswerer {
public:
    int AnswerMessageBox(const platform::win32::MessageBoxRequest& request) override {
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
    UnattendedAnswerer answerer;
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

// A stand-in for the editor in tests of the host extension. It records how it
// was started, then does what the editor's Done does: saves the project (a copy
// of the example project for a new menu), has the real Orvanex generate the
// menu as the job file says, and writes the project's path back into the job.
//
// Environment: STANDIN_LOG (a file to append "program <path>" and "arg <text>"
// lines to), STANDIN_EXIT (ends at once with that code, as Close and Cancel do),
// STANDIN_SAVE_AS (where a new menu is saved), LINTARO_BIN_DIR (Orvanex's
// folder), LINTARO_SOURCE_DIR (the example project's repository).
#include "foundation/Ini.h"
#include "foundation/Process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    if (!Env("STANDIN_LOG").empty()) {
        std::ofstream log(Env("STANDIN_LOG"), std::ios::app);
        log << "program " << fs::canonical("/proc/self/exe").string() << "\n";
        for (int i = 1; i < argc; ++i) log << "arg " << argv[i] << "\n";
    }
    if (!Env("STANDIN_EXIT").empty()) return std::atoi(Env("STANDIN_EXIT").c_str());

    std::string job, project;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--ini=", 0) == 0)
            job = arg.substr(6);
        else
            project = arg;
    }
    try {
        if (project.empty()) {
            project = Env("STANDIN_SAVE_AS");
            fs::copy_file(Env("LINTARO_SOURCE_DIR") + "/data/example/example.lzp", project,
                          fs::copy_options::overwrite_existing);
        }
        Utils::Process orvanex =
            Utils::Process::Execute(Env("LINTARO_BIN_DIR") + "/Orvanex", {"--generate", "--ini=" + job, project});
        while (orvanex.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::uint32_t code = orvanex.GetExitCode()) return static_cast<int>(code);
        Utils::Ini(job).GetSection("Output").GetKey("LzpFile").SetValue(project);
    } catch (const std::exception& e) {
        std::cerr << "standin_editor: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

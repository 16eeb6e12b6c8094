// Started programs and running programs found by name.
#include "foundation/Process.h"
#include "foundation/ProcessHandle.h"

#include "foundation/Quote.h"
#include "platform/base/SystemPath.h"
#include "platform/process/ProcessList.h"

#include <boost/algorithm/string/predicate.hpp>

#include <locale>
#include <stdexcept>

namespace Utils {

namespace {

// How the call looks on a command line, for the error message.
std::string CommandLineText(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text = Quote(program);
    for (const std::string& argument : arguments) text += " " + Quote(argument);
    return text;
}

}  // namespace

Process Process::Execute(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{platform::ToSystemPath(program)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto handle = std::make_shared<Handle>();
    handle->child = std::make_unique<platform::ChildProcess>();
    platform::SpawnOptions options;
    options.newProcessGroup = false;
    // A program named without a folder would be searched in PATH: name it from here.
    if (argv[0].find('/') == std::string::npos) argv[0] = "./" + argv[0];
    if (!handle->child->Start(argv, options))
        throw Exception(FormatMessage("unable to execute \"%1%\", %2%", CommandLineText(program, arguments),
                                      GetLastErrorMessage()));
    handle->id = handle->child->Pid();
    return Process(std::move(handle));
}

std::uint32_t Process::GetExitCode() const {
    int code = 0;
    if (!handle_ || !handle_->child || !handle_->child->GetExitCode(code)) throw Exception("unable to get exit code");
    return static_cast<std::uint32_t>(code);
}

bool Process::IsRunning() const {
    try {
        return GetExitCode() == static_cast<std::uint32_t>(platform::kStillActive);
    } catch (...) {
        return false;
    }
}

long Process::GetId() const { return handle_ ? handle_->id : 0; }

std::set<Process> Process::Find(const std::string& executableName) {
    std::vector<platform::RunningProcess> running;
    if (!platform::ListProcesses(running)) throw std::runtime_error("unable to create process snapshot");
    std::set<Process> found;
    const std::locale locale;
    for (const platform::RunningProcess& entry : running) {
        // Every match counts, whatever this process may do with it; a name the
        // code page cannot hold is no match.
        std::string name;
        if (!platform::TryFromSystemPath(entry.name, name) ||
            !boost::algorithm::iends_with(name, executableName, locale))
            continue;
        auto handle = std::make_shared<Handle>();
        handle->id = entry.pid;
        found.insert(Process(std::move(handle)));
    }
    return found;
}

bool Process::IsRunning(const std::string& executableName) { return !Find(executableName).empty(); }

}  // namespace Utils

#include "generator/ScriptOptimiser.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "generator/ChildProcess.h"
#include "generator/GenerationContext.h"
#include "generator/Utils.h"
#include "generator/UtilsSystemPath.h"

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies through a new file beside the target and a rename, so the target is
// either the old file or the whole copy. A new target gets the umask's
// permissions, a replaced one keeps its mode.
bool CopyInOneStep(const std::string& source, const std::string& target) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat from;
    if (in < 0 || ::fstat(in, &from) != 0 || !S_ISREG(from.st_mode)) {
        if (in >= 0) ::close(in);
        return false;
    }
    std::string temporary;
    int out = -1;
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temporary = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    struct stat existing;
    if (ok && ::stat(target.c_str(), &existing) == 0) ok = ::fchmod(out, existing.st_mode & 07777) == 0;
    ok = ::close(out) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool RunOptimizerIn(const CString& programFolder, const CString& input, const CString& definesFile,
                    const CString& output) {
    GenerationLog::AddText("Optimizing JavaScript file: " + output);
    CString program = JoinPath(programFolder, "extensions/Trindle");
    CString globalDefines = JoinPath(programFolder, "defines.txt");
    if (!FileExists(globalDefines)) globalDefines.Empty();
    // One argument each, whatever the paths hold: no command line is parsed.
    std::vector<CString> arguments = {
        CString(SystemPath(program)),       CString("-x"),
        CString(SystemPath(output)),        CString(SystemPath(definesFile)),
        CString(SystemPath(globalDefines)), CString(SystemPath(input)),
    };
    CString text;
    return RunProcess(arguments, true, text, false, true, 0) == 0;
}

bool RunOptimizer(const CString& input, const CString& definesFile, const CString& output) {
    return RunOptimizerIn(GetAppFolder(), input, definesFile, output);
}

ScriptCopyResult OptimizeScript(const CString& programFolder, const CString& source,
                                const CString& definesFile, const CString& target,
                                const CString& logName) {
    if (RunOptimizerIn(programFolder, source, definesFile, target)) return ScriptCopyResult::Optimized;
    GenerationLog::AddText("Error: Failed to optimize JavaScript file: " + logName);
    return CopyInOneStep(SystemPath(source), SystemPath(target)) ? ScriptCopyResult::Unprocessed
                                                                   : ScriptCopyResult::Failed;
}

/*
 * Runs the external optimiser on a script and makes sure that a failed run still leaves a usable
 * target where possible. Starting, waiting and finishing are separate steps, so a caller can do
 * other work while the optimiser runs; OptimizeScript chains them for callers that simply wait.
 * The finishing step takes the run's success as a flag and, on failure, writes the unprocessed
 * script over the target and logs which of the two outcomes it was.
 */
#include "generator/ScriptOptimiser.h"

#include <vector>

#include "generator/ChildProcess.h"
#include "generator/GenerationContext.h"
#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/base/SafeWrite.h"

std::vector<CString> OptimizerArguments(const CString& programFolder, const CString& input,
                                        const CString& definesFile, const CString& output) {
    CString program = JoinPath(programFolder, "extensions/Trindle");
    CString globalDefines = JoinPath(programFolder, "defines.txt");
    // The emptied path is still passed as an argument, so the input path keeps its place as the
    // last of the six.
    if (!FileExists(globalDefines)) globalDefines.Empty();
    // One argument each, whatever the paths hold: no command line is parsed.
    // Its messages are not shown, so they go nowhere: no pipe or reader thread.
    return {
        CString(SystemPath(program)),       CString("-x"),
        CString(SystemPath(output)),        CString(SystemPath(definesFile)),
        CString(SystemPath(globalDefines)), CString(SystemPath(input)),
    };
}

bool StartOptimizerIn(BackgroundRun& run, const CString& programFolder, const CString& input,
                      const CString& definesFile, const CString& output) {
    GenerationLog::AddText("Optimizing JavaScript file: " + output);
    return run.Start(OptimizerArguments(programFolder, input, definesFile, output));
}

bool RunOptimizerIn(const CString& programFolder, const CString& input, const CString& definesFile,
                    const CString& output) {
    BackgroundRun run;
    // Wait is reached only if the start succeeded; any exit code other than 0 counts as failure.
    return StartOptimizerIn(run, programFolder, input, definesFile, output) && run.Wait(true) == 0;
}

bool RunOptimizer(const CString& input, const CString& definesFile, const CString& output) {
    return RunOptimizerIn(GetAppFolder(), input, definesFile, output);
}

ScriptCopyResult OptimizeScript(const CString& programFolder, const CString& source,
                                const CString& definesFile, const CString& target,
                                const CString& logName) {
    return FinishScriptCopy(RunOptimizerIn(programFolder, source, definesFile, target), source, target,
                            logName);
}

namespace {

// The unprocessed script works as well: only a script that is missing
// altogether is an error.
ScriptCopyResult LogScriptCopy(bool copied, const CString& logName) {
    if (copied) {
        GenerationLog::AddText("Failed to optimize JavaScript file: " + logName +
                               "; the unprocessed script was used");
        return ScriptCopyResult::Unprocessed;
    }
    GenerationLog::AddText("Error: Failed to optimize JavaScript file: " + logName);
    return ScriptCopyResult::Failed;
}

}  // namespace

// Call this only after the optimiser has ended, since the fallback writes to the same target file.
ScriptCopyResult FinishScriptCopy(bool optimized, const CString& source, const CString& target,
                                  const CString& logName) {
    if (optimized) return ScriptCopyResult::Optimized;
    return LogScriptCopy(CopyFileOverwrite(source, target), logName);
}

ScriptCopyResult FinishScriptCopy(bool optimized, const std::vector<std::string_view>& source,
                                  const CString& target, const CString& logName) {
    if (optimized) return ScriptCopyResult::Optimized;
    platform::SafeWriter out(SystemPath(target));
    bool written = true;
    // After the first failed piece the rest are skipped, and the short-circuit below then leaves
    // out Commit, so a partial script is not put in place. The views do not own their bytes, so
    // the caller must keep the buffers alive until this returns.
    for (std::string_view piece : source) written = written && out.Append(piece);
    return LogScriptCopy(written && out.Commit(), logName);
}

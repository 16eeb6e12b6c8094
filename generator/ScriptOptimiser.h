#pragma once
// The script optimiser "extensions/Trindle" of the program folder, run on each
// run-time script that the generator copies or writes.
#include <string_view>
#include <vector>

#include "platform/mfc/CString.h"

class BackgroundRun;

// Runs the optimiser of the running program's folder: -x, the output path, the
// defines file, the program folder's "defines.txt" (empty when there is none)
// and the input path, each one argument. True when it ended with exit code 0.
bool RunOptimizer(const CString& input, const CString& definesFile, const CString& output);
// The same with the optimiser and "defines.txt" of the given program folder.
bool RunOptimizerIn(const CString& programFolder, const CString& input, const CString& definesFile,
                    const CString& output);

// RunOptimizerIn's start alone, on a run the caller waits for (logged as there):
// false when the optimiser could not be started.
bool StartOptimizerIn(BackgroundRun& run, const CString& programFolder, const CString& input,
                      const CString& definesFile, const CString& output);
// The optimiser's argument vector for RunOptimizerIn's run.
std::vector<CString> OptimizerArguments(const CString& programFolder, const CString& input,
                                        const CString& definesFile, const CString& output);

enum class ScriptCopyResult {
    Optimized,    // the optimiser wrote the target
    Unprocessed,  // the optimiser failed; the target is the source as it stands
    Failed,       // the optimiser failed and the source could not be copied either
};

// Runs the optimiser from source to target. When it fails, puts the unprocessed
// source in its place in one step (its directives are script comments, so it
// still runs) and logs that it did: a page never refers to a script that is
// missing or half written. Only when that copy fails too is it an "Error:"
// line and a copy failure for the caller.
ScriptCopyResult OptimizeScript(const CString& programFolder, const CString& source,
                                const CString& definesFile, const CString& target,
                                const CString& logName);
// OptimizeScript's end, for an optimiser run that has ended (`optimized`: with
// exit code 0).
ScriptCopyResult FinishScriptCopy(bool optimized, const CString& source, const CString& target,
                                  const CString& logName);
// The same with the unprocessed script given as its bytes, piece after piece,
// written in place of the target in one step as the copy is.
ScriptCopyResult FinishScriptCopy(bool optimized, const std::vector<std::string_view>& source,
                                  const CString& target, const CString& logName);

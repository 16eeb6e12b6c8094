/*
 * Passes texts to one process-wide sink, which is not owned here, and keeps its error count
 * independent of that sink.
 */
#include "generator/base/GenerationLog.h"

#include <atomic>

namespace {

GenerationLog::Sink* g_logSink = nullptr;
std::atomic<int> g_errorCount{0};

}  // namespace

void GenerationLog::AddText(const CString& text) {
    // The match is case-sensitive and only at the start.
    if (text.Left(6) == "Error:") ++g_errorCount;
    if (g_logSink != nullptr) g_logSink->AddText(text);
}

int GenerationLog::ErrorCount() { return g_errorCount.load(); }

void GenerationLog::Mark() {
    if (g_logSink != nullptr) g_logSink->Mark();
}

GenerationLog::Sink* GenerationLog::SetSink(Sink* sink) {
    Sink* previous = g_logSink;
    g_logSink = sink;
    return previous;
}

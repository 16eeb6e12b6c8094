#include "generator/GenerationContext.h"

#include <atomic>

#include "generator/Utils.h"

namespace {

GenerationLog::Sink* g_logSink = nullptr;
std::atomic<int> g_errorCount{0};

const StrPair* FindPair(const StrPairList& pairs, const CString& source) {
    for (POSITION pos = pairs.GetHeadPosition(); pos != nullptr;) {
        const StrPair& pair = pairs.GetNext(pos);
        if (pair.first.CompareNoCase(source) == 0) return &pair;
    }
    return nullptr;
}

}  // namespace

CString COutputFileList::GetTargetName(const CString& source) {
    if (source.IsEmpty()) return CString();
    if (const StrPair* listed = FindPair(pairs, source)) return listed->second;
    CString target;
    target.Format("%s%d.%s", prefix.GetString(), counter, GetExtensionPart(source).GetString());
    pairs.AddTail(StrPair(source, target));
    ++counter;
    return target;
}

CString COutputFileList::FindTarget(const CString& source) const {
    const StrPair* listed = FindPair(pairs, source);
    return listed ? listed->second : CString();
}

void COutputFileList::CopyFiles(const CString& folder) const {
    for (POSITION pos = pairs.GetHeadPosition(); pos != nullptr;) {
        const StrPair& pair = pairs.GetNext(pos);
        CopyFileOverwrite(pair.first, JoinPath(folder, pair.second));
    }
}

GenerationContext::GenerationContext(const CString& prefix, bool preview, bool silent,
                                     int leftIcons)
    : preview(preview), silent(silent), leftIcons(leftIcons) {
    fileList.prefix = prefix;
}

void GenerationLog::AddText(const CString& text) {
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

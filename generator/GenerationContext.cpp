/*
 * Holds what the writers of one generation share: the names given to user images, the skin file
 * last read and work left pending. GetTargetName lists a source when it is first asked for, and
 * CopyFiles copies what is listed by then, so it belongs after the last new name.
 */
#include "generator/GenerationContext.h"

#include "document/MenuSettings.h"
#include "generator/base/Utils.h"

namespace {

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
    // Prefix "index_m1_", counter 0 and "Logo.gif" give "index_m1_0.gif". The counter moves only
    // for new sources, which keeps targets distinct.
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

const SkinFile& GenerationContext::Skin(const CMenuSettings& settings) const {
    const CString fileName = settings.SkinName() + ".qbb";
    if (!skin_ || fileName != skinFileName_) {
        // Replacing the cached file invalidates references returned earlier.
        skin_.emplace(fileName);
        skinFileName_ = fileName;
    }
    return *skin_;
}

GenerationContext::GenerationContext(const CString& prefix, bool preview, bool silent,
                                     int leftIcons)
    : preview(preview), silent(silent), leftIcons(leftIcons) {
    fileList.prefix = prefix;
}

void GenerationContext::FinishPendingScript() {
    // The member is emptied before Finish runs, so a second call finds nothing to finish twice.
    std::shared_ptr<PendingWork> work = std::move(pendingScript);
    if (work) work->Finish();
}

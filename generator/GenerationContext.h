#pragma once
// What one generation hands from writer to writer: the context with its list of
// copied user images; the log that receives the writers' texts is in
// generator/base/GenerationLog.h.
#include <memory>
#include <optional>

#include "foundation/StrList.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/GenerationLog.h"
#include "platform/mfc/CString.h"

class CMenuSettings;

// Source paths of user images and the names they get in the output.
class CFileNameList {
public:
    StrPairList pairs{};  // source path, target file name; in order of first use
    int counter = 0;
};

class COutputFileList : public CFileNameList {
public:
    // The target name for the source: the listed one (sources compared ignoring
    // case), else a new one, prefix + counter + "." + extension. Empty for an
    // empty source.
    CString GetTargetName(const CString& source);
    // The target of the first listed source equal to this one ignoring case;
    // empty when none.
    CString FindTarget(const CString& source) const;
    // Copies every listed source into the folder under its target name,
    // replacing files; failures are ignored.
    void CopyFiles(const CString& folder) const;

    CString prefix;
};

// Work a writer leaves running for its caller to finish later.
class PendingWork {
public:
    // Waits for the work, reporting nothing.
    virtual ~PendingWork() = default;
    // Waits for the work, then logs and reports as the writer would have.
    virtual void Finish() = 0;
};

struct GenerationContext {
    GenerationContext() = default;
    // prefix: the page name without extension and the object number, "%s_m%d_".
    GenerationContext(const CString& prefix, bool preview, bool silent, int leftIcons);

    CString outputFolder;           // the work folder for a preview, else 'w' 4
    bool preview = false;
    bool silent = false;            // no message boxes
    bool scriptCopyFailed = false;  // a copier of scripts or images reported a failure
    COutputFileList fileList;
    // 1 when an entry has a LeftIcon, or a tree menu shows expand/collapse images.
    int leftIcons = 0;
    // The menu goes into a page written whole, which holds this menu alone
    // (no template, no include file).
    bool wholePage = false;

    // The skin's ".qbb" file, read at the first call (again only when the skin's
    // name changes); every writer takes the skin's values from here.
    const SkinFile& Skin(const CMenuSettings& settings) const;

    // Set by a caller with more to write before it needs the configuration
    // script: WriteMenuScript then leaves the script's optimiser running in
    // pendingScript, for FinishPendingScript.
    bool deferScriptOptimising = false;
    std::shared_ptr<PendingWork> pendingScript;
    // Finishes and drops the pending script's work, if any.
    void FinishPendingScript();

private:
    mutable std::optional<SkinFile> skin_;
    mutable CString skinFileName_;
};

#pragma once
// Brings the scheme files of the schemes folder into the skin database: a
// scan sorts them into new and updated, an import converts and stores them.
// The interactive import runs Run on a worker thread; the command line uses
// ImportSchemes and ImportWithGuid.
#include <mutex>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "skins/Scheme.h"
#include "skins/SchemeAdapter.h"
#include "skins/SchemeDiskMapper.h"

class SkinRepository;

class SchemeImporter {
public:
    using Schemes = std::vector<Scheme>;

    // Slots run on the thread that scans or imports.
    boost::signals2::signal<void(int newCount, int updatedCount)> SchemesFound;
    boost::signals2::signal<void(const std::string& name, int index, int total)> ImportProgress;
    boost::signals2::signal<void()> ImportFinished;
    boost::signals2::signal<void()> ScanCancelled;

    // The mapper creates missing folders.
    SchemeImporter(SkinRepository* repository, const std::string& schemesFolder,
                   const std::string& graphicsFolder);
    SchemeImporter(const SchemeImporter&) = delete;
    SchemeImporter& operator=(const SchemeImporter&) = delete;

    // Replaces the pending schemes by what the folder holds that is new or
    // changed; true when there is any. Load errors propagate.
    bool ScanForChanges();
    // Scans and imports from other folders from now on; not while an import runs.
    void SetFolders(const std::string& schemesFolder, const std::string& graphicsFolder);
    // The worker's body: imports the pending schemes. Never throws: an error
    // stops the import, is kept for GetError and ends with ImportFinished.
    void Run();
    void Cancel();
    void SetCancelled(bool cancelled);

    // Classifies every scheme first, then converts and stores the taken ones.
    void ImportSchemes(const Schemes& schemes);
    // Stores the scheme under the given GUID whatever the database knows.
    void ImportWithGuid(const Scheme& scheme, const std::string& guid);

    const Schemes& GetPending() const { return pending_; }
    // The full text of the error that ended the last Run; empty when it did not fail.
    std::string GetError() const;

private:
    enum class Change { None, New, Updated };

    bool Scan(Schemes& schemes);
    // Converts and stores with progress; false when a cancel stopped it. Run
    // reports the end.
    bool Import(const Schemes& schemes);
    // New: the scheme as it is; updated: the stored scheme merged with it.
    Change Classify(const Scheme& scheme, Scheme& taken);
    bool IsCancelled() const;
    void SetError(const std::string& text);

    SkinRepository* repository_;
    SchemeDiskMapper mapper_;
    SchemeAdapter adapter_;
    Schemes pending_;
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::string error_;
};

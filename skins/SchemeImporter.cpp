/*
 * Compares scheme files with the stored skins and writes the new and changed ones to the
 * repository. ScanForChanges fills the pending list, which Run later converts and stores;
 * ImportSchemes does both steps on a list of its own, and ImportWithGuid skips the comparison. The
 * mutex covers only the cancel flag and the error text, so the pending list must not be scanned
 * anew while Run reads it.
 */
#include "skins/SchemeImporter.h"

#include "skins/SkinRepository.h"

SchemeImporter::SchemeImporter(SkinRepository* repository, const std::string& schemesFolder,
                               const std::string& graphicsFolder)
    : repository_(repository), mapper_(schemesFolder, graphicsFolder), adapter_(repository, &mapper_) {}

bool SchemeImporter::ScanForChanges() {
    SetCancelled(false);
    // A scan describes the folder as it is now; keeping an earlier scan's
    // schemes would import them twice.
    pending_.clear();
    return Scan(pending_);
}

void SchemeImporter::SetFolders(const std::string& schemesFolder, const std::string& graphicsFolder) {
    // The adapter keeps pointing at this mapper.
    mapper_ = SchemeDiskMapper(schemesFolder, graphicsFolder);
}

void SchemeImporter::Run() {
    SetCancelled(false);
    SetError(std::string());
    try {
        // A cancelled import leaves here, so ImportFinished is not emitted for it.
        if (!Import(pending_))
            return;
    } catch (const std::exception& e) {
        SetError(e.what());
    } catch (...) {
        SetError("unknown error while importing schemes");
    }
    // An exception must not leave the worker thread, and the update window
    // waits for the end of the import: it ends as finished, once, with the
    // text kept.
    try {
        ImportFinished();
    } catch (...) {
        // A failing slot has nowhere to report to from this thread.
    }
}

void SchemeImporter::SetError(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = text;
}

void SchemeImporter::Cancel() {
    SetCancelled(true);
}

void SchemeImporter::SetCancelled(bool cancelled) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = cancelled;
}

// Signals are emitted with the mutex free, so a slot may call Cancel or GetError without a
// deadlock.
bool SchemeImporter::IsCancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

std::string SchemeImporter::GetError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

SchemeImporter::Change SchemeImporter::Classify(const Scheme& scheme, Scheme& taken) {
    const std::string guid = repository_->FindGuidForScheme(scheme.qbs.name);
    // Finding a GUID is not enough: without a stored skin under it the scheme still counts as new.
    if (!repository_->Has(guid)) {
        taken = scheme;
        return Change::New;
    }
    Scheme stored = adapter_.ToScheme(repository_->Get(guid));
    if (!stored.Update(scheme))
        return Change::None;
    taken = stored;
    return Change::Updated;
}

bool SchemeImporter::Scan(Schemes& schemes) {
    mapper_.Rewind();
    int newCount = 0;
    int updatedCount = 0;
    while (mapper_.Next()) {
        // Checked between files: a cancel takes effect once the file at hand is loaded and
        // classified.
        if (IsCancelled()) {
            ScanCancelled();
            return false;
        }
        Scheme taken;
        switch (Classify(mapper_.LoadCurrent(), taken)) {
        case Change::New:
            ++newCount;
            schemes.push_back(taken);
            break;
        case Change::Updated:
            ++updatedCount;
            schemes.push_back(taken);
            break;
        case Change::None:
            break;
        }
    }
    if (!IsCancelled() && !schemes.empty())
        SchemesFound(newCount, updatedCount);
    return !schemes.empty();
}

bool SchemeImporter::Import(const Schemes& schemes) {
    const int total = static_cast<int>(schemes.size());
    for (int i = 0; i < total; ++i) {
        if (IsCancelled())
            return false;
        const Scheme& scheme = schemes[static_cast<size_t>(i)];
        // Emitted before the scheme is stored and counted from 1: two schemes give 1 of 2, then 2
        // of 2. Nothing here undoes the puts made before a cancel.
        ImportProgress(scheme.name, i + 1, total);
        repository_->Put(adapter_.ToSkin(scheme));
    }
    return true;
}

void SchemeImporter::ImportSchemes(const Schemes& schemes) {
    Schemes taken;
    for (const Scheme& scheme : schemes) {
        Scheme chosen;
        // An error while classifying throws before the first Put, so nothing of the list is stored
        // then.
        if (Classify(scheme, chosen) != Change::None)
            taken.push_back(chosen);
    }
    for (const Scheme& scheme : taken)
        repository_->Put(adapter_.ToSkin(scheme));
}

void SchemeImporter::ImportWithGuid(const Scheme& scheme, const std::string& guid) {
    Skin skin = adapter_.ToSkin(scheme);
    // Set after the conversion, so that it replaces whatever GUID ToSkin gave.
    skin.guid = guid;
    repository_->Put(skin);
}

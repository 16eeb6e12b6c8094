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

void SchemeImporter::Run() {
    SetCancelled(false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error_.clear();
    }
    bool finished = true;
    try {
        Import(pending_);
        finished = false;  // Import emitted ImportFinished itself, or was cancelled
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = e.what();
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = "unknown error while importing schemes";
    }
    // An error on the worker must end the import as a finished one: the
    // update window then shows the text instead of waiting for ever.
    if (finished) {
        try {
            ImportFinished();
        } catch (...) {
            // A slot's failure cannot be reported anywhere from this thread.
        }
    }
}

void SchemeImporter::Cancel() {
    SetCancelled(true);
}

void SchemeImporter::SetCancelled(bool cancelled) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = cancelled;
}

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

void SchemeImporter::Import(const Schemes& schemes) {
    const int total = static_cast<int>(schemes.size());
    for (int i = 0; i < total; ++i) {
        if (IsCancelled())
            return;
        const Scheme& scheme = schemes[static_cast<size_t>(i)];
        ImportProgress(scheme.name, i + 1, total);
        repository_->Put(adapter_.ToSkin(scheme));
    }
    ImportFinished();
}

void SchemeImporter::ImportSchemes(const Schemes& schemes) {
    Schemes taken;
    for (const Scheme& scheme : schemes) {
        Scheme chosen;
        if (Classify(scheme, chosen) != Change::None)
            taken.push_back(chosen);
    }
    for (const Scheme& scheme : taken)
        repository_->Put(adapter_.ToSkin(scheme));
}

void SchemeImporter::ImportWithGuid(const Scheme& scheme, const std::string& guid) {
    Skin skin = adapter_.ToSkin(scheme);
    skin.guid = guid;
    repository_->Put(skin);
}

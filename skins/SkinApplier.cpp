#include "skins/SkinApplier.h"

#include <sstream>

#include "document/Document.h"
#include "document/MenuProject.h"
#include "skins/SchemeAdapter.h"
#include "skins/SkinRepository.h"

SkinApplier::SkinApplier(Menu::Document* document, SkinRepository* repository)
    : document_(document), repository_(repository) {}

void SkinApplier::Apply(const Skin& skin) {
    if (!skin.IsValid())
        throw Exception("invalid skin");
    // Both checks come before the first change, so a refused skin leaves
    // the document untouched.
    std::istringstream scheme(SkinComponents(skin).GetQbs().data);

    document_->GetSchemeOptions().Build();
    document_->SyncSchemeOptions(0);
    CMenuProject::ReadSchemeQuiet(scheme, document_->GetProject());
    document_->FixSettings(0);
    document_->SyncSchemeOptions(1);
}

void SkinApplier::ApplyDefault() {
    Apply(repository_->GetDefault());
}

bool SkinApplier::Rotate() {
    if (!document_->HasQbb()) {
        document_->SetOrientation(0);
        return true;
    }
    const Skin pair = repository_->FindPair(document_->GetQbbName());
    if (pair.IsValid()) {
        document_->SetQbbName(SkinComponents(pair).GetQbb().name);
        document_->SetOrientation(0);
        return true;
    }
    const boost::optional<bool> answer = ConfirmDefault();
    if (!answer || !*answer)
        return false;
    // SetOrientation takes 1 as vertical and 2 as horizontal, the opposite of
    // what GetOrientation answers: the default skin comes out turned.
    const int orientation = document_->GetOrientation();
    ApplyDefault();
    document_->SetOrientation(orientation);
    return true;
}

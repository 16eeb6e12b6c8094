/*
 * Writes the document's bitmap skin from the repository to disk and then runs the generator,
 * either for a preview page or for full output. Both routes go through MaterializeSkin first,
 * which signals MissingSkin and falls back to the default skin when the export throws.
 * GenerationErrorPrinter is a log sink meant for one scope: it passes everything on to the sink
 * installed before it and copies error lines to stderr.
 */
#include "editor/OutputController.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "document/Document.h"
#include "editor/AppGlobals.h"
#include "generator/OutputCreator.h"
#include "generator/base/Utils.h"
#include "platform/base/CodePage.h"
#include "platform/base/SystemPath.h"
#include "skins/SkinRepository.h"

// The adapter is given the address of mapper_, so mapper_ has to stay declared before adapter_: it
// is then built first and destroyed last.
OutputController::OutputController(Menu::Document* document, SkinRepository* repository)
    : document_(document),
      repository_(repository),
      applier_(document, repository),
      mapper_(GetSchemesDirectory().string(), GetGraphicsDirectory().string()),
      adapter_(repository, &mapper_) {}

void OutputController::MaterializeSkin() {
    if (!document_->HasQbb())
        return;
    try {
        const std::string guid = repository_->FindGuidByComponentName(document_->GetQbbName());
        // An empty guid ends the call quietly; only an exception leads to MissingSkin and the
        // default skin.
        if (guid.empty())
            return;
        mapper_.Save(adapter_.ToScheme(repository_->Get(guid)), true);
        return;
    } catch (...) {
        // Reported below as a missing skin; the default skin takes its place.
    }
    // The signal carries the bare name, "Blue" for "Blue.qbb", read before the default skin is
    // applied.
    MissingSkin(std::filesystem::path(document_->GetQbbName()).stem().string());
    applier_.ApplyDefault();
}

std::string OutputController::GeneratePreview() {
    MaterializeSkin();
    // A fresh folder per preview, so the browser never shows a cached page.
    OutputCreator::SetWorkSubfolder(std::to_string(static_cast<long long>(std::time(nullptr))).c_str(), true);
    const std::string page = JoinPath(GetWorkFolder(), OutputCreator::GetPreviewPageName()).GetString();
    std::error_code ignored;
    // The folder name counts whole seconds, so two previews within one second share it; removing
    // the page keeps the earlier one from being taken for the new one. A page that does not exist
    // is no error here.
    std::filesystem::remove(platform::ToSystemPath(page), ignored);
    OutputCreator::Preview(document_->GetProject());
    return page;
}

void OutputController::Generate() {
    MaterializeSkin();
    SetQuietMode(true);
    // The count is compared with its earlier value, not with zero: 2 before and 3 after throws, 2
    // and 2 does not.
    const int errorsBefore = GenerationLog::ErrorCount();
    // Any "Error:" line means output is missing, whatever the result says.
    if (OutputCreator::Generate(true, document_->GetProject()) == GenerateResult::Failed ||
        GenerationLog::ErrorCount() != errorsBefore)
        throw Exception("unable to generate the menu");
}

GenerationErrorPrinter::GenerationErrorPrinter() : previous_(GenerationLog::SetSink(this)) {}

// Printers must be destroyed in the reverse order of their creation, or a sink that is already
// gone would be put back.
GenerationErrorPrinter::~GenerationErrorPrinter() { GenerationLog::SetSink(previous_); }

void GenerationErrorPrinter::AddText(const CString& text) {
    if (previous_ != nullptr)
        previous_->AddText(text);
    if (!IsErrorLine(text))
        return;
    const std::string line = platform::AnsiToUtf8(text.GetString()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void GenerationErrorPrinter::Mark() {
    if (previous_ != nullptr)
        previous_->Mark();
}

bool GenerationErrorPrinter::IsErrorLine(const CString& text) {
    // The closing summary says nothing the caller's own error does not, and a
    // dry run ends with it too.
    static const char* const progress[] = {"----------",
                                           "Creating file: ",
                                           "Saving image: ",
                                           "Saving JavaScript file: ",
                                           "Optimizing JavaScript file: ",
                                           "Generation completed",
                                           "Errors encountered"};
    const std::string line = text.GetString();
    if (line.empty())
        return false;
    for (const char* prefix : progress) {
        if (line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return false;
    }
    return true;
}

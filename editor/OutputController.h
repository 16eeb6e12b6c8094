#pragma once
// Between the skin database and the file-based generator: before each preview
// and generation the document's bitmap skin is written from the database into
// the schemes and graphics folders, then the generator runs.
#include <string>

#include <boost/signals2/signal.hpp>

#include "foundation/Exception.h"
#include "generator/GenerationContext.h"
#include "skins/SchemeAdapter.h"
#include "skins/SchemeDiskMapper.h"
#include "skins/SkinApplier.h"

namespace Menu {
class Document;
}
class SkinRepository;

class OutputController {
public:
    LINTARO_EXCEPTION("OutputController");

    // The name of a skin that could not be written out; the default skin
    // replaces it afterwards.
    boost::signals2::signal<void(const std::string&)> MissingSkin;

    // Neither is owned. The folders are the schemes and graphics folders as
    // they stand now.
    OutputController(Menu::Document* document, SkinRepository* repository);
    OutputController(const OutputController&) = delete;
    OutputController& operator=(const OutputController&) = delete;

    void MaterializeSkin();
    // The path of the new preview page.
    std::string GeneratePreview();
    // Full, quiet generation into the document's output folder; a failed one,
    // or one that logged an "Error:" line, throws. A dry run counts as done.
    void Generate();

private:
    Menu::Document* document_;
    SkinRepository* repository_;
    SkinApplier applier_;
    SchemeDiskMapper mapper_;
    SchemeAdapter adapter_;
};

// For runs without a window: writes the generation log's error lines to
// stderr while it is installed.
class GenerationErrorPrinter : public GenerationLog::Sink {
public:
    GenerationErrorPrinter();
    ~GenerationErrorPrinter() override;
    GenerationErrorPrinter(const GenerationErrorPrinter&) = delete;
    GenerationErrorPrinter& operator=(const GenerationErrorPrinter&) = delete;

    void AddText(const CString& text) override;
    void Mark() override;
    // Progress and summary lines are not errors; every other line is.
    static bool IsErrorLine(const CString& text);

private:
    GenerationLog::Sink* previous_;
};

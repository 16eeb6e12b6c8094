#pragma once
// The editor's one service registry: it holds the parsed command line, creates
// the engine services in a fixed order and destroys them in the reverse one.
#include <memory>

#include <boost/signals2/connection.hpp>

#include "editor/ProgramOptions.h"
#include "foundation/Exception.h"

class SkinRepository;
class SchemeImporter;
class SkinApplier;
class OutputController;
class UserInterface;
namespace Menu {
class Document;
}

class Registry {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("Error");

    // Created on the first call from the application's command line; a parse
    // error propagates and leaves no registry.
    static Registry* Instance();
    // Tears the registry down when one exists; never creates one.
    static void Destroy();

    // False: a batch action ran and no window is to be shown.
    bool Init();
    void InitEngine();
    void InitUserInterface();
    void OpenDocument();
    bool ProcessCommandLine();

    ProgramOptions options;
    // Declared in creation order, so they are destroyed in the reverse one.
    std::unique_ptr<SkinRepository> repository;
    std::unique_ptr<SchemeImporter> importer;
    std::unique_ptr<Menu::Document> document;
    std::unique_ptr<SkinApplier> applier;
    std::unique_ptr<OutputController> output;
    // Last, so it goes first: its windows hold pointers into the engine.
    std::unique_ptr<UserInterface> ui;

private:
    explicit Registry(const std::vector<std::string>& arguments);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    void ImportFromCommandLine(const std::string& file);
    void ShowMainWindow();
    void NewWithDefaultSkin();

    // The missing-skin notice until the user interface takes it over.
    boost::signals2::scoped_connection missingSkinNotice_;
};

#pragma once
// The editor's windows and the handlers that serve them, wired to each other
// and to the engine services, and the few dialogs and questions they share.
#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>

#include "editor/MainWindow.h"

class Registry;
struct SkinBrowser;
struct SkinUpdate;
class MenuPreviewHandler;

// Serves the structure editor's signals and refreshes it from the document.
class MenuEditorHandler {
public:
    MenuEditorHandler(CMenuEditor* editor, MainWindow* main, Registry* registry);

    // The document's change signal.
    void Refresh();
    void OnSelectionChanged();
    void OnTabPressed();
    void OnStructureChanged();
    void OnRotate();

private:
    CMenuEditor* editor_;
    MainWindow* main_;
    Registry* registry_;
};

// Serves the main window's tabs and commands.
class MainWindowHandler {
public:
    MainWindowHandler(MainWindow* main, Registry* registry);

    void OnTab(MainWindow::Tab tab);
    // Every command runs inside an error guard: its error is shown and the
    // editor keeps running, except where Done has already saved.
    void OnCommand(MainWindow::Command command);
    void ShowAbout();
    // The About text from the version block of the program file at the path.
    static std::string AboutText(const std::string& modulePath);
    // .lzp opens a project, .xml replaces the items; other files do nothing.
    void Import(const std::string& path);
    void Export(const std::string& path);
    void Done();

    // The three lines of the About box that name the HTML engine.
    static const char* const kHtmlEngineNotice;

private:
    void RunCommand(MainWindow::Command command);

    MainWindow* main_;
    Registry* registry_;
};

class UserInterface {
public:
    explicit UserInterface(Registry* registry);
    ~UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // Connects the signals, loads the page and sets the first button and focus
    // state; a missing page throws.
    void Init();

    std::string GetOpenFileName();
    std::string GetSaveFileName();
    bool ConfirmNew();
    bool ConfirmSample();
    bool ConfirmRotateFallback();
    void ShowMissingSkin(const std::string& name);
    // Made on first use, then only hidden and shown again.
    void ShowSkinBrowser();
    // Scans the schemes folder; found skins are offered in the skin update
    // window. An error is shown and the editor carries on.
    void OfferSkinUpdates();
    // Cancels a running skin import and waits for its end.
    void StopSkinImport();

    CWindow& GetWindow() { return *window_; }
    MainWindow& GetMainWindow() { return window_->GetMainWindow(); }
    MainWindowHandler& GetMainWindowHandler() { return *mainHandler_; }
    // Null until first shown.
    SkinBrowser* GetSkinBrowser() { return skinBrowser_.get(); }
    SkinUpdate* GetSkinUpdate() { return skinUpdate_.get(); }
    MenuPreviewHandler& GetMenuPreviewHandler() { return *previewHandler_; }

    static std::string PagePath();
    // "<program folder>/Resource/<name>".
    static std::string ResourceFolder(const std::string& name);
    // The program folder's stock images: item icons and option images.
    static std::string GraphicsFolder();
    ItemPropertiesHandler* GetItemPropertiesHandler() const { return itemHandler_.get(); }
    MenuOptionsHandler* GetMenuOptionsHandler() const { return optionsHandler_.get(); }

private:
    // The document's change signal, slots in their fixed order.
    void OnDocumentChanged();
    // The change signal's preview slot: a failure is shown and the editor goes on.
    void RefreshPreview();

    Registry* registry_;
    std::unique_ptr<CWindow> window_;
    std::unique_ptr<MainWindowHandler> mainHandler_;
    std::unique_ptr<MenuEditorHandler> editorHandler_;
    std::unique_ptr<SkinUpdate> skinUpdate_;
    std::unique_ptr<SkinBrowser> skinBrowser_;
    std::unique_ptr<ItemPropertiesHandler> itemHandler_;
    std::unique_ptr<MenuOptionsHandler> optionsHandler_;
    std::unique_ptr<MenuPreviewHandler> previewHandler_;
    boost::signals2::scoped_connection documentChanged_;
    boost::signals2::scoped_connection previewFailed_;
    boost::signals2::scoped_connection rotateQuestion_;
    boost::signals2::scoped_connection missingSkin_;
    boost::signals2::scoped_connection selectionToItem_;
    boost::signals2::scoped_connection charToItem_;
};

#pragma once
// The skin browser: a page with a search box, buttons, the skin grid and the
// pager (SkinBrowserWindow), the search box's key and focus events
// (EditBoxHandler) and the controller that queries the skin repository and
// drives grid and pager (SkinBrowserWindowHandler).
#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

#include "editor/Pager.h"
#include "platform/htmlayout/EventHandler.h"
#include "platform/htmlayout/HTMLayoutCtrl.h"
#include "skins/SkinGrid.h"

class SkinRepository;
class SkinApplier;
namespace Menu {
class Document;
}

class EditBoxHandler : public htmlayout::event_handler {
public:
    enum KeyState { KeyDown = 0, KeyUp = 1, KeyCharacter = 2 };
    enum FocusState { FocusLost = 0, FocusGained = 1 };

    EditBoxHandler() : htmlayout::event_handler(HANDLE_KEY | HANDLE_FOCUS) {}

    // The last slot's answer; no slot answers false.
    struct LastAnswer {
        using result_type = bool;
        template <typename It>
        bool operator()(It first, It last) const {
            bool answer = false;
            for (; first != last; ++first) answer = *first;
            return answer;
        }
    };
    boost::signals2::signal<bool(int, KeyState, int), LastAnswer> Key;
    boost::signals2::signal<bool(FocusState), LastAnswer> Focus;

    BOOL handle_key(HELEMENT he, KEY_PARAMS& params) override;
    BOOL handle_focus(HELEMENT he, FOCUS_PARAMS& params) override;
};

class SkinBrowserWindow : public htmlayout::CHTMLayoutCtrl {
public:
    enum Command { BrowseAll = 1, Favorites = 2, Search = 3, Use = 4, Close = 5 };
    static constexpr const char* kExampleText = "example: blue shiny big modern";

    SkinBrowserWindow();
    ~SkinBrowserWindow() override;

    boost::signals2::signal<void(Command)> CommandSignal;

    // Creates the window, its rounded region and the grid and pager children.
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    using htmlayout::CHTMLayoutCtrl::CreateEx;

    SkinGrid* GetGrid() { return &m_grid; }
    CPager* GetPager() { return &m_pager; }
    // The box's value; the example text counts as an empty query.
    std::string GetSearchText() const;
    void SetResults(const SkinGrid::Skins* results) { m_grid.skins = results; }
    void ShowWait(bool on) { m_grid.ShowWait(on); }

    bool OnSearchBoxKey(int keyCode, EditBoxHandler::KeyState state, int altState);
    bool OnSearchBoxFocus(EditBoxHandler::FocusState state);
    // Takes every queued keyboard message of that key out of the thread's queue.
    static void DropKeyMessages(int keyCode);

protected:
    LRESULT OnCreateControl(NMHL_CREATE_CONTROL* notification) override;
    LRESULT OnDocumentComplete() override;
    LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FitGrid();

    SkinGrid m_grid;
    CPager m_pager;
    std::unique_ptr<EditBoxHandler> m_searchBox;
    HELEMENT m_searchElement = nullptr;
};

class SkinBrowserWindowHandler {
public:
    static constexpr const char* kFavoriteTag = "favorite";

    // None is owned. The main window is disabled while the browser shows.
    SkinBrowserWindowHandler(SkinBrowserWindow* window, SkinRepository* repository, SkinApplier* applier,
                             Menu::Document* document, CWnd* mainWindow, const std::string& resourceFolder);

    void Connect();
    void Show();
    void Hide();

    // Slots; an error of the repository or the applier is shown in a message box.
    void OnCommand(SkinBrowserWindow::Command command);
    void OnPageSizeChanged(int pageSize);
    void OnPage(int page);
    void OnSelect(int index);
    void OnIcon(SkinGrid::Icon icon, int index);

    void Search(const std::string& query);
    void Refresh();
    void LoadPage();
    void MarkFavorites();
    int IndexOfSelected() const;

    int GetOffset() const { return m_offset; }
    int GetTotal() const { return m_total; }
    int GetPageSize() const { return m_pageSize; }
    const std::string& GetQuery() const { return m_query; }
    const std::string& GetSelectedGuid() const { return m_selectedGuid; }
    const SkinGrid::Skins& GetResults() const { return m_results; }

private:
    template <typename Work>
    void Guarded(Work work);
    void ShowError(const std::string& text);
    void CenterOnOwner();
    void SetPagerQuietly(int page);

    SkinBrowserWindow* m_window;
    SkinRepository* m_repository;
    SkinApplier* m_applier;
    Menu::Document* m_document;
    CWnd* m_mainWindow;
    std::string m_resourceFolder;
    bool m_firstShow = true;
    bool m_settingPage = false;
    int m_offset = 0;
    int m_total = 0;
    int m_pageSize = 0;
    std::string m_query;
    SkinGrid::Skins m_results;
    std::string m_selectedGuid;
};

// The browser as the user interface makes it: a pop-up owned by the main
// window, 90 % of its size, with the page of the resource folder
// ("<program>/Resource/SkinBrowserWindow") loaded and the handler connected.
// The choose-skin command calls handler.Show().
struct SkinBrowser {
    SkinBrowserWindow window;
    std::unique_ptr<SkinBrowserWindowHandler> handler;

    static std::unique_ptr<SkinBrowser> Create(CWnd* mainWindow, SkinRepository* repository, SkinApplier* applier,
                                               Menu::Document* document, const std::string& resourceFolder);
};

#pragma once
// The editor's main window: a borderless top-level window with rounded corners
// (CWindow) whose client area is one HTML page (MainWindow). The page draws the
// caption, tabs and buttons; the structure editor and the other panels are
// native child windows the page places where it asks for them.
#include <string>

#include <boost/signals2/signal.hpp>

#include "editor/MenuEditor.h"
#include "editor/MenuOptions.h"
#include "editor/Preview.h"
#include "platform/htmlayout/HTMLayoutCtrl.h"
#include "platform/mfc/CWnd.h"

class MainWindow : public htmlayout::CHTMLayoutCtrl {
public:
    enum Tab { NoTab = 0, Structure = 1, Appearance = 2, Help = 3 };
    enum Command {
        Info = 1, Close, Done, Cancel, Import, Export, Rotate, Insert, Remove, RemoveAll, Sample, ChooseSkin,
        Back, Forward
    };

    MainWindow();
    ~MainWindow() override;

    boost::signals2::signal<void(Tab)> TabChanged;
    boost::signals2::signal<void(Command)> CommandIssued;

    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    using CHTMLayoutCtrl::CreateEx;

    void SelectTab(Tab tab);
    Tab GetSelectedTab();
    // Before the page stands, the focus goes to the panel once it does.
    void FocusActivePanel();
    // Before the page stands, the state is kept and given to the button when it does.
    void EnableButton(Command command, bool enabled);
    void UpdateButtons();
    // Reads the page now (a missing file throws "Error: file not found '<path>'")
    // and builds it when first needed: shown, painted, clicked or asked about.
    // A batch run never shows the window, so it never lays out the page.
    void LoadPage(const std::string& path);
    // Builds the page LoadPage read, if that has not happened yet.
    void EnsurePage();

    CMenuEditor* GetMenuEditor() const { return editor_; }
    CItemProperties* GetItemProperties() const { return properties_; }
    CMenuPreview* GetMenuPreview() const { return preview_; }
    CMenuOptions* GetMenuOptions() const { return options_; }

    static const char* TabId(Tab tab);
    static const char* CommandId(Command command);

protected:
    LRESULT OnCreateControl(NMHL_CREATE_CONTROL* notification) override;
    LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CMenuEditor* editor_;
    CItemProperties* properties_;
    CMenuPreview* preview_;
    CMenuOptions* options_;
    std::string pageBytes_, pagePath_;
    bool pagePending_ = false;
    bool focusPending_ = false;
    // Button states given while the page was pending: -1 none, 0 disabled, 1 enabled.
    int pendingButtons_[Forward + 1];
};

// The top-level window around the page.
class CWindow : public CWnd {
public:
    CWindow() = default;
    ~CWindow() override { DestroyWindow(); }

    // An empty rectangle: 0.8 of the work area, at least 768 x 576.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    MainWindow& GetMainWindow() { return main_; }

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    MainWindow main_;
};

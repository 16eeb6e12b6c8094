#pragma once
// The live preview on the Appearance tab: the generated preview page of the
// document, shown in an embedded browser that the author can click through,
// with back and forward.
#include <boost/signals2/signal.hpp>

#include "foundation/WebBrowser.h"

class MainWindow;
class Registry;

// The browser window of the preview. Its browser starts with the first page
// shown, so a run that never shows the preview never starts one.
class CMenuPreview : public WebBrowser {
public:
    CMenuPreview();
    ~CMenuPreview() override;

    bool CanGoBack = false;
    bool CanGoForward = false;
    boost::signals2::signal<void()> NavigationStateChanged;
    // The browser could not start after the window went on without it.
    boost::signals2::signal<void(const std::string&)> Failed;

    // Command 1 is forward, 2 back; -1 (all may have changed) is ignored.
    void OnCommandStateChange(long command, VARIANT_BOOL enabled);
    void CommandStateChange(long command, VARIANT_BOOL enabled) override { OnCommandStateChange(command, enabled); }
    void OpenFailed(const std::string& message) override { Failed(message); }
    // No 3-D border, the default double-click.
    HRESULT GetHostInfo(DWORD* flags, DWORD* doubleClick) override;
};

class MenuPreviewHandler {
public:
    // The preview's navigation state updates the main window's buttons.
    MenuPreviewHandler(CMenuPreview* preview, MainWindow* main, Registry* registry);

    // Only while the preview can be seen: generates the preview page and
    // starts showing it; the page loads while the message loop runs. Errors
    // go to the caller; the navigation sound is restored in every case.
    void Refresh();
    void GoBack();
    void GoForward();

private:
    CMenuPreview* preview_;
    Registry* registry_;
    boost::signals2::scoped_connection buttons_;
};

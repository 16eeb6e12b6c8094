/*
 * Generates a new page on each visible refresh and sends the embedded browser to it. In the other
 * direction, the browser's reports about back and forward are kept as two flags and signalled on
 * to the main window's buttons.
 */
#include "editor/Preview.h"

#include "editor/MainWindow.h"
#include "editor/OutputController.h"
#include "editor/Registry.h"
#include "platform/win32/Window.h"

// --- CMenuPreview ---------------------------------------------------------------

CMenuPreview::CMenuPreview() : WebBrowser(ShowsPage | StartsOnNavigate) {}

CMenuPreview::~CMenuPreview() {
    // Listeners are cut off first, so nothing raised while the browser is torn down can reach
    // them.
    NavigationStateChanged.disconnect_all_slots();
    Failed.disconnect_all_slots();
    Destroy();
}

void CMenuPreview::OnCommandStateChange(long command, VARIANT_BOOL enabled) {
    // Only the browser's own true counts as true.
    const bool on = enabled == VARIANT_TRUE;
    switch (command) {
    case -1: return;
    case 1: CanGoForward = on; break;
    case 2: CanGoBack = on; break;
    default: break;
    }
    // The flags are set before the signal, so listeners can read the new state from them.
    NavigationStateChanged();
}

WebBrowser::HRESULT CMenuPreview::GetHostInfo(DWORD* flags, DWORD* doubleClick) {
    *flags = 4;
    *doubleClick = 0;
    return S_OK;
}

// --- MenuPreviewHandler ---------------------------------------------------------

MenuPreviewHandler::MenuPreviewHandler(CMenuPreview* preview, MainWindow* main, Registry* registry)
    : preview_(preview), registry_(registry) {
    // The lambda holds a bare pointer, so the main window must stay valid until buttons_
    // disconnects with the handler.
    buttons_ = preview_->NavigationStateChanged.connect([main] { main->UpdateButtons(); });
}

void MenuPreviewHandler::Refresh() {
    const HWND host = preview_->GetHostWindow();
    if (host == nullptr || !::IsWindowVisible(host)) return;
    WebBrowser::SilenceNavigationSound();
    try {
        const std::string page = registry_->output->GeneratePreview();
        preview_->Navigate(page, 0);
    } catch (...) {
        WebBrowser::RestoreNavigationSound();
        throw;
    }
    WebBrowser::RestoreNavigationSound();
}

void MenuPreviewHandler::GoBack() { preview_->GoBack(); }

void MenuPreviewHandler::GoForward() { preview_->GoForward(); }

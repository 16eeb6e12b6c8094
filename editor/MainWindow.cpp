/*
 * Hosts one HTML page with native child windows set into it, and turns clicks on the page into the
 * TabChanged and CommandIssued signals. The children are created together with the window, but the
 * page is held as bytes until EnsurePage builds it, when OnCreateControl hands over the child
 * handles. While pagePending_ is set, button states and a focus request are stored, and EnsurePage
 * replays them once the page exists. The outer CWindow creates the page window at its own client
 * size, then keeps its size and the rounded region in step and triggers the build when it is
 * shown.
 */
#include "editor/MainWindow.h"

#include <algorithm>

#include "platform/win32/Cursor.h"
#include "platform/win32/Module.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

// Order must follow the Tab enum, which starts at 1: a tab's id sits at index tab - 1. NoTab has
// no entry.
const char* const kTabIds[] = {"tab_structure", "tab_appearance", "tab_help"};
// Same rule as the tabs, in the order of the Command enum: Rotate is 7, so its id is entry 6,
// "button_rotate". A new command needs its id at the matching place, or clicks will raise the
// wrong command.
const char* const kCommandIds[] = {"button_info",   "button_close",       "button_done",   "button_cancel",
                                   "button_import", "button_export",      "button_rotate", "button_insert",
                                   "button_remove", "button_remove_all",  "button_sample", "button_choose_skin",
                                   "button_back",   "button_forward"};
constexpr int kDragBand = 36;
// Width at the right end of the band where a press does not start a window move and is left to the
// page.
constexpr int kDragBandRightGap = 68;

// Element ids are ASCII.
std::string Narrow(const char16_t* text) {
    // A null pointer gives an empty string. A UTF-16 unit of 0x80 or above becomes '?', so such an
    // id matches none of the tables instead of being cut to a wrong ASCII letter.
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text) narrow += static_cast<char>(*text < 0x80 ? *text : '?');
    return narrow;
}

// A null element, a failed call and an absent attribute all come back as an empty string, so
// callers can compare the result without checking first.
std::string AttributeOf(HELEMENT he, const char* name) {
    LPCWSTR value = nullptr;
    if (he == nullptr || HTMLayoutGetAttributeByName(he, name, &value) != HLDOM_OK) return std::string();
    return Narrow(value);
}

}  // namespace

// --- MainWindow --------------------------------------------------------------

MainWindow::MainWindow()
    : editor_(new CMenuEditor),
      properties_(new CItemProperties),
      preview_(new CMenuPreview),
      options_(new CMenuOptions) {
    // Slot 0 is unused because commands start at 1; the array has Forward + 1 entries so that a
    // command can index it directly.
    std::fill(std::begin(pendingButtons_), std::end(pendingButtons_), -1);
}

// The window goes first: destroying it also destroys the child windows, and their objects must
// still exist to receive the closing messages.
MainWindow::~MainWindow() {
    DestroyWindow();
    delete options_;
    delete preview_;
    delete properties_;
    delete editor_;
}

const char* MainWindow::TabId(Tab tab) { return tab >= Structure && tab <= Help ? kTabIds[tab - 1] : ""; }

const char* MainWindow::CommandId(Command command) {
    return command >= Info && command <= Forward ? kCommandIds[command - 1] : "";
}

BOOL MainWindow::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // WS_CLIPCHILDREN keeps the page's painting out of the areas covered by the native panels.
    if (!CHTMLayoutCtrl::CreateEx(exStyle, style | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    const DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    // The children start with no size; the page gives them their place once it is laid out.
    const CRect empty;
    if (!editor_->Create(childStyle, empty, this, 0) || !properties_->Create(childStyle, empty, this, 0))
        return FALSE;
    // The preview reports failure by throwing, unlike its siblings, so the exception is turned
    // into the FALSE that callers of CreateEx expect.
    try {
        preview_->Create(m_hWnd, 0, 0, 0, 0, childStyle, 0, "");
    } catch (const std::exception&) {
        return FALSE;
    }
    if (!options_->Create(childStyle, empty, this, 0)) return FALSE;
    for (GWCPropertiesCtrl* panel : {static_cast<GWCPropertiesCtrl*>(properties_), static_cast<GWCPropertiesCtrl*>(options_)}) {
        panel->ShowToolbar(false);
        panel->ShowMargin(true);
        panel->ShowDescription(true);
        panel->SetDescriptionHeight(96);
    }
    return TRUE;
}

void MainWindow::LoadPage(const std::string& path) {
    // Reading comes first because it can throw: the path and the pending flag are then still
    // untouched.
    pageBytes_ = ReadHtmlFile(path);
    pagePath_ = path;
    pagePending_ = true;
}

void MainWindow::EnsurePage() {
    // Without a window the page stays pending, so a later call can still build it.
    if (!pagePending_ || m_hWnd == nullptr) return;
    // Cleared before loading, for two reasons: messages that arrive during LoadHtml must not start
    // a second build, and EnableButton below would otherwise store the states again instead of
    // applying them.
    pagePending_ = false;
    const std::string bytes = std::move(pageBytes_);
    pageBytes_.clear();
    LoadHtml(bytes.data(), bytes.size(), pagePath_.c_str());
    for (int command = Info; command <= Forward; ++command)
        if (pendingButtons_[command] != -1) EnableButton(static_cast<Command>(command), pendingButtons_[command] != 0);
    // Reset so that states already applied are not replayed over newer ones if another page is
    // loaded.
    std::fill(std::begin(pendingButtons_), std::end(pendingButtons_), -1);
    if (focusPending_) {
        focusPending_ = false;
        FocusActivePanel();
    }
}

// Answers the page's request for a native window by the element's id. For an unknown id
// outControlHwnd is left as it came. The panels must already have been created, or a null handle
// would be passed on.
LRESULT MainWindow::OnCreateControl(NMHL_CREATE_CONTROL* notification) {
    const std::string id = AttributeOf(notification->helement, "id");
    CWnd* window = nullptr;
    if (id == "menu_editor")
        window = editor_;
    else if (id == "item_properties")
        window = properties_;
    else if (id == "menu_preview")
        notification->outControlHwnd = preview_->GetHostWindow();
    else if (id == "menu_options")
        window = options_;
    if (window != nullptr) notification->outControlHwnd = window->m_hWnd;
    return 0;
}

LRESULT MainWindow::OnCommandEvent(NMHL_COMMAND_CLICK* event) {
    const std::string id = Narrow(event->szElementID);
    for (int tab = Structure; tab <= Help; ++tab)
        if (id == kTabIds[tab - 1]) TabChanged(static_cast<Tab>(tab));
    for (int command = Info; command <= Forward; ++command)
        if (id == kCommandIds[command - 1]) CommandIssued(static_cast<Command>(command));
    return 0;
}

void MainWindow::SelectTab(Tab tab) {
    EnsurePage();
    htmlayout::dom::element currentTab = FindFirstElement("[panel][selected]");
    htmlayout::dom::element currentPanel = FindFirstElement("[name][selected]");
    // Passing null removes the attribute. The old selection has to go before the new one is set,
    // since GetSelectedTab takes the first element that matches [selected].
    if (currentPanel.is_valid()) {
        HTMLayoutSetAttributeByName(currentPanel, "selected", nullptr);
        if (currentTab.is_valid()) HTMLayoutSetAttributeByName(currentTab, "selected", nullptr);
    }
    htmlayout::dom::element tabElement = FindFirstElement(("#" + std::string(TabId(tab))).c_str());
    if (tabElement.is_valid()) {
        // The tab names its panel: its "panel" attribute equals the "name" attribute of the
        // element to show. Both are marked only if both are found.
        const std::string panel = AttributeOf(tabElement, "panel");
        htmlayout::dom::element panelElement = FindFirstElement(("[name=\"" + panel + "\"]").c_str());
        if (panelElement.is_valid()) {
            HTMLayoutSetAttributeByName(tabElement, "selected", u"");
            HTMLayoutSetAttributeByName(panelElement, "selected", u"");
        }
    }
    htmlayout::dom::element root = GetRootElement();
    if (root.is_valid()) HTMLayoutUpdateElement(root, TRUE);
    // Raised even if the page has no matching tab, and after the page is updated, so a listener
    // that asks for the selected tab sees the new state.
    TabChanged(tab);
}

MainWindow::Tab MainWindow::GetSelectedTab() {
    EnsurePage();
    const std::string id = AttributeOf(FindFirstElement("[panel][selected]"), "id");
    for (int tab = Structure; tab <= Help; ++tab)
        if (id == kTabIds[tab - 1]) return static_cast<Tab>(tab);
    return NoTab;
}

void MainWindow::FocusActivePanel() {
    // Tested before GetSelectedTab, which would build the page just to find out where the focus
    // belongs.
    if (pagePending_) {
        focusPending_ = true;
        return;
    }
    switch (GetSelectedTab()) {
    case Structure: editor_->SetFocus(); break;
    case Appearance: options_->SetFocus(); break;
    default: break;
    }
}

void MainWindow::EnableButton(Command command, bool enabled) {
    // Just these five buttons change state; requests for the others are dropped.
    if (command != Insert && command != Remove && command != RemoveAll && command != Back && command != Forward)
        return;
    if (pagePending_) {
        // A later call overwrites an earlier one, so the button receives the last state given.
        pendingButtons_[command] = enabled ? 1 : 0;
        return;
    }
    htmlayout::dom::element button = FindFirstElement(("#" + std::string(CommandId(command))).c_str());
    if (!button.is_valid()) return;
    HTMLayoutSetAttributeByName(button, "disabled", enabled ? nullptr : u"");
    HTMLayoutUpdateElement(button, FALSE);
}

// Samples the editor and the preview at the moment of the call; the buttons do not follow later
// changes by themselves.
void MainWindow::UpdateButtons() {
    EnableButton(Insert, editor_->CanInsert());
    EnableButton(Remove, editor_->CanRemove());
    EnableButton(RemoveAll, editor_->CanRemoveAll());
    EnableButton(Back, preview_->CanGoBack);
    EnableButton(Forward, preview_->CanGoForward);
}

LRESULT MainWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Whatever draws the page, points at it or types into it needs it built.
    if (pagePending_ && (message == WM_PAINT || message == WM_PRINTCLIENT || message == WM_SETFOCUS ||
                         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                         (message >= WM_KEYFIRST && message <= WM_KEYLAST)))
        EnsurePage();
    // The page handles the message first, so a tab switch made by this click is already in place
    // when the focus is moved below.
    const LRESULT result = CHTMLayoutCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) {
        const CPoint point(lParam);
        CRect client;
        GetClientRect(&client);
        // With a client width of 900, a press at x 0 to 831 and y 0 to 35 starts a move.
        if (point.y >= 0 && point.y < kDragBand && point.x >= 0 && point.x < client.right - kDragBandRightGap) {
            // The borderless window is dragged by its top band.
            ::ReleaseCapture();
            // The command goes to the parent because this window is only its child. The capture is
            // released first, since a window holding it would keep the mouse input that the
            // system's move loop needs.
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_SYSCOMMAND, 0xF012, 0);
        }
    } else if (message == WM_LBUTTONUP) {
        FocusActivePanel();
    }
    return result;
}

// --- CWindow -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL CWindow::OnEraseBkgnd(CDC*) { return TRUE; }

void CWindow::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (show) main_.EnsurePage();
}

void CWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The first WM_SIZE arrives while CWnd::CreateEx is still running, before the page window
    // exists. Create sets the region and the page size itself for that case.
    if (main_.m_hWnd == nullptr) return;
    // The right and bottom edges of a region are exclusive, hence the + 1. After SetWindowRgn the
    // system owns the region, so it must not be deleted here.
    SetWindowRgn(::CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 24, 24), TRUE);
    main_.MoveWindow(0, 0, cx, cy);
}

BOOL CWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Only the size of the rectangle is used; the window is created at 0, 0.
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (::IsRectEmpty(&rect)) {
        RECT work{};
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        // A work area of 1920 x 1040 gives 1536 x 832, while 800 x 600 would give 640 x 480 and is
        // raised to 768 x 576.
        width = std::max(static_cast<int>((work.right - work.left) * 0.8f), 768);
        height = std::max(static_cast<int>((work.bottom - work.top) * 0.8f), 576);
    }
    const LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                   reinterpret_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)),
                                                   ::LoadIcon(::GetModuleHandle(nullptr), MAKEINTRESOURCEA(101)));
    if (!CWnd::CreateEx(0, windowClass, "Lintaro", style, 0, 0, width, height,
                        parent != nullptr ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    SetWindowRgn(::CreateRoundRectRgn(0, 0, width + 1, height + 1, 24, 24), FALSE);
    // Resized later (by a display's window manager), the region and page follow in OnSize.
    return main_.CreateEx(0, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), this, 0);
}

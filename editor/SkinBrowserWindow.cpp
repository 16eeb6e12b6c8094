/*
 * Runs the pop-up in which the user searches skins, pages through them, stars them and applies one
 * to the open document. The window turns page buttons and the Enter key into one command signal;
 * the handler answers it, and the signals of grid and pager, by querying the repository. Search is
 * where those paths meet: it fills the result list, which the grid reads through a pointer, and
 * then Refresh brings selection, stars and page count into line. Create keeps the needed order:
 * child windows first, then the page that embeds them, then the handler and its slots. The first
 * query waits until the browser is first shown.
 */
#include "editor/SkinBrowserWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "document/Document.h"
#include "platform/base/CodePage.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Messages.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"
#include "platform/win32/gdi/Region.h"
#include "skins/SkinApplier.h"
#include "skins/SkinRepository.h"

namespace {

std::string ReadStyleFile(const std::string& path) {
    // A style file that cannot be read gives an empty style sheet.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string();
    std::string text;
    char buffer[4096];
    // fread gives 0 at the end of the file and on a read error alike, so a file that fails halfway
    // yields the part read so far.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// An element that is null or has no id gives an empty string, which callers then match against the
// ids they know.
std::string IdOf(HELEMENT he) {
    LPCWSTR id = nullptr;
    if (!he || HTMLayoutGetAttributeByName(he, "id", &id) != HLDOM_OK || !id) return std::string();
    return platform::Utf16ToAnsi(id);
}

}  // namespace

// --- EditBoxHandler ---------------------------------------------------------

BOOL EditBoxHandler::handle_key(HELEMENT, KEY_PARAMS& params) {
    // HTMLayout offers a key event on the way down to the element and again on the way back up.
    // Only the first pass reaches the slots, so one key stroke is not signalled twice.
    if (!(params.cmd & SINKING)) return TRUE;
    // The low two bits of cmd are the KeyState: a cmd of SINKING plus 2 becomes KeyCharacter.
    return Key(static_cast<int>(params.key_code), static_cast<KeyState>(params.cmd & 3),
               static_cast<int>(params.alt_state))
               ? TRUE
               : FALSE;
}

BOOL EditBoxHandler::handle_focus(HELEMENT, FOCUS_PARAMS& params) {
    return Focus(static_cast<FocusState>(params.cmd & 1)) ? TRUE : FALSE;
}

// --- SkinBrowserWindow ------------------------------------------------------

SkinBrowserWindow::SkinBrowserWindow() : m_searchBox(new EditBoxHandler) {}

// The control holds a raw pointer to the search box handler, so it is detached before the members
// are freed. The window is destroyed here too, while grid and pager still exist.
SkinBrowserWindow::~SkinBrowserWindow() {
    if (m_searchElement)
        HTMLayoutDetachEventHandler(m_searchElement, &htmlayout::event_handler::element_proc, m_searchBox.get());
    if (m_hWnd) DestroyWindow();
}

BOOL SkinBrowserWindow::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!htmlayout::CHTMLayoutCtrl::CreateEx(exStyle, style, rect, parent, id)) return FALSE;
    RECT box{};
    GetWindowRect(&box);
    // GDI leaves the right and bottom edges out of a region, hence the + 1: a window 900 wide
    // passes 901. Once set, the region belongs to the system and must not be deleted here.
    SetWindowRgn(::CreateRoundRectRgn(0, 0, box.right - box.left + 1, box.bottom - box.top + 1, 24, 24), TRUE);
    // Both start with an empty rectangle because the page's layout places them later.
    if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0}, this, 0x2FFE) ||
        !m_pager.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, this, 0x2FFF))
        return FALSE;
    m_grid.cellWidth = 96;
    m_grid.cellHeight = 64;
    m_grid.Refresh();
    m_grid.margin = 8;
    m_grid.Refresh();
    m_grid.padding = 4;
    m_grid.Refresh();
    m_grid.border = 8;
    m_grid.Refresh();
    m_grid.previewPopup = m_grid.previewCaption = m_grid.favoriteIcon = true;
    m_grid.Refresh();
    return TRUE;
}

// The text alone does not decide: it must equal the example and the box must still carry the
// "example" attribute. Focusing the box removes the attribute, so a user who then types the very
// same words does search for them.
std::string SkinBrowserWindow::GetSearchText() const {
    const htmlayout::dom::element box = FindFirstElement("#search_query");
    LPCWSTR example = nullptr;
    const std::string text = GetControlValue("#search_query");
    // The example text is a hint, not words to search for.
    if (box.is_valid() && HTMLayoutGetAttributeByName(box, "example", &example) == HLDOM_OK && example &&
        text == kExampleText)
        return std::string();
    return text;
}

bool SkinBrowserWindow::OnSearchBoxKey(int keyCode, EditBoxHandler::KeyState state, int) {
    if (state == EditBoxHandler::KeyCharacter && keyCode == 13) {
        // Must come before the signal: a failing search opens a message box, which reads the same
        // queue, and an Enter still waiting there would press its OK button.
        DropKeyMessages(13);
        CommandSignal(Search);
        return true;
    }
    return false;
}

// Swaps the hint in and out. Gaining focus while the hint shows empties the box; losing focus
// while the box is empty brings the hint back. In other cases the text stays as it is.
bool SkinBrowserWindow::OnSearchBoxFocus(EditBoxHandler::FocusState state) {
    const htmlayout::dom::element box = FindFirstElement("#search_query");
    if (!box.is_valid()) return true;
    const std::string value = GetControlValue("#search_query");
    if (state == EditBoxHandler::FocusGained && value == kExampleText) {
        const VALUE empty{std::u16string()};
        HTMLayoutControlSetValue(box, &empty);
        // A null value removes the attribute, so GetSearchText takes what is typed from now on as
        // a real query.
        HTMLayoutSetAttributeByName(box, "example", nullptr);
    } else if (state == EditBoxHandler::FocusLost && value.empty()) {
        const VALUE example{platform::AnsiToUtf16(kExampleText)};
        HTMLayoutControlSetValue(box, &example);
        // Only the attribute's presence counts; GetSearchText never looks at its value.
        HTMLayoutSetAttributeByName(box, "example", u"");
    }
    HTMLayoutUpdateElement(box, FALSE);
    return true;
}

// For key messages wParam is the virtual key code, for character messages the character; for Enter
// both are 13, so one call drops both kinds.
void SkinBrowserWindow::DropKeyMessages(int keyCode) {
    MSG msg{};
    // Other keys are collected first and posted after the loop. Posted inside it, they would be
    // found by the next PeekMessage and the loop would not end.
    std::vector<MSG> others;
    while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        if (static_cast<int>(msg.wParam) != keyCode) others.push_back(msg);
    // Keys of other codes go back in their order.
    for (const MSG& other : others) ::PostMessage(other.hwnd, other.message, other.wParam, other.lParam);
}

LRESULT SkinBrowserWindow::OnCreateControl(NMHL_CREATE_CONTROL* notification) {
    const std::string id = IdOf(notification->helement);
    // The page only names the place; the windows already exist and are handed over by id. For
    // other ids the notification is left untouched.
    if (id == "skin_browser_grid") notification->outControlHwnd = m_grid.m_hWnd;
    else if (id == "skin_browser_pager") notification->outControlHwnd = m_pager.m_hWnd;
    return 0;
}

void SkinBrowserWindow::FitGrid() {
    // The grid takes the window's height less what is above it and the
    // page's "below" pixels (pager and buttons).
    const htmlayout::dom::element grid = FindFirstElement("#skin_browser_grid");
    RECT gridBox{}, client{};
    // WM_SIZE can arrive before a page with the grid is loaded; there is nothing to fit then.
    if (!grid.is_valid() || HTMLayoutGetElementLocation(grid, &gridBox) != HLDOM_OK) return;
    LPCWSTR below = nullptr;
    HTMLayoutGetAttributeByName(grid, "below", &below);
    GetClientRect(&client);
    const int reserve = below ? std::atoi(platform::Utf16ToAnsi(below).c_str()) : 0;
    // With a client bottom of 600, a grid top of 80 and below="60", the grid gets 460 pixels.
    // Without the attribute the reserve is 0, and a window too low for both gives 0 rather than a
    // negative height.
    const int height = std::max(0, static_cast<int>(client.bottom - gridBox.top) - reserve);
    // Skips a needless new layout when the height already fits.
    if (height == gridBox.bottom - gridBox.top) return;
    const std::u16string value = platform::AnsiToUtf16(std::to_string(height) + "px");
    HTMLayoutSetStyleAttribute(grid, "height", value.c_str());
    HTMLayoutUpdateElement(grid, TRUE);
}

LRESULT SkinBrowserWindow::OnDocumentComplete() {
    FitGrid();
    const htmlayout::dom::element box = FindFirstElement("#search_query");
    if (box.is_valid()) {
        // Kept so that the destructor can detach the handler from this element.
        m_searchElement = box;
        HTMLayoutAttachEventHandlerEx(box, &htmlayout::event_handler::element_proc, m_searchBox.get(),
                                      HANDLE_KEY | HANDLE_FOCUS);
        // The handler object outlives a page. Without this, loading a page again would add a
        // second pair of slots and each Enter would search twice.
        m_searchBox->Key.disconnect_all_slots();
        m_searchBox->Focus.disconnect_all_slots();
        m_searchBox->Key.connect([this](int key, EditBoxHandler::KeyState state, int alt) {
            return OnSearchBoxKey(key, state, alt);
        });
        m_searchBox->Focus.connect([this](EditBoxHandler::FocusState state) { return OnSearchBoxFocus(state); });
        const VALUE example{platform::AnsiToUtf16(kExampleText)};
        HTMLayoutControlSetValue(box, &example);
        HTMLayoutSetAttributeByName(box, "example", u"");
    }
    return 0;
}

LRESULT SkinBrowserWindow::OnCommandEvent(NMHL_COMMAND_CLICK* event) {
    const std::string id = event && event->szElementID ? platform::Utf16ToAnsi(event->szElementID) : std::string();
    static const struct {
        const char* id;
        Command command;
    } kButtons[] = {{"button_browse_all", BrowseAll}, {"button_favorites", Favorites}, {"button_search", Search},
                    {"button_use", Use},               {"button_close", Close}};
    // An event without an element id leaves id empty, which equals none of the table's entries, so
    // no command is sent.
    for (const auto& button : kButtons)
        if (id == button.id) CommandSignal(button.command);
    return 0;
}

LRESULT SkinBrowserWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only ever hidden: the window and its state live as long as the editor.
    if (message == WM_CLOSE) return 0;
    // The base class goes first so that FitGrid measures the page after the control has handled
    // its new size.
    const LRESULT result = htmlayout::CHTMLayoutCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) FitGrid();
    return result;
}

// --- SkinBrowserWindowHandler -------------------------------------------------

SkinBrowserWindowHandler::SkinBrowserWindowHandler(SkinBrowserWindow* window, SkinRepository* repository,
                                                   SkinApplier* applier, Menu::Document* document, CWnd* mainWindow,
                                                   const std::string& resourceFolder)
    : m_window(window), m_repository(repository), m_applier(applier), m_document(document),
      m_mainWindow(mainWindow), m_resourceFolder(resourceFolder) {
    m_pageSize = m_window->GetGrid()->GetPageSize();
    // The grid keeps this pointer, so Search assigns new results to the same vector and only has
    // to refresh the grid.
    m_window->SetResults(&m_results);
    LoadPage();
}

void SkinBrowserWindowHandler::LoadPage() {
    SkinGrid* grid = m_window->GetGrid();
    const std::string base = m_resourceFolder + "/base";
    // A missing style file gives an empty sheet, so the browser still opens.
    grid->extraStyleSheet = ReadStyleFile(m_resourceFolder + "/grid.css");
    grid->baseUrl = base;
    grid->Refresh();
    CPager* pager = m_window->GetPager();
    pager->SetStyleSheet(ReadStyleFile(m_resourceFolder + "/pager.css"));
    pager->SetBaseUrl(base);
    pager->Reload();
}

// Call once only. A second call would connect each slot twice, and one click on the star would
// then set the tag and remove it again.
void SkinBrowserWindowHandler::Connect() {
    SkinGrid* grid = m_window->GetGrid();
    grid->PageSizeChanged.connect([this](int n) { OnPageSizeChanged(n); });
    grid->CellClicked.connect([this](int i) { OnSelect(i); });
    grid->IconClicked.connect([this](SkinGrid::Icon icon, int i) { OnIcon(icon, i); });
    m_window->GetPager()->PageChanged.connect([this](int page) { OnPage(page); });
    m_window->CommandSignal.connect([this](SkinBrowserWindow::Command command) { OnCommand(command); });
}

void SkinBrowserWindowHandler::ShowError(const std::string& text) {
    ::MessageBox(m_window->m_hWnd, text.c_str(), "Skins", MB_OK | MB_ICONEXCLAMATION);
}

template <typename Work>
void SkinBrowserWindowHandler::Guarded(Work work) {
    // An error here must not end the editor and lose the document: the user sees it and carries on.
    try {
        // Work runs before Guarded returns, so callers may capture their locals by reference.
        work();
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
}

void SkinBrowserWindowHandler::Show() {
    // Makes the browser act as a modal dialog without a message loop of its own; Hide enables the
    // main window again.
    if (m_mainWindow && m_mainWindow->m_hWnd) m_mainWindow->EnableWindow(FALSE);
    CenterOnOwner();
    m_window->ShowWindow(SW_SHOW);
    m_window->UpdateWindow();
    const htmlayout::dom::element browseAll = m_window->FindFirstElement("#button_browse_all");
    // Focus goes to a button and not to the search box, where it would clear the hint.
    if (browseAll.is_valid()) HTMLayoutSetElementState(browseAll, STATE_FOCUS, 0, TRUE);
    // Later shows skip this and come back with the query, page and selection the user left.
    if (m_firstShow) {
        m_pageSize = m_window->GetGrid()->GetPageSize();
        m_firstShow = false;
        Guarded([this] { Search(""); });
    }
}

void SkinBrowserWindowHandler::CenterOnOwner() {
    const HWND owner = ::GetWindow(m_window->m_hWnd, GW_OWNER);
    if (!owner) return;
    RECT outer{}, box{};
    ::GetWindowRect(owner, &outer);
    m_window->GetWindowRect(&box);
    const int width = box.right - box.left, height = box.bottom - box.top;
    // An owner from 100 to 1100 and a width of 900 give a left edge of 150, which leaves 50 on
    // either side.
    m_window->MoveWindow((outer.left + outer.right - width) / 2, (outer.top + outer.bottom - height) / 2, width, height);
}

void SkinBrowserWindowHandler::Hide() {
    m_window->ShowWindow(SW_HIDE);
    if (m_mainWindow && m_mainWindow->m_hWnd) m_mainWindow->EnableWindow(TRUE);
}

void SkinBrowserWindowHandler::OnCommand(SkinBrowserWindow::Command command) {
    Guarded([&] {
        switch (command) {
        case SkinBrowserWindow::BrowseAll: Search(""); break;
        case SkinBrowserWindow::Favorites: Search(kFavoriteTag); break;
        case SkinBrowserWindow::Search: Search(m_window->GetSearchText()); break;
        case SkinBrowserWindow::Use:
            // With nothing selected the browser stays open.
            if (m_selectedGuid.empty()) return;
            // If the skin cannot be read or applied, the exception skips the rest: the document is
            // not marked as modified and the browser stays open for another choice.
            m_applier->Apply(m_repository->Get(m_selectedGuid));
            m_document->modified = true;
            m_document->changed();
            Hide();
            break;
        case SkinBrowserWindow::Close: Hide(); break;
        }
    });
}

void SkinBrowserWindowHandler::OnPageSizeChanged(int pageSize) {
    // The page that holds the current offset, so that pager and grid agree.
    m_offset = pageSize > 0 ? (m_offset / pageSize) * pageSize : 0;
    // Set before the pager moves, because OnPage multiplies by it. With offset 24 and a new size
    // of 10, the offset becomes 20 and the pager goes to page 3, for which OnPage computes 20
    // again.
    m_pageSize = pageSize;
    Guarded([this] {
        if (m_pageSize > 0) SetPagerQuietly(m_offset / m_pageSize + 1);
        Search(m_query);
    });
}

void SkinBrowserWindowHandler::OnPage(int page) {
    // Pages count from 1: page 3 at 12 skins a page starts at offset 24.
    m_offset = page < 1 ? 0 : (page - 1) * m_pageSize;
    if (!m_settingPage) Guarded([this] { Search(m_query); });
}

void SkinBrowserWindowHandler::SetPagerQuietly(int page) {
    // The caller searches once itself; the pager's signal only moves the offset.
    m_settingPage = true;
    // The flag must be cleared on an exception too; left set, later page clicks would move the
    // offset without searching.
    try {
        m_window->GetPager()->SetPage(page);
    } catch (...) {
        m_settingPage = false;
        throw;
    }
    m_settingPage = false;
}

void SkinBrowserWindowHandler::Search(const std::string& query) {
    // Page turns pass m_query itself, which compares equal, so they keep their offset; only a new
    // query goes back to the start.
    if (query != m_query) {
        m_query = query;
        // Page 1 of the new query; when the pager moves, its signal searches.
        m_offset = 0;
        // The pager's signal can only set the offset to 0 again here; the query runs once, below.
        SetPagerQuietly(1);
    }
    m_window->ShowWait(true);
    // The destructor ends the wait display on each way out, including an exception from the
    // repository.
    struct WaitOff {
        SkinBrowserWindow* window;
        ~WaitOff() { window->ShowWait(false); }
    } waitOff{m_window};
    // Too narrow for one cell: nothing to show, and a count below 1 would read every skin.
    if (m_pageSize < 1) {
        m_results.clear();
        m_total = m_repository->CountFound(m_query);
    } else {
        // If Find throws, the assignment does not happen and the previous results stay in place.
        m_results = m_repository->Find(m_query, m_pageSize, m_offset);
        // Counts the hits of the whole query, not of this page; Refresh derives the page count
        // from it.
        m_total = m_repository->CountFound(m_query);
    }
    Refresh();
}

void SkinBrowserWindowHandler::Refresh() {
    SkinGrid* grid = m_window->GetGrid();
    grid->Refresh();
    // The grid was refreshed first, so the index refers to the new results. It is -1 when the
    // selected skin is on another page, which clears the mark but not the selection.
    grid->Select(IndexOfSelected());
    MarkFavorites();
    m_pageSize = grid->GetPageSize();
    CPager* pager = m_window->GetPager();
    // Guards the division and rounds up so that a partly filled last page counts: 25 hits at 12 a
    // page give 3 pages, no hits give 0.
    if (m_pageSize == 0) pager->SetPageCount(0);
    else pager->SetPageCount(static_cast<int>(std::ceil(static_cast<double>(m_total) / m_pageSize)));
}

void SkinBrowserWindowHandler::MarkFavorites() {
    for (size_t i = 0; i < m_results.size(); ++i)
        m_window->GetGrid()->SetFavorite(static_cast<int>(i), m_repository->HasTag(m_results[i].guid, kFavoriteTag));
}

int SkinBrowserWindowHandler::IndexOfSelected() const {
    for (size_t i = 0; i < m_results.size(); ++i)
        if (m_results[i].guid == m_selectedGuid) return static_cast<int>(i);
    return -1;
}

void SkinBrowserWindowHandler::OnSelect(int index) {
    if (index < 0 || index >= static_cast<int>(m_results.size())) return;
    // Remembered by guid, since an index means another skin after the next search or page turn.
    m_selectedGuid = m_results[index].guid;
    m_window->GetGrid()->Select(index);
}

void SkinBrowserWindowHandler::OnIcon(SkinGrid::Icon icon, int index) {
    if (icon != SkinGrid::IconFavorite || index < 0 || index >= static_cast<int>(m_results.size())) return;
    // No search follows the change: while the favorites are listed, a skin that loses its star
    // stays in the grid until the next query.
    Guarded([&] {
        const std::string& guid = m_results[index].guid;
        if (m_repository->HasTag(guid, kFavoriteTag)) m_repository->RemoveTag(guid, kFavoriteTag);
        else m_repository->AddTag(guid, kFavoriteTag);
        // What the database now holds, not what was asked: a failed change shows no false star.
        m_window->GetGrid()->SetFavorite(index, m_repository->HasTag(guid, kFavoriteTag));
    });
}

// --- SkinBrowser --------------------------------------------------------------

std::unique_ptr<SkinBrowser> SkinBrowser::Create(CWnd* mainWindow, SkinRepository* repository, SkinApplier* applier,
                                                 Menu::Document* document, const std::string& resourceFolder) {
    auto browser = std::make_unique<SkinBrowser>();
    RECT main{};
    mainWindow->GetWindowRect(&main);
    // Multiplying before dividing matters with integers: 1000 * 9 / 10 is 900, while 9 / 10 alone
    // would be 0. The position 0, 0 is provisional, as Show centers the window.
    const int width = (main.right - main.left) * 9 / 10, height = (main.bottom - main.top) * 9 / 10;
    // Without WS_VISIBLE the window stays hidden until Show. The main window passed here becomes
    // the owner that CenterOnOwner looks up.
    if (!browser->window.CreateEx(0, WS_POPUP, RECT{0, 0, width, height}, mainWindow, 0))
        throw std::runtime_error("cannot create the skin browser window");
    browser->window.SetWindowText("Skins");
    // Must follow CreateEx, which makes the grid and pager windows that OnCreateControl gives to
    // the page.
    browser->window.LoadHtmlFile(resourceFolder + "/skin_browser_window.html");
    // The handler keeps the address of the window, which stays valid because the browser lives on
    // the heap and only its unique_ptr is passed on.
    browser->handler = std::make_unique<SkinBrowserWindowHandler>(&browser->window, repository, applier, document,
                                                                  mainWindow, resourceFolder);
    browser->handler->Connect();
    return browser;
}

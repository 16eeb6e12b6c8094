/*
 * Keeps three copies of the selected element's texts in step: the grid rows, the handler's values_
 * map and the document. Reload goes from document to map to rows. An edit goes the other way: the
 * panel raises PropertyChanged, OnPropertyChanged copies that row into the map, and
 * ApplyToDocument writes the whole map to the current selection. Caption typing takes a shorter
 * path, from the typing timer through TextTyped to SetCaption, which writes the caption alone. The
 * map must hold the selected element's texts before any edit is applied, as every entry is
 * written.
 */
#include "editor/ItemProperties.h"

#include "document/Document.h"
#include "document/ElementTree.h"
#include "editor/MenuEditor.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/win32/Focus.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Timers.h"
#include "propertygrid/Feels.h"

namespace {

// A row's fixed description. The property field is the key passed to the element tree; it is null
// for the caption, which is read and written as the element's text instead. The feel field is the
// name looked up with the panel's GetFeel.
struct RowSpec {
    int id;
    bool visual;
    const char* name;
    bool colour;
    const char* feel;
    const char* property;
    const char* help;
};

// Every id from Caption to PopupBackgroundColor needs an entry, because Reload, LoadItem and
// ApplyToDocument use SpecOf's result without a null check. BuildGrid adds the rows in this order,
// each to its own category.
const RowSpec kRows[] = {
    {CItemProperties::Caption, false, "Caption", false, "edit", nullptr,
     "Enter the text which will appear as an item's caption. You can use HTML formatting tags, for example: "
     "<b>Hello</b> World."},
    {CItemProperties::Url, false, "Destination URL", false, "edit", "URL",
     "Enter the destination URL for this item. Use protocol prefixes where applicable, for example: "
     "ftp://ftp.example.com/"},
    {CItemProperties::StatusText, false, "Status Text", false, "edit", "StatusText",
     "This text will appear in the status bar of the web browser (instead of an actual destination URL in most "
     "cases)."},
    {CItemProperties::Frame, false, "Target Frame", false, "editlist", "Frame",
     "Select the target frame where the link should be opened or enter your site-specific frame name, like "
     "MyMainFrame."},
    {CItemProperties::FontStyle, true, "Font Style", false, "list", "TextStyle",
     "Select the font style for this item. This option overrides font style settings from Appearance tab."},
    {CItemProperties::LeftIcon, true, "Main (left) Icon", false, "customlist", "LeftIcon",
     "Select the icon that will appear to the left of the Item Text or choose your own from disk."},
    {CItemProperties::RightIcon, true, "Additional (right) Icon", false, "customlist", "RightIcon",
     "Select the icon that will appear to the right of the Item Text or choose your own from disk."},
    {CItemProperties::TextColor, true, "Text Color", true, "editbutton", "TextColor",
     "Select the font color for this item. This option overrides font color settings from Appearance tab."},
    {CItemProperties::BackgroundColor, true, "Background Color", true, "editbutton", "BgColor",
     "Select the background color for this item. This option works only for menu Skins without bitmap graphics and "
     "overrides background color settings from Appearance tab."},
    {CItemProperties::PopupWidth, true, "Pop-up Width", false, "edit", "PopupWidth",
     "Set this item's pop-up width to an explicit value in pixels. This option works only for menu Skins without "
     "bitmap graphics and overrides pop-up width settings from Appearance tab."},
    {CItemProperties::PopupBackgroundColor, true, "Pop-up Background Color", true, "editbutton", "PopupBgColor",
     "Set this item's pop-up background color. This options works only for menu Skins without bitmap graphics and "
     "overrides pop-up background color settings from Appearance tab."},
};

// Null for an id outside the table, such as 1, which both categories carry. The callers loop over
// row ids or over the keys of values_, so those must stay within the table.
const RowSpec* SpecOf(int id) {
    for (const RowSpec& spec : kRows)
        if (spec.id == id) return &spec;
    return nullptr;
}

// The option texts of the frame and font-style rows, made once.
std::string* FrameOptions() {
    // Static storage keeps the addresses that BuildGrid passes to AddOptions valid after it
    // returns.
    static std::string options[] = {"", "_blank", "_parent", "_top", "_self"};
    return options;
}
std::string* FontStyleOptions() {
    static std::string options[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    return options;
}

bool IsIconRow(int id) { return id == CItemProperties::LeftIcon || id == CItemProperties::RightIcon; }

}  // namespace

// --- CItemProperties -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CItemProperties, GWCPropertiesCtrl)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CItemProperties::CItemProperties() {
    // BuildGrid passes GWCType_WebColor for the colour rows, and that id is -1 until the factory
    // is registered. Registering here puts it ahead of any handler, which needs a finished panel.
    RegisterFactory(GWCColorPropertiesFactory::GetInstance());
    SetDrawManager(GWCExtendedDrawManager::CreateForPanels());
}

CItemProperties::~CItemProperties() {
    // The window goes while the signals' slots still hold.
    if (m_hWnd != nullptr) DestroyWindow();
    // Comes after the window is destroyed, so the factory is still registered while the window
    // shuts down.
    UnregisterFactory(GWCColorPropertiesFactory::GetInstance());
}

// Turns the grid's callback into a signal. The row arrives by value, so slots that take it by
// reference work on this call's copy.
void CItemProperties::OnPropertyChanged(GWCDeepIterator row) { PropertyChanged(row); }

bool CItemProperties::OnPropertyButtonClicked(GWCDeepIterator row) {
    PropertyButtonClicked(row);
    return true;
}

// The null test matters before the window exists: GetFocus can return null, which would equal a
// null m_hWnd and count as focus.
bool CItemProperties::HasGridFocus() const {
    const HWND focus = ::GetFocus();
    return focus != nullptr && (focus == m_hWnd || focus == GetListWnd()->GetSafeHwnd());
}

// Sorts keys into three cases. Tab going down or Escape going up applies the selected row and
// leaves the panel; Up or Down released in an editor moves that editor one row; a character typed
// in an editor restarts the typing timer. The first two return TRUE, which ends the message here,
// while the character goes on to the base class and so still reaches the editor.
BOOL CItemProperties::PreTranslateMessage(MSG* msg) {
    // The list window swallows the Tab character before it gets here, so the
    // Tab key counts when it goes down.
    const bool tab = (msg->message == WM_CHAR || msg->message == WM_KEYDOWN) && msg->wParam == VK_TAB;
    if ((msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) || tab) {
        // No typing run outlives the editor: the timer would read another window.
        KillTimer(kTypingTimer);
        // The open editor hands its text to the row first; the reload that
        // applying starts would otherwise reset it.
        const HWND focus = ::GetFocus();
        // Done only when an editor has the focus; with the focus already on the grid there is no
        // pending text to hand over.
        if (!HasGridFocus() && focus != nullptr && ::IsChild(m_hWnd, focus)) GetListWnd()->SetFocus();
        // Called directly, so the values are applied even if the text did not change. FocusLeft
        // follows it, so the write is finished before the focus moves to the menu editor.
        OnPropertyChanged(GetSelection());
        FocusLeft();
        return TRUE;
    }
    const bool inEditor = !HasGridFocus() && ::GetFocus() != nullptr && ::IsChild(m_hWnd, ::GetFocus());
    if (msg->message == WM_KEYUP && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) && inEditor) {
        MoveEditor(msg->wParam == VK_UP ? -1 : 1);
        return TRUE;
    }
    // Setting a timer whose id is already running restarts its countdown. Characters at 0, 10 and
    // 20 ms therefore give a single TextTyped at about 45 ms.
    if (msg->message == WM_CHAR && inEditor) SetTimer(kTypingTimer, kTypingDelay, nullptr);
    return GWCPropertiesCtrl::PreTranslateMessage(msg);
}

// Stops at the first and last visible rows instead of wrapping round. The focus goes to the list
// before the selection moves, so the open editor gives up its text while its own row is still
// selected. A row without a feel is selected but gets no editor.
void CItemProperties::MoveEditor(int step) {
    GWCVisibleDeepIterator row = GetSelection();
    if (row.IsEnd()) return;
    if (step < 0 ? row == GetFirstItem() : row == GetLastItem()) return;
    GetListWnd()->SetFocus();
    if (step < 0)
        --row;
    else
        ++row;
    SelectItem(row);
    StartEditing(row);
}

void CItemProperties::OnTimer(UINT_PTR id) {
    if (id != kTypingTimer) return;
    // A window timer repeats until killed. It is stopped before the signal because a slot may show
    // a message box, whose message loop would let further ticks in.
    KillTimer(kTypingTimer);
    TextTyped();
}

// Selects the row, then opens its feel's editor over the value part of the row's rectangle.
// Without an item or a feel it returns null and leaves the selection alone.
CWnd* CItemProperties::StartEditing(GWCDeepIterator row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr || item->GetFeel() == nullptr) return nullptr;
    SelectItem(row);
    const CRect value = item->GetValueRect(GetItemRect(&row));
    CWnd* editor = item->GetFeel()->CreateInPlaceWnd(value.left, value.top, value.right, value.bottom, &row);
    if (editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->SetFocus();
    return editor;
}

CWnd* CItemProperties::EditRowById(int id) { return StartEditing(FindItem(id)); }

// An empty result can mean an empty value, a missing row or a row without a value; callers cannot
// tell them apart.
CString CItemProperties::GetRowText(int id) {
    GWCDeepIterator row = FindItem(id);
    GWCPropertyItem* item = row.GetItem();
    return item != nullptr && item->GetValue() != nullptr ? item->GetValue()->GetText() : CString();
}

void CItemProperties::SetRowText(int id, const CString& text) {
    GWCDeepIterator row = FindItem(id);
    GWCPropertyItem* item = row.GetItem();
    if (item != nullptr && item->GetValue() != nullptr) item->GetValue()->SetValueText(text);
}

// Null also when the editor exists but is hidden. The check against the selection is needed
// because Caption and Url, for example, both use the "edit" feel: while Url is being edited,
// asking for Caption's editor must not return Url's.
CWnd* CItemProperties::GetRowEditor(int id) {
    GWCDeepIterator row = FindItem(id);
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr || item->GetFeel() == nullptr) return nullptr;
    CWnd* editor = item->GetFeel()->GetInPlaceWnd();
    if (editor == nullptr || editor->GetSafeHwnd() == nullptr || !editor->IsWindowVisible()) return nullptr;
    // A feel's editor moves from row to row: it must be this row's.
    GWCVisibleDeepIterator selected = GetSelection();
    return selected.GetItem() == item ? editor : nullptr;
}

// --- ItemPropertiesHandler --------------------------------------------------------

const char* const ItemPropertiesHandler::kBrowse = "Browse...";

// The order counts. The icons are collected first, since the list box keeps a plain pointer to the
// collection and BuildGrid fills the icon options from it. The signals are connected last, so
// nothing raised while the grid is built reaches a half-made handler. Only the editor may be null;
// panel and document are used unchecked.
ItemPropertiesHandler::ItemPropertiesHandler(CItemProperties* panel, Menu::Document* document, CMenuEditor* editor,
                                             const std::string& graphicsFolder)
    : panel_(panel), document_(document), editor_(editor), graphicsFolder_(graphicsFolder),
      icons_(std::make_unique<IconCollection>()) {
    CollectCustomIcons();
    iconList_ = std::make_unique<GWCIconListBox>(icons_.get());
    BuildGrid();
    // Wraps a member function so that a std::exception thrown in it ends in a message box instead
    // of passing through the signal into the grid's code.
    auto guarded = [this](void (ItemPropertiesHandler::*hook)(GWCDeepIterator&)) {
        return [this, hook](GWCDeepIterator& row) { GuardPanelHook([&] { (this->*hook)(row); }); };
    };
    connections_.emplace_back(panel_->PropertyButtonClicked.connect(guarded(&ItemPropertiesHandler::OnPropertyButtonClicked)));
    connections_.emplace_back(panel_->PropertyChanged.connect(guarded(&ItemPropertiesHandler::OnPropertyChanged)));
    connections_.emplace_back(
        panel_->ListBoxRequested.connect([this](GWCDeepIterator& row) { return OnRequestListBox(row); }));
    connections_.emplace_back(panel_->FocusLeft.connect([this] { FocusEditor(); }));
    connections_.emplace_back(panel_->TextTyped.connect([this] { GuardPanelHook([this] { OnCaptionTyping(); }); }));
}

// The list box goes before the collection because it holds a plain pointer to it.
ItemPropertiesHandler::~ItemPropertiesHandler() {
    iconList_.reset();
    icons_.reset();
    values_.clear();
}

// Both masks load into one sorted map, so the order of the two calls does not decide the order in
// the list. The rows' options change only when FillIconOptions runs for them.
void ItemPropertiesHandler::CollectCustomIcons() {
    icons_->Clear();
    icons_->Load(graphicsFolder_ + "/FILE*.GIF");
    icons_->Load(graphicsFolder_ + "/CUST*.GIF");
}

void ItemPropertiesHandler::BuildGrid() {
    GWCDeepIterator navigational = panel_->AddCategory(1, "Navigational", -1);
    GWCDeepIterator visual = panel_->AddCategory(1, "Visual", -1);
    for (const RowSpec& spec : kRows) {
        GWCDeepIterator row = panel_->AddProperty(spec.visual ? &visual : &navigational, spec.id, spec.name,
                                                  spec.colour ? GWCType_WebColor : GWCType_String, nullptr, nullptr);
        GWCPropertyItem* item = row.GetItem();
        item->SetFeel(panel_->GetFeel(spec.feel));
        GWCPropertyValue* value = item->GetValue();
        if (spec.colour) {
            value->SetLook(new GWCPropertyWebColorLook);
        } else if (spec.id == CItemProperties::Frame) {
            std::string* o = FrameOptions();
            // The options are listed one by one, so a text added to FrameOptions must be added
            // here too; the same holds for the font styles below.
            value->AddOptions(GWCType_String, &o[0], &o[1], &o[2], &o[3], &o[4], nullptr);
        } else if (spec.id == CItemProperties::FontStyle) {
            std::string* o = FontStyleOptions();
            value->AddOptions(GWCType_String, &o[0], &o[1], &o[2], &o[3], nullptr);
            value->SetValueText("Regular");
        } else if (IsIconRow(spec.id)) {
            value->SetLook(new GWCPropertyCustomIconLook);
            item->SetRowCount(2);
            FillIconOptions(row);
        }
        item->SetDescription(spec.help);
    }
}

// Gives the empty entry, the icon paths in collection order, then "Browse...": three icon files
// make five entries. First and Next share one cursor inside the collection, so nothing else may
// walk it during the loop.
void ItemPropertiesHandler::FillIconOptions(GWCDeepIterator row) {
    GWCPropertyValue* value = row.GetItem() != nullptr ? row.GetItem()->GetValue() : nullptr;
    if (value == nullptr) return;
    value->ClearOptions();
    value->AddOption("", 0);
    for (const char* path = icons_->First(); path != nullptr; path = icons_->Next()) value->AddOption(path, 0);
    value->AddOption(kBrowse, 0);
}

// One list box serves both icon rows, so it is pointed at the asking row each time. The handler
// keeps ownership. Other rows get null.
GWCIconListBox* ItemPropertiesHandler::OnRequestListBox(GWCDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr || !IsIconRow(item->GetId())) return nullptr;
    iconList_->SetRow(row);
    return iconList_.get();
}

// Acts on the three colour rows only. The dialog starts from the row's present colour, and
// cancelling leaves the value as it was.
void ItemPropertiesHandler::OnPropertyButtonClicked(GWCDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr) return;
    const int id = item->GetId();
    if (id != CItemProperties::TextColor && id != CItemProperties::BackgroundColor &&
        id != CItemProperties::PopupBackgroundColor)
        return;
    auto* value = dynamic_cast<GWCColorPropertyValue*>(item->GetValue());
    if (value == nullptr) return;
    CColorDialog dialog(value->GetColor(), CC_RGBINIT | CC_FULLOPEN, panel_);
    if (dialog.DoModal() == IDOK) value->SetColor(dialog.GetColor());
}

// An empty string means the dialog was cancelled; UpdateValue relies on that.
std::string ItemPropertiesHandler::ChooseIconFile() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, "GIF Images (.gif)|*.gif||",
                       editor_ != nullptr ? editor_->GetParent() : nullptr);
    dialog.m_ofn.lpstrTitle = "Select An Icon Image";
    return dialog.DoModal() == IDOK ? dialog.GetPathName().str() : std::string();
}

// Replaces a chosen "Browse..." by a real path, so that this entry's text is not stored as an
// icon. It must run before values_ takes the row's text: with "a.gif" stored and the dialog
// cancelled, values_ still holds "a.gif" and the row is set back to it.
void ItemPropertiesHandler::UpdateValue(GWCDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr || !IsIconRow(item->GetId())) return;
    const int id = item->GetId();
    if (panel_->GetRowText(id) != kBrowse) return;
    std::string path = ChooseIconFile();
    // A cancelled dialog keeps the icon the element had.
    if (path.empty()) path = values_[id];
    values_[id] = path;
    panel_->SetRowText(id, path.c_str());
}

// Gives 0 when the document has no view state. It is asked anew on each use, so a write goes to
// whatever is selected at that moment.
int ItemPropertiesHandler::Selection() const {
    CViewState* view = document_->GetViewState();
    return view != nullptr ? ElementTree::GetSelection(*view) : 0;
}

// Assigns all eleven ids, 2 to 12, so values_ has a key for each row afterwards. "Regular" is the
// font style of an element that stores none.
void ItemPropertiesHandler::ResetValues() {
    for (int id = CItemProperties::Caption; id <= CItemProperties::PopupBackgroundColor; ++id)
        values_[id] = id == CItemProperties::FontStyle ? "Regular" : "";
}

// Fills only the map, not the rows. The reset comes first because a failed lookup leaves the entry
// untouched: without it, an element with no URL would take over the URL of the one loaded before.
void ItemPropertiesHandler::LoadItem() {
    const int selection = Selection();
    ResetValues();
    const CElementDict& elements = document_->GetProject().elements;
    CString text;
    if (ElementTree::GetElementText(selection, elements, text)) values_[CItemProperties::Caption] = text.str();
    for (int id = CItemProperties::Url; id <= CItemProperties::PopupBackgroundColor; ++id) {
        CString value;
        if (ElementTree::GetElementProperty(selection, SpecOf(id)->property, elements, value))
            values_[id] = value.str();
    }
}

void ItemPropertiesHandler::Reload() {
    LoadItem();
    for (auto& [id, text] : values_) {
        panel_->SetRowText(id, text.c_str());
        // A colour keeps the form its row shows ("#" and upper-case digits, or
        // the table's name), so the next write stores that form.
        if (SpecOf(id)->colour) text = panel_->GetRowText(id).str();
    }
}

// UpdateValue comes first, as it may change the row's text that is then read back. A row outside
// the range, such as a category, stores nothing but still leads to a write of the current values.
void ItemPropertiesHandler::OnPropertyChanged(GWCDeepIterator& row) {
    if (row.GetItem() == nullptr) return;
    UpdateValue(row);
    const int id = row.GetItem()->GetId();
    // The range test keeps foreign ids out of the map. Using values_[1] would add a key that
    // SpecOf does not know, and Reload would then follow a null pointer.
    if (id >= CItemProperties::Caption && id <= CItemProperties::PopupBackgroundColor)
        values_[id] = panel_->GetRowText(id).str();
    ApplyToDocument();
}

// Writes every value to the selected element, empty ones included, not just the edited row. If the
// selection moved without a LoadItem, the former element's texts would land on the new one. The
// changed signal comes last, so its listeners find the writes done and the modified flag set.
void ItemPropertiesHandler::ApplyToDocument() {
    const int selection = Selection();
    CMenuProject& project = document_->GetProject();
    CBaseDispatch* dispatch = &document_->GetCommandDispatch();
    ElementTree::SetElementText(true, selection, values_[CItemProperties::Caption].c_str(), project, dispatch);
    for (int id = CItemProperties::Url; id <= CItemProperties::PopupBackgroundColor; ++id)
        ElementTree::SetElementProperty(true, selection, SpecOf(id)->property, values_[id].c_str(), project, dispatch);
    ElementTree::AddPlaceholders(ElementTree::kRootId, project, dispatch);
    document_->modified = true;
    document_->changed();
}

// Leaves values_ alone and does not raise the changed signal, so no reload starts from here to
// reset the editor being typed in. The immediate repaint shows the caption in the menu editor
// during typing.
void ItemPropertiesHandler::SetCaption(const CString& text) {
    ElementTree::SetElementText(true, Selection(), text, document_->GetProject(), &document_->GetCommandDispatch());
    if (editor_ != nullptr && editor_->GetSafeHwnd() != nullptr)
        editor_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// TextTyped is raised for typing in any row's editor, hence the test for the caption row. The text
// is read from the editor window because the row has not received it yet.
void ItemPropertiesHandler::OnCaptionTyping() {
    GWCVisibleDeepIterator selected = panel_->GetSelection();
    if (selected.GetItem() == nullptr || selected.GetItem()->GetId() != CItemProperties::Caption) return;
    // Only the caption row's own editor, and only while it has the focus: after
    // Tab or Escape the focus is elsewhere and its text is no caption.
    CWnd* editor = panel_->GetRowEditor(CItemProperties::Caption);
    if (editor == nullptr || ::GetFocus() != editor->GetSafeHwnd()) return;
    CString text;
    editor->GetWindowText(text);
    SetCaption(text);
}

// Starts caption editing with a character from outside the panel. Reload comes first so that the
// editor opens on the selected element's caption. With "File" and the character 's', the length is
// 4, the caret goes to 4 and the caption becomes "Files".
void ItemPropertiesHandler::OnEditorChar(UINT character) {
    Reload();
    CWnd* editor = panel_->EditRowById(CItemProperties::Caption);
    if (character == 0 || editor == nullptr) return;
    // The caret to the end, as End would put it; an End key here would read
    // Shift still held for a capital letter and select the whole caption, so
    // the letter would replace it.
    const int length = editor->GetWindowTextLength();
    editor->SendMessage(EM_SETSEL, static_cast<WPARAM>(length), length);
    editor->SendMessage(WM_CHAR, character, 0);
    CString text;
    editor->GetWindowText(text);
    // Needed because a message sent with SendMessage goes straight to the window and skips
    // PreTranslateMessage, so this character starts no typing timer.
    SetCaption(text);
}

void ItemPropertiesHandler::FocusEditor() {
    if (editor_ != nullptr && editor_->GetSafeHwnd() != nullptr) editor_->SetFocus();
}

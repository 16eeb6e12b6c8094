/*
 * Shows the menu document's scheme options as rows of a property panel and carries changes both
 * ways. One visitor builds the rows from the option tree, and a second writes option values into
 * rows that already exist. Rows and options hold no link to each other: they are matched by path
 * text, the names from the root down joined with " > ", so both sides must spell names alike. An
 * edit in the panel goes to the option, then to the document, whose change signal follows; Reload
 * goes the other way, syncing the options before it fills the rows. Groups named "Output" are left
 * out throughout.
 */
#include "editor/MenuOptions.h"

#include <unordered_map>

#include "document/Document.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/win32/MessageBox.h"
#include "propertygrid/Feels.h"

using Document::SchemeOption;

namespace {

const char* const kOutput = "Output";

// These rows get a button beside the edit field, and the click handler uses the same test to open
// a file dialog. The names must match exactly.
bool IsSoundOption(const CString& name) {
    return name == "Item hover sound" || name == "Item click sound" || name == "Popup open sound";
}

// The text of option number `index` of the row's value; false when there is none.
bool OptionText(GWCPropertyValue* value, int index, CString& text) {
    if (value == nullptr || index < 0 || index >= value->GetOptionCount()) return false;
    text = value->GetOption(index)->GetText();
    return true;
}

}  // namespace

// A row's path starts at its category, while an option's path starts at the root option. The
// prefix makes up the difference, so the two match only while the root is named "Scheme".
const char* const MenuOptionsHandler::kPrefix = "Scheme > ";
const char* const MenuOptionsHandler::kOrientationPath = "Scheme > Top-level menu > Menu orientation";
const char* const MenuOptionsHandler::kArrowStylePath = "Scheme > Misc > 'Expand pop-up' arrow style";
const char* const MenuOptionsHandler::kFolderImages = "'Expand/collapse folder' images";

// --- CMenuOptions -------------------------------------------------------------------

CMenuOptions::CMenuOptions() {
    // Paired with UnregisterFactory in the destructor.
    RegisterFactory(GWCColorPropertiesFactory::GetInstance());
    SetDrawManager(GWCExtendedDrawManager::CreateForPanels());
}

CMenuOptions::~CMenuOptions() {
    // The window goes while this is still a whole CMenuOptions and its colour factory is
    // registered.
    if (m_hWnd != nullptr) DestroyWindow();
    UnregisterFactory(GWCColorPropertiesFactory::GetInstance());
}

// --- The visitors ------------------------------------------------------------------------

class MenuOptionsHandler::AddOptionTo : public Document::SchemeOptionVisitor {
public:
    AddOptionTo(CMenuOptions* panel, GWCDeepIterator parent, IconCollection* arrows, IconCollection* folders)
        : panel_(panel), parent_(parent), arrows_(arrows), folders_(folders) {}

    // A nested visitor gets the new group as its parent, so this one keeps its own parent for the
    // siblings that follow.
    void VisitGroup(SchemeOption& option) override {
        if (option.GetName() == kOutput) return;
        GWCDeepIterator group = panel_->AddSubCategory(&parent_, 0, EscapeAmpersands(option.GetName()), -1);
        AddOptionTo children(panel_, group, arrows_, folders_);
        option.AcceptChildren(children);
    }
    void VisitText(SchemeOption& option) override {
        GWCPropertyValue* value = Add(option, GWCType_CString, IsSoundOption(option.GetName()) ? "editbutton" : "edit");
        Finish(option, value, option.GetValue());
    }
    // The text of the chosen entry is what counts: it is set from the option's value here and
    // handed back through SetValue in OnPropertyChanged, which doesn't read the numbers.
    void VisitBool(Document::SchemeOptionBool& option) override {
        GWCPropertyValue* value = Add(option, GWCType_CString, "list");
        value->AddOption("Yes", 1);
        value->AddOption("No", 0);
        Finish(option, value, option.GetValue());
    }
    void VisitInteger(SchemeOption& option) override {
        Finish(option, Add(option, GWCType_Int, "edit"), option.GetValue());
    }
    void VisitColor(SchemeOption& option) override {
        GWCPropertyValue* value = Add(option, GWCType_WebColor, "editbutton");
        value->SetLook(new GWCPropertyWebColorLook);
        value->SetEditedText(option.GetValue());
        value->NotifyChanged();
        // Set directly because Finish would also write the text through SetValueText, while a
        // colour goes in as edited text.
        last_.GetItem()->SetDescription(option.GetDescription());
    }
    void VisitEnum(Document::SchemeOptionEnum& option) override {
        // The arrow row is known by its full path, the folder rows by their last name alone, so
        // the latter may occur in several groups.
        const bool arrows = GetOptionPath(option) == kArrowStylePath;
        const bool folders = option.GetName() == kFolderImages;
        GWCPropertyValue* value = Add(option, GWCType_CString, arrows || folders ? "customlist" : "list");
        if (arrows || folders) {
            value->SetLook(new GWCPropertyCustomIconLook);
            last_.GetItem()->SetRowCount(2);
            IconCollection* images = arrows ? arrows_ : folders_;
            value->ClearOptions();
            int data = 0;
            // The list index is what the option stores, so the empty entry makes 0 mean no image.
            // With images a and b, the value 1 is a in a folder row but b in an arrow row, which
            // has no empty entry.
            if (folders) value->AddOption("", data++);
            for (const char* path = images->First(); path != nullptr; path = images->Next())
                value->AddOption(path, folders ? data++ : 0);
            CString text;
            // A number without an image leaves the text unset, but the row still gets its
            // description.
            if (OptionText(value, option.GetCurrentValue(), text)) value->SetValueText(text);
            last_.GetItem()->SetDescription(option.GetDescription());
            return;
        }
        for (const auto& entry : option.GetEntries()) value->AddOption(entry.name.GetString(), 0);
        Finish(option, value, option.GetValue());
    }
    // A tuple becomes a row with one integer row beneath it per member. Only the member rows are
    // given a text here.
    void VisitTuple(Document::SchemeOptionTuple& option) override {
        GWCPropertyValue* value = Add(option, GWCType_CString, "edit");
        (void)value;
        last_.GetItem()->SetDescription(option.GetDescription());
        GWCDeepIterator tuple = last_;
        for (const auto& member : option.GetChildren()) {
            GWCDeepIterator row =
                panel_->AddProperty(&tuple, 0, EscapeAmpersands(member->GetName()), GWCType_Int, nullptr, nullptr);
            row.GetItem()->SetFeel(panel_->GetFeel("edit"));
            if (GWCPropertyValue* memberValue = row.GetItem()->GetValue()) memberValue->SetValueText(member->GetValue());
        }
        last_ = tuple;
    }

private:
    // Adds the row and keeps it in last_, which the Visit methods then use to reach the item. It
    // must therefore run before Finish or any other use of last_.
    GWCPropertyValue* Add(SchemeOption& option, int type, const char* feel) {
        last_ = panel_->AddProperty(&parent_, 0, EscapeAmpersands(option.GetName()), type, nullptr, nullptr);
        last_.GetItem()->SetFeel(panel_->GetFeel(feel));
        return last_.GetItem()->GetValue();
    }
    void Finish(SchemeOption& option, GWCPropertyValue* value, const CString& text) {
        if (value != nullptr) value->SetValueText(text);
        last_.GetItem()->SetDescription(option.GetDescription());
    }

    CMenuOptions* panel_;
    GWCDeepIterator parent_;
    IconCollection* arrows_;
    IconCollection* folders_;
    GWCDeepIterator last_;
};

// The text FindRow compares with an option's path.
static std::string FullRowPath(const GWCDeepIterator& row) {
    return MenuOptionsHandler::kPrefix + MenuOptionsHandler::JoinPath(MenuOptionsHandler::GetRowPath(row));
}

// Refreshes rows without adding or removing any; an option that has no row is passed over. It
// holds iterators into the panel, so it is made anew for each Reload and must not outlive a
// rebuild of the rows.
class MenuOptionsHandler::UpdateOptionIn : public Document::SchemeOptionVisitor {
public:
    explicit UpdateOptionIn(MenuOptionsHandler* handler) : handler_(handler) {}

    void VisitGroup(SchemeOption& option) override {
        if (option.GetName() != kOutput) option.AcceptChildren(*this);
    }
    void VisitText(SchemeOption& option) override { SetText(option, option.GetValue()); }
    void VisitBool(Document::SchemeOptionBool& option) override { SetText(option, option.GetValue()); }
    void VisitInteger(SchemeOption& option) override { SetText(option, option.GetValue()); }
    void VisitColor(SchemeOption& option) override {
        if (GWCPropertyValue* value = ValueOf(option)) {
            value->SetEditedText(option.GetValue());
            value->NotifyChanged();
        }
    }
    void VisitEnum(Document::SchemeOptionEnum& option) override {
        GWCPropertyValue* value = ValueOf(option);
        if (value == nullptr) return;
        // Must be the same test as in AddOptionTo::VisitEnum: image rows take their text from the
        // row's own list by position, the others from the option's value.
        if (GetOptionPath(option) == kArrowStylePath || option.GetName() == kFolderImages) {
            CString text;
            // A value with no image at its position leaves the row as it was.
            if (OptionText(value, option.GetCurrentValue(), text)) value->SetValueText(text);
            return;
        }
        value->SetValueText(option.GetValue());
    }
    void VisitTuple(Document::SchemeOptionTuple& option) override {
        // Member rows lie under the tuple's row and the members under the tuple, so each is found
        // by its own path.
        for (const auto& member : option.GetChildren()) SetText(*member, member->GetValue());
    }

private:
    // The row FindRow would find. The rows' paths are made once, not once for
    // every option: a reload visits every option.
    GWCPropertyValue* ValueOf(const SchemeOption& option) {
        // Filled on first use; after that each option costs one lookup instead of a walk over the
        // whole panel.
        if (!indexed_) {
            indexed_ = true;
            for (GWCDeepIterator it = handler_->panel_->GetBegin(); !it.IsEnd(); ++it)
                rows_.emplace(FullRowPath(it), it);  // the first row of a path wins
        }
        const auto found = rows_.find(GetOptionPath(option));
        GWCPropertyItem* item = found != rows_.end() ? found->second.GetItem() : nullptr;
        return item != nullptr ? item->GetValue() : nullptr;
    }
    void SetText(const SchemeOption& option, const CString& text) {
        if (GWCPropertyValue* value = ValueOf(option)) value->SetValueText(text);
    }

    MenuOptionsHandler* handler_;
    bool indexed_ = false;
    std::unordered_map<std::string, GWCDeepIterator> rows_;
};

// --- MenuOptionsHandler -------------------------------------------------------------------

MenuOptionsHandler::MenuOptionsHandler(CMenuOptions* panel, Menu::Document* document,
                                       const std::string& graphicsFolder, std::function<bool()> rotate)
    : panel_(panel), document_(document), graphicsFolder_(graphicsFolder), rotate_(std::move(rotate)) {
    // Wraps a member function so that it runs inside GuardPanelHook. The inner lambda copies
    // `this` and the pointer, so it stays valid after `guarded` itself is gone. The list box
    // request returns a value and is connected without the wrapper.
    auto guarded = [this](void (MenuOptionsHandler::*hook)(GWCDeepIterator&)) {
        return [this, hook](GWCDeepIterator& row) { GuardPanelHook([&] { (this->*hook)(row); }); };
    };
    connections_.emplace_back(panel_->PropertyButtonClicked.connect(guarded(&MenuOptionsHandler::OnPropertyButtonClicked)));
    connections_.emplace_back(panel_->PropertyChanged.connect(guarded(&MenuOptionsHandler::OnPropertyChanged)));
    connections_.emplace_back(
        panel_->ListBoxRequested.connect([this](GWCDeepIterator& row) { return OnRequestListBox(row); }));
    // The order counts: the collections must exist and be filled before the list boxes take
    // pointers to them and before BuildRows lists their images.
    arrowImages_ = std::make_unique<IconCollection>();
    folderImages_ = std::make_unique<IconCollection>();
    CollectExpandImages();
    arrowList_ = std::make_unique<GWCIconListBox>(arrowImages_.get());
    folderList_ = std::make_unique<GWCIconListBox>(folderImages_.get());
    // Removes rows the panel may still hold before the new ones are built.
    panel_->DeleteAllItems();
    BuildRows();
    panel_->AutoSizeNameColumn();
}

MenuOptionsHandler::~MenuOptionsHandler() {
    // The list boxes were given plain pointers to the collections, so they go first.
    folderList_.reset();
    arrowList_.reset();
    folderImages_.reset();
    arrowImages_.reset();
}

void MenuOptionsHandler::CollectExpandImages() {
    // Cleared before loading, so the collection starts empty on a repeated call. The order of the
    // images matters, since options store a position in it.
    arrowImages_->Clear();
    arrowImages_->Load(graphicsFolder_ + "/expandpopup*.gif");
    folderImages_->Clear();
    folderImages_->Load(graphicsFolder_ + "/exp-col-*.gif");
}

// Top-level groups become categories; the visitor adds all that lies below them, with deeper
// groups as sub-categories.
void MenuOptionsHandler::BuildRows() {
    for (const auto& group : document_->GetSchemeOptions().GetRoot().GetChildren()) {
        if (group->GetName() == kOutput) continue;
        GWCDeepIterator category = panel_->AddCategory(0, EscapeAmpersands(group->GetName()), -1);
        AddOptionTo visitor(panel_, category, arrowImages_.get(), folderImages_.get());
        group->AcceptChildren(visitor);
    }
}

void MenuOptionsHandler::Reload() {
    // Runs with 1 before the options are read, while OnPropertyChanged runs it with 0 after
    // writing one. Called later, it would leave the rows with the old values.
    document_->SyncSchemeOptions(1);
    UpdateOptionIn visitor(this);
    for (const auto& group : document_->GetSchemeOptions().GetRoot().GetChildren())
        if (group->GetName() != kOutput) group->AcceptChildren(visitor);
}

CString MenuOptionsHandler::EscapeAmpersands(const CString& name) {
    std::string text = name.str();
    // Doubles an ampersand that a space follows: "Fonts & colors" becomes "Fonts && colors". The
    // search goes on three characters further, past the new "&& "; otherwise it would find the
    // second ampersand again and never end.
    for (size_t at = text.find("& "); at != std::string::npos; at = text.find("& ", at + 3)) text.insert(at, "&");
    return CString(text.c_str());
}

CString MenuOptionsHandler::UnescapeAmpersands(const CString& name) {
    std::string text = name.str();
    // The exact reverse, needed before a row's name is compared with an option's. After the erase
    // "& " is two characters long, hence the step of 2.
    for (size_t at = text.find("&& "); at != std::string::npos; at = text.find("&& ", at + 2)) text.erase(at, 1);
    return CString(text.c_str());
}

std::string MenuOptionsHandler::GetOptionPath(const SchemeOption& option) {
    std::vector<std::string> names;
    // Climbs to the root and puts each name in front, so the root's name comes first.
    for (const SchemeOption* o = &option; o != nullptr; o = o->GetParent()) names.insert(names.begin(), o->GetName().str());
    return JoinPath(names);
}

// Climbs from the row to its category, undoing the doubled ampersands. An iterator without an item
// gives an empty path.
std::vector<std::string> MenuOptionsHandler::GetRowPath(const GWCDeepIterator& row) {
    std::vector<std::string> names;
    for (GWCDeepIterator it = row; it.GetItem() != nullptr; it = it.GetParent()) {
        names.insert(names.begin(), UnescapeAmpersands(it.GetItem()->GetName()).str());
        if (!it.HasParent()) break;
    }
    return names;
}

std::string MenuOptionsHandler::JoinPath(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) path += (path.empty() ? "" : " > ") + name;
    return path;
}

GWCDeepIterator MenuOptionsHandler::FindRow(const SchemeOption& option) {
    const std::string path = GetOptionPath(option);
    for (GWCDeepIterator it = panel_->GetBegin(); !it.IsEnd(); ++it)
        if (FullRowPath(it) == path) return it;
    // The end iterator means that no row has this path.
    return panel_->GetEnd();
}

// The path has no root name, which suits a search that starts at the root. A null result is
// possible, and OnPropertyChanged tests for it.
SchemeOption* MenuOptionsHandler::FindOption(const GWCDeepIterator& row) {
    std::vector<CString> path;
    for (const std::string& name : GetRowPath(row)) path.emplace_back(name.c_str());
    return document_->GetSchemeOptions().GetRoot().Find(path);
}

bool MenuOptionsHandler::IsArrowStyleRow(const GWCDeepIterator& row) const {
    return FullRowPath(row) == kArrowStylePath;
}

// Takes the row's new text into the matching option in one of three ways: image rows store a list
// position, the orientation row asks the rotate callback, and all others store the text itself.
// Rows without a value or a matching option are ignored.
void MenuOptionsHandler::OnPropertyChanged(GWCDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr || item->GetValue() == nullptr) return;
    SchemeOption* option = FindOption(row);
    if (option == nullptr) return;
    GWCPropertyValue* value = item->GetValue();
    const CString text = value->GetText();
    const std::string path = FullRowPath(row);
    if (IsArrowStyleRow(row) || UnescapeAmpersands(item->GetName()) == kFolderImages) {
        auto* enumeration = dynamic_cast<Document::SchemeOptionEnum*>(option);
        // Starts at the number of entries, one past the last, and keeps that value when no entry
        // has the text. OptionText later rejects such a position.
        int position = value->GetOptionCount();
        for (int i = 0; i < value->GetOptionCount(); ++i)
            if (value->GetOption(i)->GetText() == text) {
                position = i;
                break;
            }
        if (enumeration != nullptr) enumeration->SetCurrentValue(position);
    } else if (path == kOrientationPath) {
        // Without a callback, or when it returns false, the row is set back to the other of the
        // two words, so the panel doesn't show a turn that didn't happen.
        if (!rotate_ || !rotate_()) value->SetValueText(text == "Horizontal" ? "Vertical" : "Horizontal");
    } else {
        option->SetValue(text);
    }
    // The document is synced and marked before the signal, so listeners find the new state.
    document_->SyncSchemeOptions(0);
    document_->modified = true;
    document_->changed();
}

GWCIconListBox* MenuOptionsHandler::OnRequestListBox(GWCDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr) return nullptr;
    GWCIconListBox* list = nullptr;
    if (IsArrowStyleRow(row))
        list = arrowList_.get();
    else if (UnescapeAmpersands(item->GetName()) == kFolderImages)
        list = folderList_.get();
    // One list box serves all folder rows, so it is told which row it is opened for each time.
    if (list != nullptr) list->SetRow(row);
    return list;
}

void MenuOptionsHandler::OnPropertyButtonClicked(GWCDeepIterator& row) {
    GWCPropertyItem* item = row.GetItem();
    if (item == nullptr || item->GetValue() == nullptr) return;
    GWCPropertyValue* value = item->GetValue();
    // Tried first: a colour value has its own dialog, whose result goes in as a colour and not as
    // text.
    if (auto* colour = dynamic_cast<GWCColorPropertyValue*>(value)) {
        CColorDialog dialog(colour->GetColor(), CC_RGBINIT | CC_FULLOPEN, panel_);
        if (dialog.DoModal() == IDOK) colour->SetColor(dialog.GetColor());
        return;
    }
    const int type = value->GetType();
    // The row's name is still in its escaped form, which makes no difference here, as the three
    // sound names contain no ampersand.
    if ((type == GWCType_CString || type == GWCType_String) && IsSoundOption(item->GetName())) {
        CFileDialog dialog(TRUE, "wav", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           "Sounds (*.wav)|*.wav|All Files (*.*)|*.*||", panel_);
        dialog.m_ofn.lpstrTitle = "Select a sound file";
        // Cancelling leaves the value as it was.
        if (dialog.DoModal() == IDOK) value->SetValueText(dialog.GetPathName());
    }
}

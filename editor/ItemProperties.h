#pragma once
// The item properties panel: the selected element's caption, link and looks
// as a property grid (CItemProperties only reports, through its signals), and
// the handler that fills it from the document and writes every edit back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "editor/GridClasses.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "propertygrid/PropertiesCtrl.h"

class CMenuEditor;
namespace Menu {
class Document;
}

// The answer of the last slot that answered; null when none did.
template <typename T>
struct LastAnswer {
    using result_type = T;
    template <typename It>
    T operator()(It first, It last) const {
        T answer = nullptr;
        for (; first != last; ++first) answer = *first;
        return answer;
    }
};

class CItemProperties : public GWCPropertiesCtrl {
public:
    enum Row {
        Caption = 2, Url, StatusText, Frame, FontStyle, LeftIcon, RightIcon, TextColor, BackgroundColor, PopupWidth,
        PopupBackgroundColor
    };
    static constexpr UINT kTypingTimer = 1234;
    static constexpr UINT kTypingDelay = 25;

    CItemProperties();
    ~CItemProperties() override;

    boost::signals2::signal<void()> FocusLeft;
    // Once per run of typed characters, 25 ms after the last.
    boost::signals2::signal<void()> TextTyped;
    boost::signals2::signal<void(GWCDeepIterator&)> PropertyButtonClicked;
    boost::signals2::signal<void(GWCDeepIterator&)> PropertyChanged;
    boost::signals2::signal<GWCIconListBox*(GWCDeepIterator&), LastAnswer<GWCIconListBox*>> ListBoxRequested;

    void OnPropertyChanged(GWCDeepIterator row) override;
    bool OnPropertyButtonClicked(GWCDeepIterator row) override;
    bool HandlesKey(UINT key) override { return key == VK_TAB; }
    BOOL PreTranslateMessage(MSG* msg) override;
    GWCListBox* RequestListBox(GWCDeepIterator row) override { return ListBoxRequested(row); }
    // The drop-down of an icon row.
    GWCIconListBox* RequestIconList(GWCDeepIterator row) { return ListBoxRequested(row); }

    // The focus is on the control or its list window (not in an editor).
    bool HasGridFocus() const;
    CWnd* StartEditing(GWCDeepIterator row);
    CWnd* EditRowById(int id);
    CString GetRowText(int id);
    void SetRowText(int id, const CString& text);
    // The open in-place editor of the row, or null.
    CWnd* GetRowEditor(int id);

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // Moves the editor to the row before (-1) or after (1) the selected one.
    void MoveEditor(int step);
};

class ItemPropertiesHandler {
public:
    static const char* const kBrowse;

    // graphicsFolder: the folder of the stock icons ("FILE*.GIF", "CUST*.GIF").
    ItemPropertiesHandler(CItemProperties* panel, Menu::Document* document, CMenuEditor* editor,
                          const std::string& graphicsFolder);
    ~ItemPropertiesHandler();
    ItemPropertiesHandler(const ItemPropertiesHandler&) = delete;
    ItemPropertiesHandler& operator=(const ItemPropertiesHandler&) = delete;

    void Reload();
    void OnPropertyChanged(GWCDeepIterator& row);
    void FocusEditor();
    void OnCaptionTyping();
    // 0 opens the caption row without typing.
    void OnEditorChar(UINT character);
    void SetCaption(const CString& text);
    void ApplyToDocument();
    void LoadItem();
    void ResetValues();

    void CollectCustomIcons();
    void FillIconOptions(GWCDeepIterator row);
    GWCIconListBox* OnRequestListBox(GWCDeepIterator& row);
    void OnPropertyButtonClicked(GWCDeepIterator& row);
    std::string ChooseIconFile();
    void UpdateValue(GWCDeepIterator& row);
    void BuildGrid();

    const std::map<int, std::string>& GetValues() const { return values_; }
    IconCollection& GetIcons() { return *icons_; }

private:
    int Selection() const;

    CItemProperties* panel_;
    Menu::Document* document_;
    CMenuEditor* editor_;
    std::string graphicsFolder_;
    std::map<int, std::string> values_;
    std::unique_ptr<IconCollection> icons_;
    std::unique_ptr<GWCIconListBox> iconList_;
    // The panel outlives the handler: its signals must not reach a deleted one.
    std::vector<boost::signals2::scoped_connection> connections_;
};

// Runs a panel hook; an error is shown in a message box and the editor goes on.
template <typename F>
void GuardPanelHook(F&& hook) {
    try {
        hook();
    } catch (const std::exception& error) {
        ::MessageBox(nullptr, error.what(), "Error", MB_OK | MB_ICONEXCLAMATION);
    }
}

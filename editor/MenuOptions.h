#pragma once
// The menu options panel: every skin setting of the document's option
// catalogue as a property grid (CMenuOptions only reports), and the handler
// that builds the rows once, refreshes them after each change and writes a
// changed row back into its option.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/SchemeOption.h"
#include "editor/ItemProperties.h"

class CMenuOptions : public GWCPropertiesCtrl {
public:
    CMenuOptions();
    ~CMenuOptions() override;

    boost::signals2::signal<void(GWCDeepIterator&)> PropertyButtonClicked;
    boost::signals2::signal<void(GWCDeepIterator&)> PropertyChanged;
    boost::signals2::signal<GWCIconListBox*(GWCDeepIterator&), LastAnswer<GWCIconListBox*>> ListBoxRequested;

    void OnPropertyChanged(GWCDeepIterator row) override { PropertyChanged(row); }
    bool OnPropertyButtonClicked(GWCDeepIterator row) override {
        PropertyButtonClicked(row);
        return true;
    }
    GWCListBox* RequestListBox(GWCDeepIterator row) override { return ListBoxRequested(row); }
    GWCIconListBox* RequestIconList(GWCDeepIterator row) { return ListBoxRequested(row); }
};

class MenuOptionsHandler {
public:
    static const char* const kPrefix;
    static const char* const kOrientationPath;
    static const char* const kArrowStylePath;
    static const char* const kFolderImages;

    // rotate: turns the menu; false when the author declined.
    MenuOptionsHandler(CMenuOptions* panel, Menu::Document* document, const std::string& graphicsFolder,
                       std::function<bool()> rotate);
    ~MenuOptionsHandler();
    MenuOptionsHandler(const MenuOptionsHandler&) = delete;
    MenuOptionsHandler& operator=(const MenuOptionsHandler&) = delete;

    void Reload();
    void OnPropertyChanged(GWCDeepIterator& row);
    void OnPropertyButtonClicked(GWCDeepIterator& row);
    GWCIconListBox* OnRequestListBox(GWCDeepIterator& row);
    // The end when no row has the option's path.
    GWCDeepIterator FindRow(const Document::SchemeOption& option);

    static CString EscapeAmpersands(const CString& name);
    static CString UnescapeAmpersands(const CString& name);
    static std::string GetOptionPath(const Document::SchemeOption& option);
    static std::vector<std::string> GetRowPath(const GWCDeepIterator& row);
    static std::string JoinPath(const std::vector<std::string>& names);

    IconCollection& GetArrowImages() { return *arrowImages_; }
    IconCollection& GetFolderImages() { return *folderImages_; }

private:
    class AddOptionTo;
    class UpdateOptionIn;

    void CollectExpandImages();
    void BuildRows();
    Document::SchemeOption* FindOption(const GWCDeepIterator& row);
    bool IsArrowStyleRow(const GWCDeepIterator& row) const;

    CMenuOptions* panel_;
    Menu::Document* document_;
    std::string graphicsFolder_;
    std::function<bool()> rotate_;
    std::unique_ptr<IconCollection> arrowImages_;
    std::unique_ptr<GWCIconListBox> arrowList_;
    std::unique_ptr<IconCollection> folderImages_;
    std::unique_ptr<GWCIconListBox> folderList_;
    // The panel outlives the handler: its signals must not reach a deleted one.
    std::vector<boost::signals2::scoped_connection> connections_;
};

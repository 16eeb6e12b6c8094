#pragma once
// A page navigator: first, previous, next and last buttons around "page of
// count", an HTML page the pager writes itself and whose look comes from the
// style sheet its owner gives it. Pages count from 1; page 0 means none.
#include <boost/signals2/signal.hpp>

#include <string>

#include "platform/htmlayout/HTMLayoutCtrl.h"

class CPager : public htmlayout::CHTMLayoutCtrl {
public:
    CPager() = default;

    // Every page change made by the pager's buttons or by SetPage.
    boost::signals2::signal<void(int)> PageChanged;

    // The style rules of the page and the address its relative references
    // resolve against; they take effect at the next Reload.
    void SetStyleSheet(const std::string& css) { m_styleSheet = css; }
    void SetBaseUrl(const std::string& url) { m_baseUrl = url; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    using htmlayout::CHTMLayoutCtrl::Create;
    // Writes and loads the page again, then shows the current state.
    void Reload();
    std::string BuildHtml() const;
    // Brings the buttons' states and the two numbers up to date.
    void Update();
    // Sets the count without a signal; the page follows into the new range.
    void SetPageCount(int count);
    // Sets the page as given and signals it.
    void SetPage(int page);

protected:
    LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event) override;
    void EnableElement(const char* id);
    void DisableElement(const char* id);

private:
    htmlayout::dom::element FindById(const char* id) const;
    void SetContent(const char* id, const std::string& text);

    std::string m_styleSheet;
    std::string m_baseUrl;
    int m_page = 0;
    int m_pageCount = 0;
};

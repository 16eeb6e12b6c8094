/*
 * Shows the page number, the page count and four buttons as HTML, and keeps them in step with
 * m_page and m_pageCount. Clicks arrive in OnCommandEvent, which moves the page, redraws through
 * Update and then raises PageChanged; SetPage ends the same way, while SetPageCount redraws
 * without the signal. Update changes the loaded elements in place, so the HTML is written again
 * only by Reload.
 */
#include "editor/Pager.h"

#include <boost/format.hpp>

#include "platform/base/CodePage.h"

BOOL CPager::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    const BOOL created = htmlayout::CHTMLayoutCtrl::Create(style, rect, parent, id);
    if (created) Reload();
    return created;
}

void CPager::Reload() {
    const std::string html = BuildHtml();
    LoadHtml(html.data(), html.size(), m_baseUrl.c_str());
    // The buttons are written without a disabled attribute, so Update has to follow the load to
    // set their states.
    Update();
}

std::string CPager::BuildHtml() const {
    const std::string body = (boost::format(
                                  "<div id='pager'>"
                                  "<div id='first' style='behavior: command;'></div>"
                                  "<div id='previous' style='behavior: command;'></div>"
                                  "<div id='display'><span id='page'>%1%</span> of <span id='pagecount'>%2%</span></div>"
                                  "<div id='next' style='behavior: command;'></div>"
                                  "<div id='last' style='behavior: command;'></div>"
                                  "</div>") %
                              m_page % m_pageCount)
                                 .str();
    // The style sheet goes in as an argument, not as part of the format string, so the percent
    // sign in a rule such as "width: 50%" is copied as it stands.
    return (boost::format("<html><head><style type='text/css'>%1%</style></head><body>%2%</body></html>") %
            m_styleSheet % body)
        .str();
}

void CPager::Update() {
    if (m_page == 0 || m_page == 1) {
        DisableElement("first");
        DisableElement("previous");
    } else {
        EnableElement("first");
        EnableElement("previous");
    }
    // Page 1 of 1 meets both conditions and disables all four buttons; page 0 does so whatever the
    // count.
    if (m_page == m_pageCount || m_page == 0) {
        DisableElement("last");
        DisableElement("next");
    } else {
        EnableElement("last");
        EnableElement("next");
    }
    SetContent("page", std::to_string(m_page));
    SetContent("pagecount", std::to_string(m_pageCount));
    const htmlayout::dom::element root = GetRootElement();
    if (root.is_valid()) HTMLayoutUpdateElement(root, TRUE);
}

void CPager::SetPageCount(int count) {
    if (count == m_pageCount) return;
    m_pageCount = count;
    // From page 7 of 10, a count of 4 moves the page to 4 and a count of 0 moves it to 0. The next
    // positive count then brings page 0 to 1.
    if (m_pageCount < m_page) m_page = m_pageCount;
    if (m_pageCount > 0 && m_page == 0) m_page = 1;
    Update();
}

void CPager::SetPage(int page) {
    if (page == m_page) return;
    m_page = page;
    Update();
    PageChanged(m_page);
}

LRESULT CPager::OnCommandEvent(NMHL_COMMAND_CLICK* event) {
    // A missing event or id becomes an empty string, which matches no button and returns without a
    // redraw or a signal.
    const std::u16string id = event && event->szElementID ? event->szElementID : u"";
    if (id == u"first" && m_page != 1) {
        m_page = 1;
    } else if (id == u"previous" && m_page > 1) {
        m_page--;
    } else if (id == u"next" && m_page < m_pageCount) {
        m_page++;
    } else if (id == u"last" && m_page != m_pageCount) {
        m_page = m_pageCount;
    } else {
        return 0;
    }
    Update();
    PageChanged(m_page);
    return 0;
}

void CPager::EnableElement(const char* id) {
    const htmlayout::dom::element element = FindById(id);
    // A null value removes the attribute, while the empty string in DisableElement sets it: its
    // presence alone disables the button.
    HTMLayoutSetAttributeByName(element, "disabled", nullptr);
}

void CPager::DisableElement(const char* id) {
    const htmlayout::dom::element element = FindById(id);
    HTMLayoutSetAttributeByName(element, "disabled", u"");
}

htmlayout::dom::element CPager::FindById(const char* id) const {
    const htmlayout::dom::element root = GetRootElement();
    if (!root.is_valid()) return {};
    const std::u16string wanted = platform::AnsiToUtf16(id);
    HELEMENT found = nullptr;
    HTMLayoutVisitElements(
        root, nullptr, "id", wanted.c_str(),
        [](HELEMENT he, LPVOID param) {
            *static_cast<HELEMENT*>(param) = he;
            // TRUE ends the visit at the first match. Without a match found stays null, and the
            // caller gets an invalid element.
            return TRUE;
        },
        &found, 0);
    return htmlayout::dom::element(found);
}

void CPager::SetContent(const char* id, const std::string& text) {
    const htmlayout::dom::element element = FindById(id);
    if (!element.is_valid()) return;
    if (text.empty()) {
        HTMLayoutSetElementInnerText16(element, u"", 0);
    } else {
        HTMLayoutSetElementHtml(element, reinterpret_cast<LPCBYTE>(text.data()), static_cast<DWORD>(text.size()), 0);
    }
}

/*
 * Draws a page of skins as HTML and feeds the page engine its pictures on request. The window size
 * and cell geometry give the number of columns and rows, and the cells are numbered row by row
 * from 0, matching positions in the skin list. That number is built into element ids and picture
 * names, and OnLoadData and OnCommandEvent read it back to find the skin. A resize that changes
 * the page size signals the owner first and then rebuilds the page; the selection is kept as an
 * index and marked again after each rebuild.
 */
#include "skins/SkinGrid.h"

#include <cstdlib>

#include "foundation/Image.h"
#include "platform/base/CodePage.h"
#include "platform/win32/Messages.h"

namespace {

// The number after `prefix` in `id` when the rest is all decimal digits, else -1.
int NumberAfter(const std::string& id, const std::string& prefix, const std::string& suffix = "") {
    // The size test requires at least one character between prefix and suffix, so "image.png"
    // gives -1 and "image12.png" gives 12.
    if (id.size() <= prefix.size() + suffix.size() || id.compare(0, prefix.size(), prefix) != 0 ||
        id.compare(id.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string digits = id.substr(prefix.size(), id.size() - prefix.size() - suffix.size());
    // Nine digits always fit an int, so the conversion cannot overflow.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}

}  // namespace

// Goes through the input once and never rereads its output, so the ampersand of a replacement is
// not escaped again.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Starts with the grid's own empty list, so the pointer can be followed before the owner supplies
// one.
SkinGrid::SkinGrid() : skins(&m_ownSkins) {}

// Each cell takes its pitch, which includes one margin; one more margin and 2 pixels are set
// aside. With cells of 32, margin 4 and no padding or border, the pitch is 36 and a window 322
// wide holds (322 - 4 - 2) / 36 = 8 columns. Without a window or with a pitch of zero or less the
// answer is 0.
int SkinGrid::GetColumns() const {
    if (!m_hWnd || PitchAcross() <= 0) return 0;
    RECT box{};
    GetWindowRect(&box);
    return std::max(0, (box.right - box.left - margin - 2) / PitchAcross());
}

int SkinGrid::GetRows() const {
    if (!m_hWnd || PitchDown() <= 0) return 0;
    RECT box{};
    GetWindowRect(&box);
    return std::max(0, (box.bottom - box.top - margin - 2) / PitchDown());
}

// With 4 columns, column 1 of row 2 is index 9, which a list of 10 skins still holds and a list of
// 9 does not.
bool SkinGrid::HitTest(int column, int row) const { return Holds(IndexOf(column, row)); }

std::string SkinGrid::GetCellName(int column, int row) const {
    const int index = IndexOf(column, row);
    return Holds(index) ? (*skins)[index].name : std::string();
}

std::string SkinGrid::BuildCss() const {
    const std::string px = "px; ";
    // The owner's rules come first, so the geometry below wins over rules of equal specificity. It
    // is repeated for the hover and selected states to keep cells at the size GetColumns and
    // GetRows count with.
    return extraStyleSheet + "* { margin: 0px; padding: 0px; }" +
           ".grid { flow: h-flow; width: 100%; border: 1px solid transparent; }" +
           ".image, .image:hover, .image[selected], .image[selected]:hover { width: " + std::to_string(cellWidth) +
           px + "height: " + std::to_string(cellHeight) + px + "margin: " + std::to_string(margin) + px +
           "padding: " + std::to_string(padding) + px + "border-width: " + std::to_string(border) + px +
           "behavior: command; cursor: pointer; }";
}

std::string SkinGrid::BuildCellHtml(int column, int row) const {
    const std::string n = std::to_string(IndexOf(column, row));
    // The picture name comes back through OnLoadData, which serves the snapshot, and titleid names
    // the popup written below.
    std::string html = "<div id='image" + n + "' class='image' style='background: url(image" + n +
                       ".png) center center no-repeat;' titleid='preview" + n + "'>";
    if (favoriteIcon)
        html += "<div id='icon_favorite" + n + "' class='icon_favorite' style='behavior: command; cursor: pointer;'></div>";
    html += "</div>";
    if (previewPopup) {
        html += "<popup id='preview" + n + "' class='preview' style='flow: vertical;'>";
        // Names come from files and a shared database: shown as text, never as markup.
        if (previewCaption) html += "<div class='caption'>" + EscapeHtml(GetCellName(column, row)) + "</div>";
        html += "<div class='image'><img src='preview" + n + ".png' /></div></popup>";
    }
    return html;
}

std::string SkinGrid::BuildPageHtml() const {
    std::string html = "<html><head><title>ImageGrid</title><style type='text/css'>" + BuildCss() +
                       "</style></head><body>";
    if (!skins->empty()) {
        html += "<div class='grid'>";
        // Skins beyond the cells that fit are not written, and cells beyond the end of the list
        // are left out. The wait block below is outside the grid, so ShowWait finds it even on an
        // empty page.
        const int columns = GetColumns(), rows = GetRows();
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (HitTest(column, row)) html += BuildCellHtml(column, row);
        html += "</div>";
    }
    return html + "<div id='wait' style='display: none'><div id='info'></div></div></body></html>";
}

void SkinGrid::Refresh() {
    if (!m_hWnd) return;
    const std::string html = BuildPageHtml();
    LoadHtml(html.data(), html.size(), baseUrl.c_str());
    // The reloaded page carries no selection mark, so the remembered index is marked again.
    Select(m_selected);
}

void SkinGrid::SetCellAttribute(int index, const char* name, bool on) {
    const htmlayout::dom::element cell = FindFirstElement(("#image" + std::to_string(index)).c_str());
    if (!cell.is_valid()) return;
    // The style rules test whether the attribute is present, so an empty value switches it on and
    // a null pointer removes it.
    HTMLayoutSetAttributeByName(cell, name, on ? u"" : nullptr);
    HTMLayoutUpdateElement(cell, TRUE);
}

void SkinGrid::Select(int index) {
    // The old mark goes first, so no two cells stay marked; when Refresh passes the current index,
    // the mark is simply set again.
    if (m_selected >= 0) SetCellAttribute(m_selected, "selected", false);
    if (Holds(index)) {
        m_selected = index;
        SetCellAttribute(index, "selected", true);
    }
}

void SkinGrid::SetFavorite(int index, bool on) {
    if (Holds(index)) SetCellAttribute(index, "favorite", on);
}

void SkinGrid::ShowWait(bool on) {
    SetStyleAttribute("#wait", "display", on ? "block" : "none");
    const htmlayout::dom::element wait = FindFirstElement("#wait");
    if (wait.is_valid()) HTMLayoutUpdateElement(wait, TRUE);
    // Paints now instead of waiting for the message loop, so the indicator shows even if the
    // caller goes on to block this thread.
    if (m_hWnd) ::UpdateWindow(m_hWnd);
}

LRESULT SkinGrid::OnLoadData(NMHL_LOAD_DATA* notification) {
    const std::string uri = notification && notification->uri ? platform::Utf16ToAnsi(notification->uri) : "";
    // Keeps what follows the last slash or backslash, so a base address in front of the picture
    // name does not matter.
    const std::string name = uri.substr(uri.find_last_of("/\\") == std::string::npos ? 0 : uri.find_last_of("/\\") + 1);
    const int cell = NumberAfter(name, "image", ".png");
    const int preview = NumberAfter(name, "preview", ".png");
    // A snapshot that does not decode leaves its cell empty: an exception must
    // not cross the page engine's callback.
    try {
        if (Holds(cell)) {
            gfx::Image image(1, 1, gfx::PixelFormat32bppARGB);
            image.Load((*skins)[cell].snapshot.data);
            image.Resize(cellWidth, cellHeight, gfx::Image::ResizeSmooth | gfx::Image::ResizeKeepAspect);
            std::string png;
            image.Save(png, "image/png");
            HTMLayoutDataReady(m_hWnd, notification->uri, reinterpret_cast<LPCBYTE>(png.data()),
                               static_cast<DWORD>(png.size()));
        } else if (Holds(preview)) {
            // The preview gets the stored bytes as they are, at full size, whereas a cell gets a
            // copy scaled to the cell and encoded anew.
            const std::string& png = (*skins)[preview].snapshot.data;
            HTMLayoutDataReady(m_hWnd, notification->uri, reinterpret_cast<LPCBYTE>(png.data()),
                               static_cast<DWORD>(png.size()));
        }
    } catch (const std::exception&) {
    }
    return htmlayout::CHTMLayoutCtrl::OnLoadData(notification);
}

LRESULT SkinGrid::OnCommandEvent(NMHL_COMMAND_CLICK* event) {
    const std::string id =
        event && event->szElementID ? platform::Utf16ToAnsi(event->szElementID) : std::string();
    // "icon_favorite" is tested first so that its number is not read as a cell's.
    if (id.compare(0, 13, "icon_favorite") == 0) {
        const int index = NumberAfter(id, "icon_favorite");
        if (index >= 0) IconClicked(IconFavorite, index);
    } else if (id.compare(0, 5, "image") == 0) {
        const int index = NumberAfter(id, "image");
        if (index >= 0) CellClicked(index);
    }
    return 0;
}

LRESULT SkinGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) OnSize();
    return htmlayout::CHTMLayoutCtrl::WindowProc(message, wParam, lParam);
}

void SkinGrid::OnSize() {
    const int pageSize = GetPageSize();
    // Only the product counts: 4 by 3 and 6 by 2 both show cells 0 to 11 in the same order, so the
    // page need not be rebuilt.
    if (pageSize == m_lastPageSize) return;
    m_lastPageSize = pageSize;
    // Signalled before the rebuild, so an owner that changes its list in the handler sees the new
    // list drawn.
    PageSizeChanged(pageSize);
    Refresh();
}

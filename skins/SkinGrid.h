#pragma once
// One page of skins as a grid of snapshot cells: an HTML page written from the
// cell geometry and the skin list, with the snapshots served from memory. A
// click on a cell or on its favourite star, and a change of the number of
// cells that fit, are signalled to the owner.
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

#include "platform/htmlayout/HTMLayoutCtrl.h"
#include "skins/Skin.h"

class SkinGrid : public htmlayout::CHTMLayoutCtrl {
public:
    using Skins = std::vector<Skin>;
    enum Icon { IconFavorite = 0 };

    SkinGrid();

    boost::signals2::signal<void(int)> PageSizeChanged;
    boost::signals2::signal<void(int)> CellClicked;
    boost::signals2::signal<void(Icon, int)> IconClicked;

    // Plain settings; the owner calls Refresh after changing them.
    int cellWidth = 32;
    int cellHeight = 32;
    int margin = 0;
    int padding = 0;
    int border = 0;
    const Skins* skins;  // not owned once the owner gives its list
    std::string extraStyleSheet;
    std::string baseUrl;
    bool previewPopup = false;
    bool previewCaption = false;
    bool favoriteIcon = false;

    int GetColumns() const;
    int GetRows() const;
    int GetPageSize() const { return GetColumns() * GetRows(); }
    int GetSelected() const { return m_selected; }
    bool HitTest(int column, int row) const;
    // The skin's name, or an empty text for an empty cell.
    std::string GetCellName(int column, int row) const;

    // Rebuilds and reloads the page, then marks the selected cell again.
    void Refresh();
    void Select(int index);
    void SetFavorite(int index, bool on);
    // The wait indicator shown or hidden and painted at once.
    void ShowWait(bool on);

    std::string BuildCss() const;
    std::string BuildCellHtml(int column, int row) const;
    std::string BuildPageHtml() const;

protected:
    LRESULT OnLoadData(NMHL_LOAD_DATA* notification) override;
    LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize();

private:
    int PitchAcross() const { return cellWidth + 2 * (border + padding) + margin; }
    int PitchDown() const { return cellHeight + 2 * (border + padding) + margin; }
    int IndexOf(int column, int row) const { return GetColumns() * row + column; }
    bool Holds(int index) const { return index >= 0 && index < static_cast<int>(skins->size()); }
    void SetCellAttribute(int index, const char* name, bool on);

    Skins m_ownSkins;
    int m_lastPageSize = 0;
    int m_selected = -1;
};

// Text made safe to place in markup: & < > " ' become entities.
std::string EscapeHtml(const std::string& text);

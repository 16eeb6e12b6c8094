#include "document/MenuProject.h"

#include "document/ElementTree.h"

namespace {

// Fields a new document sets beyond the records' defaults.
constexpr int kPageName = 1848;           // 'g': the generated page
constexpr int kSchemeFileVersion = 1720;  // 'g'
constexpr int kPopupMenuFrame = 2532;     // 'g'
constexpr int kTopLevelMenuFrame = 2700;  // 'g'
constexpr int kDefaultTargetFrame = 2704; // 'g'
constexpr int kMenuIndexPages = 1724;     // 'g': index page names
constexpr int kProjectField120 = 120;     // 'w'
constexpr int kProjectIndexPages = 384;   // 'w': kept equal to 'g' 1724

}  // namespace

CMenuProject::CMenuProject() = default;

void CMenuProject::Reset() {
    menuSettings.SetDefaults();
    projectSettings.SetDefaults();
    menuSettings.Text(kPageName) = "menu.htm";
    ElementTree::Clear(elements);
    lastElementId = 0;
    menuSettings.Int(kSchemeFileVersion) = 2;
    projectSettings.Int(kProjectField120) = 0;
    ClearAreasAndFrames();
    projectSettings.List(kProjectIndexPages) = menuSettings.List(kMenuIndexPages);
    undoManager.Clear();
}

void CMenuProject::ClearAreasAndFrames() {
    areas.RemoveAll();
    menuSettings.Text(kPopupMenuFrame).Empty();
    menuSettings.Text(kTopLevelMenuFrame).Empty();
    menuSettings.Text(kDefaultTargetFrame).Empty();
}

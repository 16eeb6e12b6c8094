#include "document/MenuProject.h"

#include "document/ElementTree.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// Fields a new document sets beyond the records' defaults.
constexpr int kProjectField120 = 120;     // 'w'
constexpr int kProjectIndexPages = 384;   // 'w': kept equal to 'g' 1724

}  // namespace

CMenuProject::CMenuProject() = default;

void CMenuProject::Reset() {
    menuSettings.SetDefaults();
    projectSettings.SetDefaults();
    menuSettings.Text(kPageFileName) = "menu.htm";
    ElementTree::Clear(elements);
    lastElementId = 0;
    menuSettings.Int(kSchemeFileVersion) = 2;
    projectSettings.Int(kProjectField120) = 0;
    ClearAreasAndFrames();
    projectSettings.List(kProjectIndexPages) = menuSettings.List(kIndexPages);
    undoManager.Clear();
}

void CMenuProject::ClearAreasAndFrames() {
    areas.RemoveAll();
    menuSettings.Text(kPopupMenuFrame).Empty();
    menuSettings.Text(kTopLevelMenuFrame).Empty();
    menuSettings.Text(kDefaultTargetFrame).Empty();
}

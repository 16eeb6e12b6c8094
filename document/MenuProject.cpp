/*
 * Puts a project back to its new-document state. The defaults go in first because the steps after
 * them overwrite single fields, and the undo history is emptied last.
 */
#include "document/MenuProject.h"

#include "document/ElementTree.h"
#include "document/MenuSettingsKeys.h"
#include "document/ProjectSettingsKeys.h"

using namespace MenuKey;

CMenuProject::CMenuProject() = default;

void CMenuProject::Reset() {
    menuSettings.SetDefaults();
    projectSettings.SetDefaults();
    menuSettings.Text(kPageFileName) = "menu.htm";
    ElementTree::Clear(elements);
    lastElementId = 0;
    menuSettings.Int(kSchemeFileVersion) = 2;
    projectSettings.Int(ProjectKey::kClearedByReset) = 0;
    ClearAreasAndFrames();
    // Must follow SetDefaults, so that the project record starts with the default index pages of
    // the menu record.
    projectSettings.List(ProjectKey::kIndexPages) = menuSettings.List(kIndexPages);
    undoManager.Clear();
}

void CMenuProject::ClearAreasAndFrames() {
    areas.RemoveAll();
    menuSettings.Text(kPopupMenuFrame).Empty();
    menuSettings.Text(kTopLevelMenuFrame).Empty();
    menuSettings.Text(kDefaultTargetFrame).Empty();
}

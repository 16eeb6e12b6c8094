#pragma once
// The menu project: the element tree with its undo history and the two
// settings records, as the editor, the project file and the generator use them.
#include <utility>
#include <vector>

#include "document/ElementInfo.h"
#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "document/SimpleDict.h"
#include "document/UndoManager.h"
#include "platform/mfc/CString.h"

// A top-level menu area as the project file stores it. Nothing but the project
// file reads or changes an area; it is carried through a load and a save.
struct CAreaInfo {
    DWORD values[3] = {};
    CString texts[3];
    DWORD flags[2] = {};
    BYTE reserved[16] = {};
    std::vector<std::pair<CString, CString>> pairs;
    std::vector<int> elementIds;
};

class CMenuProject {
public:
    // Both records at their defaults, no elements (not even the root), last
    // element id 1.
    CMenuProject();
    CMenuProject(const CMenuProject&) = delete;
    CMenuProject& operator=(const CMenuProject&) = delete;

    // The new-document state: records at their defaults with the new-document
    // fields set, the root alone, ids restarting at 1, no areas, no history.
    // Placeholders are the caller's business.
    void Reset();
    // Empties the areas and the three frame names of the menu settings.
    void ClearAreasAndFrames();

    // The records keep many values twice: as the options set them and in the
    // per-block form the generator and the files read. NormalizeSettings
    // derives the second from the first and repairs what is missing or
    // contradictory; UpdateDerivedSettings takes the options back. Neither fails.
    static void NormalizeSettings(CMenuProject& project);
    static void UpdateDerivedSettings(CMenuProject& project);

    // The highest id handed out; a new element gets the next one.
    int lastElementId = 1;
    CElementDict elements;
    CUndoManager undoManager;
    // The 'w' record.
    CProjectSettings projectSettings;
    // The 'g' record.
    CMenuSettings menuSettings;
    SimpleDictInt<CAreaInfo> areas;
};

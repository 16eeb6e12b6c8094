#pragma once
// The menu project: the element tree with its undo history and the two
// settings records, as the editor, the project file and the generator use them.
#include <iosfwd>
#include <utility>
#include <vector>

#include "document/ElementInfo.h"
#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "document/SimpleDict.h"
#include "document/UndoManager.h"
#include "platform/mfc/CString.h"

class CBaseDispatch;
class ItemLayout;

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

    // The project file (ProjectFile*.cpp): a container of "settings.qb" and
    // "settings.LZP". SaveProject answers false when nothing usable was written.
    // LoadProject changes the project only when the whole load succeeded: false
    // after the message for a file that is not a project, and archive errors
    // pass through; either way the project stays as it was.
    static bool SaveProject(CArchive& ar, CMenuProject& project);
    static bool LoadProject(CArchive& ar, CBaseDispatch* dispatch, CMenuProject& project);
    // Normalises the settings, then writes "settings.qb".
    static void Serialize(CArchive& ar, CMenuProject& project);
    static bool WriteLzpFile(const CString& path, const CMenuProject& project);
    static bool ReadLzpFile(CFile& file, CMenuProject& project);
    static void WriteItemRecords(CArchive& ar, const CMenuProject& project);
    static void WriteItemLevel(CArchive& ar, int parentId, int depth, const CMenuProject& project);
    static void WriteItemRecord(CArchive& ar, DWORD marker, const ItemLayout& record);
    static void ReadItemRecords(CArchive& ar, CBaseDispatch* dispatch, CMenuProject& project);
    static void SkipLegacyBlock(CArchive& ar);
    static void WriteAreas(CArchive& ar, const CMenuProject& project);
    static bool ReadAreas(CArchive& ar, CMenuProject& project);
    static void WriteLzpSettings(CArchive& ar, const CMenuProject& project);
    static void ReadLzpSettings(CArchive& ar, CMenuProject& project);

    // The scheme file (SchemeFile.cpp).
    static bool WriteSchemeFile(bool quiet, const CMenuSettings& g, const CProjectSettings& w,
                                const CString& path);
    static bool ReadSchemeFile(bool quiet, const CString& path, CMenuSettings& g, CProjectSettings& w);
    static bool ReadSchemeStream(std::istream& in, CMenuSettings& g, CProjectSettings& w, bool quiet);
    static bool LoadScheme(bool quiet, const CString& schemeFileName, CMenuProject* project,
                           CBaseDispatch* dispatch);
    static bool ReadSchemeQuiet(std::istream& in, CMenuProject& project);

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

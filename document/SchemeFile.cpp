#include "document/SchemeFile.h"

#include <fstream>
#include <sstream>

#include "document/MenuProject.h"
#include "generator/base/Utils.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/SystemPath.h"
#include "platform/win32/MessageBox.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

void ShowSchemeError(const CString& text) {
    ShowMessageBox(nullptr, text, GetProductCaption(), MB_ICONERROR);
}

// The bitmap section follows only in version 2 files, and only when the sections
// before it were read whole: after a refused list the bytes no longer line up
// with the fields.
void ReadScheme(std::istream& in, CMenuSettings& g, CProjectSettings& w, bool quiet) {
    if (CMenuSettings::ReadSchemePart(quiet, in, g, w) && g.Int(kSchemeFileVersion) == 2)
        CMenuSettings::ReadBitmapPart(in, g, w);
}

}  // namespace

bool CMenuProject::WriteSchemeFile(bool quiet, const CMenuSettings& g, const CProjectSettings& w,
                                   const CString& path) {
    if (FileExists(path) && !quiet) {
        CString question = "File " + path + " arleady exists.\nDo you want to replace this file?";
        if (ShowMessageBox(nullptr, question, GetProductCaption(),
                           MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    std::ostringstream out(std::ios::binary);
    CMenuSettings::WriteSchemePart(g, w, out);
    if (g.Int(kSchemeFileVersion) == 2)
        CMenuSettings::WriteBitmapPart(g, w, out);
    // Replaced in one step: an export that fails midway keeps the old scheme whole.
    if (!platform::SafeWriteFile(platform::ToSystemPath(path.GetString()), out.str())) {
        if (!quiet)
            ShowSchemeError("Error: could not create " + path);
        return false;
    }
    return true;
}

bool CMenuProject::ReadSchemeFile(bool quiet, const CString& path, CMenuSettings& g, CProjectSettings& w) {
    std::ifstream in(platform::ToSystemPath(path.GetString()), std::ios::binary);
    if (!in) {
        if (!quiet && !IsQuietMode())
            ShowSchemeError("Error: could not open " + path);
        return false;
    }
    ReadScheme(in, g, w, quiet);
    return true;
}

bool CMenuProject::ReadSchemeStream(std::istream& in, CMenuSettings& g, CProjectSettings& w, bool quiet) {
    ReadScheme(in, g, w, quiet);
    return true;
}

bool CMenuProject::LoadScheme(bool quiet, const CString& schemeFileName, CMenuProject* project,
                              CBaseDispatch* dispatch) {
    if (!project)
        return false;
    bool read = ReadSchemeFile(quiet, JoinPath(GetSchemesFolder(), schemeFileName), project->menuSettings,
                               project->projectSettings);
    UpdateDerivedSettings(*project);
    // The sink has no notification for settings; there is nothing to tell it.
    (void)dispatch;
    return read;
}

bool CMenuProject::ReadSchemeQuiet(std::istream& in, CMenuProject& project) {
    ReadScheme(in, project.menuSettings, project.projectSettings, true);
    return true;
}

/*
 * Carries out the document's commands on one project: creating, loading, saving, importing and
 * exporting it, and adjusting its settings. Commands that replace the menu follow one pattern:
 * change the elements, add the placeholders below the root, then rebuild the view from the result.
 * Failures in loading, saving and importing reach the caller as an Exception that names the path.
 * The project is shared with the dispatch object and the options bridge, so they work on the same
 * data.
 */
#include "document/Document.h"

#include <cerrno>
#include <vector>

#include "document/ElementTree.h"
#include "document/ProjectSettingsKeys.h"
#include "document/Sitemap.h"
#include "document/XmlParse.h"
#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/base/LastError.h"
#include "platform/base/PlainFile.h"
#include "platform/base/SafeWrite.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace Menu {

namespace {

constexpr int kArchiveBuffer = 4096;

}  // namespace

// dispatch_ keeps the address of project_, so the two must live equally long. The options are
// built before the bridge exports to them.
Document::Document() : dispatch_(&project_), bridge_(options_, project_) {
    options_.Build();
    bridge_.ExportOptions();
}

Document::~Document() = default;

// Does nothing without a view, so the commands also work when none is attached. The old rows go
// before the selection is set up again.
void Document::ResetView() {
    if (view_ == nullptr) return;
    view_->RemoveAll();
    ElementTree::ResetSelection(project_, *view_, &dispatch_);
}

void Document::New() {
    // Undo is off during the rebuild, so resetting the project and adding placeholders do not
    // become steps the user could undo.
    project_.undoManager.Enable(false);
    project_.Reset();
    CMenuProject::UpdateDerivedSettings(project_);
    ElementTree::AddPlaceholders(ElementTree::kRootId, project_, &dispatch_);
    ResetView();
    project_.undoManager.Enable(true);
    modified = false;
}

void Document::Save(const std::string& path) {
    try {
        auto cannotReplace = [&path](int error) {
            return std::runtime_error(
                Utils::FormatMessage("Cannot replace \"%1%\". %2%", path, platform::ErrorText(error)));
        };
        // Created first, so a file that cannot be replaced fails before the project is packed.
        platform::SafeWriter target(SystemPath(CString(path)));
        if (!target.Ok()) throw cannotReplace(target.Error());
        // The project is packed in memory first, so a failure while packing happens before any
        // byte is passed to the target.
        CMemFile file;
        CArchive archive(&file, CArchive::store, kArchiveBuffer);
        if (!CMenuProject::SaveProject(archive, project_))
            throw std::runtime_error(Utils::FormatMessage("The project could not be written to \"%1%\"", path));
        // Closing flushes the archive's buffer into the memory file; without it the last bytes
        // could be absent from Data().
        archive.Close();
        const std::vector<BYTE>& bytes = file.Data();
        if (!target.Append(bytes.data(), bytes.size()) || !target.Commit()) throw cannotReplace(target.Error());
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("Cannot save \"%1%\"", path), e);
    }
    // Reached only after a successful commit; each failure above throws and leaves the flag as it
    // was.
    modified = false;
}

void Document::Open(const std::string& path) {
    CheckFileExists(path);
    try {
        CFile file(CString(path), CFile::modeRead | CFile::shareDenyWrite);
        CArchive archive(&file, CArchive::load, kArchiveBuffer);
        if (!CMenuProject::LoadProject(archive, &dispatch_, project_))
            throw Exception(Utils::FormatMessage("Cannot open \"%1%\"", path));
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("Cannot open \"%1%\"", path), e);
    }
    ElementTree::AddPlaceholders(ElementTree::kRootId, project_, &dispatch_);
    ResetView();
    // modified is cleared after this call, so a freshly opened project counts as unmodified even
    // if a listener sets the flag.
    changed();
    modified = false;
}

void Document::ImportXml(const std::string& path) {
    CheckFileExists(path);
    const CString file(path);
    std::unique_ptr<XmlParse> parsed;
    try {
        // Parsed before the project is touched, so an unreadable file needs no rollback.
        parsed = ReadSitemap(file, project_.projectSettings);
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("Cannot import \"%1%\"", path), e);
    }
    // A file that fails half-way leaves the menu as it was.
    const CElementDict elements = project_.elements;
    const int lastElementId = project_.lastElementId;
    const CString importPath = project_.projectSettings.Text(ProjectKey::kImportedStructureFile);
    // From here on a failure must restore three things: the elements, the last element id and the
    // recorded import path. A new project value changed by the import would have to join this set.
    ElementTree::Clear(project_.elements);
    try {
        ApplySitemap(file, *parsed, project_);
    } catch (const std::exception& e) {
        project_.elements = elements;
        project_.lastElementId = lastElementId;
        project_.projectSettings.Text(ProjectKey::kImportedStructureFile) = importPath;
        throw Exception(Utils::FormatMessage("Cannot import \"%1%\"", path), e);
    }
    ElementTree::AddPlaceholders(ElementTree::kRootId, project_, &dispatch_);
    ResetView();
    changed();
}

// Replaces only the menu elements and keeps the project's settings, unlike New, which resets the
// whole project. It reports a change and does not clear modified.
void Document::LoadSample() {
    project_.undoManager.Enable(false);
    ElementTree::Clear(project_.elements);
    CMenuProject::UpdateDerivedSettings(project_);
    ElementTree::AddSampleItems(project_, &dispatch_, view_);
    ElementTree::AddPlaceholders(ElementTree::kRootId, project_, &dispatch_);
    ResetView();
    project_.undoManager.Enable(true);
    changed();
}

bool Document::ExportXml(const std::string& path) { return ExportSitemapXml(CString(path), project_); }

bool Document::ExportScheme(const std::string& path) {
    // Works on the live project, so an export can change its settings as well as write them.
    CMenuProject::NormalizeSettings(project_);
    return CMenuProject::WriteSchemeFile(true, project_.menuSettings, project_.projectSettings, CString(path));
}

void Document::ApplyIniSettings(const std::string& path) {
    // A missing job file is ignored; one that cannot be read as a file is not.
    CheckPlainFile(path);
    try {
        ApplyJobFile(path, project_.projectSettings, project_.menuSettings, host_);
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("Cannot apply settings from \"%1%\"", path), e);
    }
}

// Placeholders are added below the root by the other commands, so having children is not enough;
// HasItems decides. A tree without a root counts as empty.
bool Document::IsEmpty() const {
    const CElementInfo* root = nullptr;
    if (!ElementTree::GetElement(ElementTree::kRootId, project_.elements, root)) return true;
    return !ElementTree::HasItems(root->children, project_.elements);
}

void Document::SyncSchemeOptions(int direction) {
    if (direction == 0)
        bridge_.ExportOptions();
    else if (direction == 1)
        bridge_.ImportOptions();
}

void Document::FixSettings(int mode) {
    if (mode == 0)
        CMenuProject::UpdateDerivedSettings(project_);
    else if (mode == 1)
        CMenuProject::NormalizeSettings(project_);
    else
        throw Exception("Unknown fix mode");
}

// Stored 0 is reported as 1 and stored 1 as 2; any other stored value throws.
int Document::GetOrientation() const {
    switch (project_.menuSettings.Int(kOrientation)) {
    case 0: return 1;
    case 1: return 2;
    default: throw Exception("invalid menu orientation");
    }
}

void Document::SetOrientation(int value) {
    int& orientation = project_.menuSettings.Int(kOrientation);
    if (value == 0)
        orientation = orientation == 0 ? 1 : 0;
    else if (value == 1)
        orientation = 1;
    else if (value == 2)
        orientation = 0;
    bridge_.ImportOptions();
}

bool Document::HasQbb() const { return project_.menuSettings.Int(kBitmapSchemeFlag) == 1; }

// Empty unless the bitmap scheme flag is 1 and the stored name is a bare file name, so callers
// must expect an empty string.
std::string Document::GetQbbName() const {
    const CString& name = project_.menuSettings.Text(kSkinName);
    // The name joins skin folders later; it comes from files and job keys.
    if (!HasQbb() || !IsBareFileName(name)) return std::string();
    return name.str() + ".qbb";
}

// Keeps the part between the last separator and the last dot: "skins/blue.qbb" gives "blue", and
// "a.b.qbb" gives "a.b". The bitmap scheme flag is not changed, so GetQbbName stays empty until
// that is 1.
void Document::SetQbbName(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    project_.menuSettings.Text(kSkinName) = CString(name);
}

void Document::CheckFileExists(const std::string& path) {
    if (!FileExists(CString(path)))
        throw Exception(Utils::FormatMessage("file does not exist \"%1%\"", path));
    CheckPlainFile(path);
}

// A missing file passes here, which ApplyIniSettings relies on; CheckFileExists refuses it
// beforehand for callers that need the file.
void Document::CheckPlainFile(const std::string& path) {
    // A device never ends and a pipe blocks: neither is a project or a job file.
    const int error = platform::PlainFileError(SystemPath(CString(path)));
    if (error == 0 || error == ENOENT) return;
    if (error == EISDIR) throw Exception(Utils::FormatMessage("\"%1%\" is a folder, not a file", path));
    if (error == EINVAL)
        throw Exception(Utils::FormatMessage("\"%1%\" is not a plain file (a device or a pipe)", path));
    throw Exception(Utils::FormatMessage("Cannot read \"%1%\". %2%", path, platform::ErrorText(error)));
}

}  // namespace Menu

/*
 * Copies the values of an INI file into the two settings records and the host settings.
 * ApplyJobFile writes the "General" switches, then lets ApplyRawIniSection walk the "Raw" keys and
 * pass each on to ApplyRawKey, and writes the "Output" values last. That order decides conflicts:
 * a "Raw" key overrides what "General" set, and most "Output" values override "Raw" in turn.
 */
#include "document/JobFile.h"

#include <cstdlib>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "foundation/Ini.h"
#include "generator/base/Utils.h"
#include "platform/profile/Profile.h"
#include "document/MenuSettingsKeys.h"
#include "document/ProjectSettingsKeys.h"

using namespace MenuKey;

namespace {

constexpr unsigned long kKeyListSize = 10239;
constexpr unsigned long kValueSize = 20000;

// Only the word itself counts, in upper, lower or mixed case; "1" and "yes" are false.
bool IsTrue(const std::string& value) {
    CString upper(value);
    upper.MakeUpper();
    return upper == "TRUE";
}

// Compares just the first 11 characters, ignoring case, so text after the name does not matter.
bool BeginsWithDreamweaver(const std::string& value) {
    if (value.size() < 11) return false;
    CString start(value.substr(0, 11));
    start.MakeUpper();
    return start == "DREAMWEAVER";
}

std::string ReadRawText(const std::string& path, const char* key) {
    std::vector<char> buffer(kValueSize, '\0');
    unsigned long length =
        platform::GetPrivateProfileStringA("Raw", key, "", buffer.data(), kValueSize, path.c_str());
    return std::string(buffer.data(), length);
}

// Splits a name such as "gi640" into the type letter 'i' and the key 640. The caller must pass at
// least two characters, since name[1] and name + 2 are read unchecked.
void ApplyRawKey(const std::string& path, const char* name, SettingsValues& record) {
    char type = name[1];
    int key = std::atoi(name + 2);
    const FieldInfo* field = record.Table().Find(key);
    if (field == nullptr) return;
    switch (type) {
    case 'i':
        if (field->kind == FieldKind::Int) {
            int value = platform::GetPrivateProfileIntA("Raw", name, -1, path.c_str());
            // The default -1 doubles as the mark for "no value", so a field cannot be set to -1
            // this way.
            if (value != -1) record.Int(key) = value;
        }
        break;
    case 's':
        if (field->kind == FieldKind::Text) {
            std::string value = ReadRawText(path, name);
            // An empty value leaves the field alone, so a text cannot be blanked from here.
            if (!value.empty()) record.Text(key) = CString(value);
        }
        break;
    case 'l':
        if (field->kind == FieldKind::TextList) {
            std::string value = ReadRawText(path, name);
            // Each key adds one entry to what the list already holds; an 'e' key listed earlier
            // empties it first, which turns adding into replacing.
            if (!value.empty()) record.List(key).AddTail(CString(value));
        }
        break;
    case 'e':
        if (field->kind == FieldKind::TextList) record.List(key).RemoveAll();
        break;
    default:
        break;
    }
}

// Both readers must see the same file: the profile calls would look for a bare
// name in the configuration folder, the INI reader in the current one.
std::string ProfilePath(const std::string& genericPath) {
    // Looking for '/' is enough because the caller has already turned backslashes round; "job.ini"
    // becomes "./job.ini".
    if (genericPath.find('/') == std::string::npos) return "./" + genericPath;
    return genericPath;
}

}  // namespace

void ApplyRawIniSection(const std::string& path, CProjectSettings& w, CMenuSettings& g) {
    std::vector<char> names(kKeyListSize, '\0');
    // With a null key the call returns all key names of the section, each closed by a zero
    // character.
    unsigned long length =
        platform::GetPrivateProfileStringA("Raw", nullptr, "", names.data(), kKeyListSize, path.c_str());
    // A full buffer means the list was cut, and its last name with it: a cut
    // name could name another field.
    if (length == kKeyListSize - 2) {
        while (length > 0 && names[length - 1] != '\0') --length;
    }
    for (unsigned long at = 0; at < length && names[at] != '\0';) {
        const char* name = names.data() + at;
        std::string nameText(name);
        // Moves past the name and its zero before the length test, as the loop would otherwise
        // never leave a name that is skipped.
        at += static_cast<unsigned long>(nameText.size()) + 1;
        if (nameText.size() < 2) continue;
        if (name[0] == 'w')
            ApplyRawKey(path, name, w);
        else if (name[0] == 'g')
            ApplyRawKey(path, name, g);
    }
}

void ApplyJobFile(const std::string& path, CProjectSettings& w, CMenuSettings& g, HostSettings& host) {
    CString generic(path);
    generic.Replace('\\', '/');
    if (!FileExists(generic)) return;
    const std::string file = ProfilePath(generic.str());
    Utils::Ini ini(file);
    Utils::Ini::Section general = ini.GetSection("General");
    Utils::Ini::Section output = ini.GetSection("Output");

    g.Int(kOptimizeScripts) = IsTrue(general.GetValue("OptimizeJS")) ? 1 : 0;
    g.Int(kTrackPath) = IsTrue(general.GetValue("TrackPath")) ? 1 : 0;
    ApplyRawIniSection(file, w, g);
    host.hostMode = 0;
    host.hostMode = BeginsWithDreamweaver(general.GetValue("Mode")) ? 2 : 0;
    g.Int(kSeparateScript) = IsTrue(output.GetValue("SeparateJS")) ? 1 : 0;
    if (IsTrue(output.GetValue("ModifyRelativePaths"))) g.Text(kScriptPathRoot) = "<root>";
    std::string objectNumber = output.GetValue("ObjectNumber");
    // A value that is not a whole number, such as "12a", throws here; the settings below then keep
    // their old values.
    if (!objectNumber.empty()) g.Int(kObjectNumber) = boost::lexical_cast<int>(objectNumber);
    g.Int(kHostObjectNumber) = 1;
    std::string outputDir = output.GetValue("OutputDir");
    w.Text(ProjectKey::kOutputFolder) = CString(outputDir);
    g.Int(kNoOutputFolder) = outputDir.empty() ? 1 : 0;
    g.Text(kOutputFolder) = CString(outputDir);
    g.Text(kPageFileName) = CString(output.GetValue("OutputName"));
    // Filled only while empty, so a folder set before, by "Raw" for instance, wins over this one.
    if (g.Text(kScriptHtmlFolder).IsEmpty()) g.Text(kScriptHtmlFolder) = CString(output.GetValue("ScriptFolderHtml"));
    g.Text(kScriptUploadFolder) = CString(output.GetValue("ScriptFolderUpload"));
}

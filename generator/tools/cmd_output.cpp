// Writers tool commands of the output creator: whole generations, previews,
// template insertion and include statements
// (generator/tests/tool-commands/output.md).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "generator/GenerationContext.h"
#include "generator/OutputCreator.h"
#include "generator/TemplateInsertion.h"
#include "generator/base/Utils.h"
#include "generator/tools/WritersCommands.h"
#include "document/MenuSettingsKeys.h"
#include "document/ProjectSettingsKeys.h"

using namespace MenuKey;

namespace fs = std::filesystem;

namespace {

// The generation log on stderr while a command runs.
class StderrLog : public GenerationLog::Sink {
public:
    // These commands run whole generations, previews, template insertion and import, code removal,
    // include statements and file checksums. Generate, Preview and Insert first turn the parsed
    // description into an editor project through MakeProject and hand that to OutputCreator; the
    // others work straight on files, settings or arguments. The handlers that create a StderrLog
    // send the generation log to stderr for as long as they run, which keeps it out of the printed
    // result. The log remembers the sink it replaced and its destructor puts that back, so nested
    // logs must end in reverse order.
    StderrLog() : previous_(GenerationLog::SetSink(this)) {}
    ~StderrLog() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { std::cerr << text << "\n"; }
    void Mark() override {}

private:
    GenerationLog::Sink* previous_;
};

// Copies one folder level and calls itself for each subfolder, passing the id that the insertion
// returned as the new parent. The elements are inserted in the order the iterator yields them, a
// folder before its own children.
void AddElements(const TreeDescription& folder, int parentId, CMenuProject& project) {
    bool isFolder = false;
    TreeDescription::ChildIterator children(folder);
    while (FileDescription* child = children.Next(isFolder)) {
        CItemData data;
        data.text = child->text;
        // Pairs each property name with a pointer into the current child, so the table is rebuilt
        // for every child and copies no strings.
        const std::pair<const char*, const CString*> properties[] = {
            {"URL", &child->link},           {"Frame", &child->frame},
            {"LeftIcon", &child->Extras().LeftIcon},  {"RightIcon", &child->Extras().RightIcon},
            {"BgColor", &child->Extras().BgColor},    {"TextColor", &child->Extras().TextColor},
            {"PopupWidth", &child->Extras().PopupWidth}, {"StatusText", &child->Extras().StatusText},
            {"PopupBgColor", &child->Extras().PopupBgColor}, {"TextStyle", &child->Extras().TextStyle},
        };
        // An empty field is left out, so the element has no such property instead of one with an
        // empty value.
        for (const auto& [name, value] : properties)
            if (!value->IsEmpty()) data.properties.SetAt(name, *value);
        int id = ElementTree::InsertElement(false, 0, data, parentId, -1, project, nullptr);
        // The cast relies on the isFolder value that Next set for this very child.
        if (isFolder) AddElements(*static_cast<TreeDescription*>(child), id, project);
    }
}

// The described project as the editor would hold it.
void MakeProject(WritersProject& p, bool sample, CMenuProject& project) {
    // The reset comes first so that it cannot undo the settings copied in on the next line.
    project.Reset();
    project.menuSettings = p.settings;
    // The normalisation sets the frames flag from the frame names, which the
    // record's defaults fill: a description without frames means none.
    if (project.menuSettings.Int(kFrames) == 0) {
        project.menuSettings.Text(kPopupMenuFrame).Empty();
        project.menuSettings.Text(kTopLevelMenuFrame).Empty();
    }
    if (sample)
        ElementTree::AddSampleItems(project, nullptr, nullptr);
    else
        AddElements(*p.root, ElementTree::kRootId, project);
}

// Gives the regular files below a folder, at any depth, as paths relative to it with forward
// slashes. A file sub/a.js in the folder is listed as "sub/a.js", wherever the folder lies.
std::vector<std::string> ListFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // The error code overload turns a missing folder into an empty list instead of an exception.
    if (!fs::is_directory(folder, error)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
    // Directory iteration has no fixed order; sorting makes the printed list the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

void PrintFiles(const fs::path& folder, std::ostream& out) {
    for (const std::string& file : ListFiles(folder)) out << file << "\n";
}

// Throws instead of returning a status, so callers can use the text directly and main reports the
// failure.
std::string ReadText(const std::string& path) {
    CString text;
    if (!ReadFileToString(path.c_str(), text)) throw std::runtime_error("unable to read \"" + path + "\"");
    return text.str();
}

void Generate(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() < 2) throw WritersUsageError("generate: OUTDIR [sample] [graphics=PATH]");
    bool sample = false;
    // The options may come in either order. The rfind call with position 0 is a prefix test, and
    // the size check wants at least one character after the 9 of "graphics=": "graphics=art"
    // passes the absolute path of "art", while a bare "graphics=" is an unknown argument.
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "sample")
            sample = true;
        else if (args[i].rfind("graphics=", 0) == 0 && args[i].size() > 9)
            SetGraphicsFolderOverride(fs::absolute(args[i].substr(9)).string().c_str());
        else
            throw WritersUsageError("generate: unknown argument " + args[i]);
    }
    StderrLog log;
    CMenuProject project;
    MakeProject(p, sample, project);
    const fs::path folder = fs::absolute(args[1]);
    fs::create_directories(folder);
    // The output folder is held in both the project and the menu settings, so both get the same
    // absolute path.
    project.projectSettings.Text(ProjectKey::kOutputFolder) = folder.string().c_str();
    project.menuSettings.Text(kOutputFolder) = folder.string().c_str();
    GenerateResult result = OutputCreator::Generate(true, project);
    // The list shows all that lies in the folder now, including files from before this run.
    PrintFiles(folder, out);
    // A failed generation is told only by this word: the handler returns normally, so the exit
    // status does not show it.
    out << "result "
        << (result == GenerateResult::Done ? "done" : result == GenerateResult::DryRun ? "dry run" : "failed")
        << "\n";
}

void Preview(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw WritersUsageError("preview: OUTDIR");
    StderrLog log;
    CMenuProject project;
    MakeProject(p, false, project);
    CString name;
    // The process id in the name gives tools running at the same time separate work folders.
    name.Format("tool-preview-%d", static_cast<int>(getpid()));
    OutputCreator::SetWorkSubfolder(name, true);
    OutputCreator::Preview(project);
    // Asked for only after the subfolder has been set, and kept in a local so that the later
    // switch to "preview" does not matter to the copy.
    const fs::path work = GetWorkFolder().str();
    const fs::path folder = fs::absolute(args[1]);
    fs::create_directories(folder);
    // Overwriting lets the same OUTDIR be used again; files there that the preview did not make
    // stay and are listed too.
    fs::copy(work, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    OutputCreator::SetWorkSubfolder("preview", true);
    PrintFiles(folder, out);
    // Read from the local project given to the preview, not from p.settings.
    out << "include type " << project.menuSettings.Int(kIncludeType) << "\n"
        << "dynamic mode " << project.menuSettings.Int(kDynamicMode) << "\n";
}

void Insert(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3 && args.size() != 4)
        throw WritersUsageError("insert: TEMPLATEFILE POSITION [BODY]");
    StderrLog log;
    CMenuProject project;
    MakeProject(p, false, project);
    // An alias for the local project's settings: the changes below do not touch p.settings.
    CMenuSettings& g = project.menuSettings;
    g.Text(kTemplateText) = ReadText(args[1]).c_str();
    g.Int(kInsertionPosition) = WritersNumber(args[2]);
    // The template comes as text from the argument, so the path is cleared and automatic import is
    // turned off.
    g.Text(kTemplatePath).Empty();
    g.Int(kAutoImport) = 0;
    const std::string body = args.size() == 4 ? WritersInput::Unescape(args[3]) : "<p>menu</p>\n";
    CString base;
    // The object number sits between the fixed parts, so 7 gives a base ending in "-7-CODE-".
    base.Format("VELMORA-LZP-%d-CODE-", g.Int(kObjectNumber));
    // A fresh name: the page must not exist, or the overwrite question comes.
    const CString page = GetTempFilePath();
    std::remove(page.GetString());
    int result = OutputCreator::InsertIntoTemplate(false, page, body.c_str(), base, project);
    CString text;
    // The page is read only if the insertion returned a value other than zero; read is true when
    // both steps worked.
    bool read = result && ReadFileToString(page, text);
    // Removed before the result is checked, so that a reported failure does not leave the
    // temporary page behind.
    std::remove(page.GetString());
    if (!read) throw std::runtime_error("insertion failed");
    out << text;
}

void Import(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3) throw WritersUsageError("import: TEMPLATEFILE MARKERTEXT");
    StderrLog log;
    int position = 0;
    CString text;
    std::uint32_t crc = 0;
    // Unescaping lets a marker with line breaks be given as one argument, for example with \n in
    // it.
    const std::string marker = WritersInput::Unescape(args[2]);
    if (!OutputCreator::ImportTemplate(OutputCreator::GetMarkerId(p.settings), args[1].c_str(),
                                       marker.c_str(), position, text, crc))
        throw std::runtime_error("import failed");
    // Eight hex digits and the terminator need 9 of the 16 bytes. The zero padding keeps the width
    // fixed: 0x1f prints as 0000001f.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", crc);
    out << "position " << position << "\ncrc " << hex << "\n" << text;
}

void Remove(WritersProject&, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2 && args.size() != 3) throw WritersUsageError("remove: TEXTFILE [ID]");
    CString text(ReadText(args[1]));
    // The code is taken out of the copy in memory, which is then printed; this handler does not
    // write the file back.
    OutputCreator::RemoveInsertedCode(args.size() == 3 ? CString(args[2]) : CString(), text);
    out << text;
}

void Include(WritersProject&, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3) throw WritersUsageError("include: TYPE PATH");
    CString text;
    // A false result becomes a runtime error, which main reports without the usage text, unlike a
    // wrong argument count.
    if (!OutputCreator::MakeIncludeStatement(WritersNumber(args[1]), args[2].c_str(), text))
        throw std::runtime_error("no include statement for type " + args[1]);
    out << text;
}

void Crc(WritersProject&, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw WritersUsageError("crc: FILE");
    std::uint32_t crc = 0;
    if (!Crc32OfFile(args[1].c_str(), crc)) throw std::runtime_error("no CRC for \"" + args[1] + "\"");
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", crc);
    out << "crc " << hex << "\n";
}

// Each registration is a static object, so adding a command takes a handler and one such line,
// with no change to the dispatcher.
const WritersCommandRegistration kGenerate("generate", "generate OUTDIR [sample] [graphics=PATH]",
                                            Generate);
const WritersCommandRegistration kPreview("preview", "preview OUTDIR", Preview);
const WritersCommandRegistration kInsert("insert", "insert TEMPLATEFILE POSITION [BODY]", Insert);
const WritersCommandRegistration kImport("import", "import TEMPLATEFILE MARKERTEXT", Import);
const WritersCommandRegistration kRemove("remove", "remove TEXTFILE [ID]", Remove);
const WritersCommandRegistration kInclude("include", "include TYPE PATH", Include);
const WritersCommandRegistration kCrc("crc", "crc FILE", Crc);

}  // namespace

// New and Edit: the newest registered editor runs on a job file, and the page it
// generates comes back as a menu fragment.
#include "Plugins/GoLive/Library/Expression.h"
#include "foundation/Filesystem.h"
#include "foundation/Ini.h"
#include "foundation/Plugin.h"
#include "foundation/PluginEnumerator.h"
#include "foundation/Quote.h"
#include "foundation/VersionInfo.h"
#include "platform/base/SystemPath.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>

#include <climits>

namespace Velmora {
namespace Menu {
namespace {

namespace bfs = boost::filesystem;
using Utils::Filesystem::ToGenericPath;

// The overload with an error code makes a path that cannot be checked count as absent instead of
// throwing.
bool Exists(const std::string& path) {
    boost::system::error_code error;
    return bfs::exists(platform::ToSystemPath(path), error);
}

std::string Join(const std::string& folder, const std::string& name) {
    return (bfs::path(folder) / name).generic_string();
}

std::string ParentFolder(const std::string& path) { return bfs::path(path).parent_path().generic_string(); }

std::string MenuFolder(const std::string& siteFolder) { return Join(siteFolder, MenuFilesFolderName); }

}  // namespace

// The function try block also covers the delegated construction, so a failed lookup in Find leaves
// as "initialization failed" with the first error as its cause.
Plugin::Plugin(int kind) try : Plugin(PluginEnumerator().Find(kind)) {
} catch (const std::exception& e) {
    throw Exception("initialization failed", e);
}

// A program without a version resource counts as 1.0, so Find can still compare it with the
// others.
Generic::Version Plugin::GetVersion() const {
    Utils::VersionInfo info(location_, 0);
    return info.HasVersionResource() ? info.GetFileVersion() : Generic::Version("1.0");
}

// Returns a copy, because the Plugin constructor calls this on a temporary enumerator that is gone
// after the lookup. With versions 1.0, 2.0 and 2.0 in this order, the second plugin wins.
Plugin PluginEnumerator::Find(int kind) const {
    const Plugin* newest = nullptr;
    Generic::Version newestVersion;
    for (const Plugin& plugin : plugins_) {
        if (plugin.GetHostType() != kind) continue;
        Generic::Version version = plugin.GetVersion();
        // Only a strictly newer version replaces the first one found.
        if (!newest || newestVersion < version) {
            newest = &plugin;
            newestVersion = version;
        }
    }
    if (!newest) throw Exception(Utils::FormatMessage("unable to find plugin for %1%", PluginHost::GetName(kind)));
    return *newest;
}

std::string Plugin::GetWorkFolder() { return Utils::Filesystem::GetTempFolder() + WorkFolderName; }

// Gives one more than the highest number among the scripts in the menu folder: index_m2_scr.js and
// other_m7_scr.js give 8, and gaps are not filled. A missing menu folder gives 1, a missing site
// folder throws.
int Plugin::GetNextObjectNumber(const std::string& siteFolder) {
    if (!Exists(siteFolder))
        throw Exception(Utils::FormatMessage("directory does not exist \"%1%\"", siteFolder));
    const std::string menuFolder = MenuFolder(siteFolder);
    if (!Exists(menuFolder)) return 1;
    // Searched for anywhere in the name, so scripts with another prefix take up a number too.
    static const boost::regex configuration = PerlExpression("_m([0-9]+)_scr.js");
    long long highest = 0;
    for (bfs::directory_iterator it(platform::ToSystemPath(menuFolder)), end; it != end; ++it) {
        std::string name = platform::FromSystemPath(it->path().filename().string());
        boost::smatch match;
        if (!boost::regex_search(name, match, configuration)) continue;
        // A number too long for an object number is no menu of ours.
        const std::string digits = match[1];
        // At most nine digits keep the value below 1,000,000,000, so stoll stays in range and
        // highest + 1 fits a 32-bit int.
        if (digits.size() > 9) continue;
        highest = std::max(highest, std::stoll(digits));
    }
    return static_cast<int>(highest + 1);
}

// Writes the job that the editor gets through --ini and that ReadResult reads again afterwards.
// The file has a fixed name in the work folder, so each job replaces the one before it there.
std::string Plugin::WriteJobFile(const std::string& siteFolder, const std::string& pageFile, int objectNumber) const {
    const std::string workFolder = GetWorkFolder();
    bfs::create_directories(platform::ToSystemPath(workFolder));
    const std::string menuFolder = MenuFolder(siteFolder);
    // Relative to the page's own folder: for pages/index.html and a menu folder beside pages, this
    // is ../menu-files.
    const std::string scriptFolderHtml = Utils::Filesystem::GetRelativePath(ParentFolder(pageFile), menuFolder);

    // The placeholders are numbered by the order of the arguments to FormatMessage below, from %1%
    // for the object number to %6% for the host name; both must change together.
    const char* const lines[] = {
        "[Output]",
        "ModifyRelativePaths=True",
        "ObjectNumber=%1%",
        "OutputDir=%2%",
        "OutputName=%3%",
        "ScriptFolderHtml=%4%",
        "ScriptFolderUpload=%5%",
        "SeparateJS=True",
        "[General]",
        "Mode=%6%",
        "OptimizeJS=False",
        "TrackPath=True",
        "[ProjectManager]",
        "DataSources=",
        "OutputObject=",
    };
    std::string format;
    for (const char* line : lines) format += std::string(line) + "\r\n";
    const std::string text = Utils::FormatMessage(format, objectNumber, workFolder, OutputName, scriptFolderHtml,
                                                  menuFolder, GetHostName());
    const std::string jobFile = Join(workFolder, JobFileName);
    Utils::Filesystem::WriteFile(jobFile, text, Utils::Filesystem::Binary);
    return jobFile;
}

Utils::Process Plugin::StartEditor(const std::string& projectFile, const std::string& jobFile) const {
    // Each path is one argument: nothing in it is parsed again on the way.
    std::vector<std::string> arguments;
    // An empty path leaves its argument out; New starts the editor without a project this way.
    if (!jobFile.empty()) arguments.push_back("--ini=" + platform::ToSystemPath(jobFile));
    if (!projectFile.empty()) arguments.push_back(platform::ToSystemPath(projectFile));
    return Utils::Process::Execute(location_, arguments);
}

// Builds the list fragment from the job file after the editor has ended. WriteJobFile writes no
// LzpFile key, so its presence means that it was added since. Without the key, the project file or
// the page, the result is empty.
std::string Plugin::ReadResult(const std::string& jobFile) const {
    Utils::Ini::Section output = Utils::Ini(jobFile).GetSection("Output");
    const std::string page = Join(GetWorkFolder(), OutputName);
    // Converted before the checks below, so a value that is no integer throws even if there is no
    // project.
    const int objectNumber = boost::lexical_cast<int>(output.GetValue("ObjectNumber"));
    if (!output.HasKey("LzpFile")) return std::string();
    const std::string projectFile = ToGenericPath(output.GetValue("LzpFile"));
    if (!Exists(projectFile) || !Exists(page)) return std::string();
    return Utils::FormatMessage(
        "<ul id=\"lintaro%1%\" style=\"list-style: none; margin: 0; padding: 0\">\n"
        "\t<li style=\"display: inline\">\n"
        "\t\t<!-- source: \"%2%\" -->\n"
        "\t\t%3%\n"
        "\t</li>\n"
        "</ul>\n",
        objectNumber, projectFile, ExtractHtml(page));
}

// If the page is a frameset, the menu is in another page: the src value names it, relative to the
// folder of pagePath. One such step is followed, then the body is cut out.
std::string Plugin::ExtractHtml(const std::string& pagePath) {
    std::string text = Utils::Filesystem::ReadFile(pagePath, Utils::Filesystem::Text);
    static const boost::regex frame = PerlExpression("<frame[^>]*>");
    if (boost::regex_search(text, frame)) {
        static const boost::regex source = PerlExpression("src=[\"']([^\"']*)[\"']");
        boost::smatch match;
        if (!boost::regex_search(text, match, source))
            throw Exception("Invalid format of generated HTML code. Bad frameset markup.");
        text = Utils::Filesystem::ReadFile(Join(ParentFolder(pagePath), match[1]), Utils::Filesystem::Text);
    }
    return ExtractBody(text);
}

std::string Plugin::ExtractBody(const std::string& text) {
    // The greedy group runs to the last </body> and keeps the white space before it; only leading
    // white space is dropped. "<body> a </body>" gives "a ".
    static const boost::regex body = PerlExpression("<body[^>]*>\\s*(.*)\\s*</body>");
    boost::smatch match;
    if (!boost::regex_search(text, match, body))
        throw Exception("Invalid format of generated HTML code. No <body> element found.");
    return match[1];
}

std::string Plugin::New(const std::string& siteFolder, const std::string& pageFile) const {
    const int objectNumber = GetNextObjectNumber(siteFolder);
    const std::string jobFile = WriteJobFile(siteFolder, pageFile, objectNumber);
    Utils::Process editor = StartEditor(std::string(), jobFile);
    // The exit code, the job file and the page are read only after the editor has ended.
    Utils::Process::WaitPumpingMessages(editor);
    // Any other exit code counts as closed without a menu: the result is empty and no error is
    // raised.
    if (editor.GetExitCode() != 0) return std::string();
    return ReadResult(jobFile);
}

std::string Plugin::Edit(const std::string& siteFolder, const std::string& pageFile, const std::string& projectFile,
                         int objectNumber) const {
    // The host may pass the path in quotes; they are removed here, because StartEditor passes the
    // path on as one bare argument.
    const std::string project = ToGenericPath(Utils::Unquote(projectFile));
    // Keeps the number of the existing menu, where New would look for the next unused one.
    const std::string jobFile = WriteJobFile(siteFolder, pageFile, objectNumber);
    Utils::Process editor = StartEditor(project, jobFile);
    Utils::Process::WaitPumpingMessages(editor);
    if (editor.GetExitCode() != 0) return std::string();
    return ReadResult(jobFile);
}

}  // namespace Menu
}  // namespace Velmora

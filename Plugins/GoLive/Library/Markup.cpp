// Delete, Wrap and Unwrap: work on what New and Edit made, without the editor.
#include "Plugins/GoLive/Library/Markup.h"

#include "Plugins/GoLive/Library/Expression.h"
#include "foundation/Filesystem.h"
#include "foundation/Plugin.h"
#include "platform/base/SystemPath.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <vector>

namespace Velmora {
namespace Menu {
namespace bfs = boost::filesystem;

void Plugin::Delete(const std::string& siteFolder, int objectNumber) const {
    const bfs::path menuFolder = platform::ToSystemPath((bfs::path(siteFolder) / MenuFilesFolderName).string());
    boost::system::error_code error;
    // A missing folder, or one that cannot be checked, means there is nothing to delete and is no
    // error.
    if (!bfs::exists(menuFolder, error)) return;
    const boost::regex menuFile = PerlExpression("^lintaro_m" + std::to_string(objectNumber) + "[_a-zA-Z]+");
    // The paths are collected first, so no entry is removed while the iterator still walks the
    // folder.
    std::vector<bfs::path> doomed;
    for (bfs::directory_iterator it(menuFolder), end; it != end; ++it)
        if (boost::regex_search(platform::FromSystemPath(it->path().filename().string()), menuFile))
            doomed.push_back(it->path());
    for (const bfs::path& path : doomed) bfs::remove(path);
}

std::string Wrap(const std::string& markup) {
    // Markers already around a list are part of the match and are replaced along with it, so
    // wrapping a second time gives the same text. A list without a number after "lintaro" in its
    // id is left alone.
    static const boost::regex list = PerlExpression(
        "(?:<lintaro[^>]*>\\s*?)*(<ul[^>]*id=\"lintaro\\d+\"[^>]*>.*?<\\/ul>)(?:\\s*?<\\/lintaro>)*");
    return boost::regex_replace(markup, list, "<lintaro width=\"32\" height=\"32\">$1</lintaro>");
}

void Unwrap(const std::string& pageFile) {
    static const boost::regex marker = PerlExpression("\\s*<\\/lintaro>|<lintaro[^>]*>\\s*");
    // Binary mode for both reading and writing keeps CR LF pairs and NUL bytes.
    const std::string page = Utils::Filesystem::ReadFile(pageFile, Utils::Filesystem::Binary);
    Utils::Filesystem::WriteFile(pageFile, boost::regex_replace(page, marker, ""), Utils::Filesystem::Binary);
}

}  // namespace Menu
}  // namespace Velmora

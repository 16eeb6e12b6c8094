/*
 * Keeps a gallery as a text index of scheme stems and turns it into loaded schemes. Nothing is
 * cached: look-ups and changes read the index file again, and a change rewrites it whole or
 * deletes it. Paths given by callers are reduced to their stem, and LoadAll puts ".qbs" back on
 * before it asks the mapper for the scheme.
 */
#include "skins/SchemeGallery.h"

#include "platform/base/CodePage.h"
#include "platform/base/SafeWrite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Drops the folders and the last extension only: "x/Blue.v2.qbs" gives "Blue.v2".
std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Used in the initializer list, so an empty name throws before a gallery exists instead of making
// the schemes folder itself the index path.
const std::string& CheckedName(const std::string& fileName) {
    if (fileName.empty())
        throw SchemeGallery::Exception("invalid filename");
    return fileName;
}

}  // namespace

SchemeGallery::SchemeGallery(const std::string& schemesFolder, const std::string& graphicsFolder,
                             const std::string& fileName)
    : mapper_(schemesFolder, graphicsFolder),
      indexPath_(schemesFolder + "/" + CheckedName(fileName)) {}

bool SchemeGallery::Has(const std::string& path) const {
    const std::vector<std::string> entries = ReadIndex();
    return std::find(entries.begin(), entries.end(), StemOf(path)) != entries.end();
}

void SchemeGallery::Add(const std::string& path) {
    std::vector<std::string> entries = ReadIndex();
    const std::string stem = StemOf(path);
    if (std::find(entries.begin(), entries.end(), stem) != entries.end())
        return;
    entries.push_back(stem);
    WriteIndex(entries);
}

void SchemeGallery::Remove(const std::string& path) {
    std::vector<std::string> entries = ReadIndex();
    const std::string stem = StemOf(path);
    entries.erase(std::remove(entries.begin(), entries.end(), stem), entries.end());
    // A gallery without members has no index file. ReadIndex gives an empty list for a missing
    // file, and removing a missing file is no error, so this also holds when there was no index.
    if (entries.empty())
        std::filesystem::remove(indexPath_);
    else
        WriteIndex(entries);
}

std::vector<Scheme> SchemeGallery::LoadAll(std::vector<std::string>* skipped) const {
    std::vector<Scheme> schemes;
    for (const std::string& entry : ReadIndex()) {
        try {
            schemes.push_back(mapper_.Load(entry + ".qbs"));
        } catch (const std::exception& e) {
            // A member that does not load is left out of the gallery.
            if (skipped != nullptr)
                skipped->push_back(e.what());
        }
    }
    return schemes;
}

std::vector<std::string> SchemeGallery::ReadIndex() const {
    std::vector<std::string> entries;
    std::ifstream in(indexPath_);
    std::string line;
    while (std::getline(in, line)) {
        // Index files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Index files of the Windows program hold code page 1252.
        if (!line.empty())
            entries.push_back(platform::FromLegacyText(line));
    }
    return entries;
}

void SchemeGallery::WriteIndex(const std::vector<std::string>& entries) const {
    std::string text;
    for (const std::string& entry : entries)
        text += entry + '\n';
    // A failed write keeps the old index whole.
    if (!platform::SafeWriteFile(indexPath_, text))
        throw Exception(Utils::FormatMessage("unable to write \"%1%\"", indexPath_));
}

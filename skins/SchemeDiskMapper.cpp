/*
 * Keeps schemes as files in two folders, one for scheme and bitmap-path files and one for images.
 * Loading starts at the scheme file: its parsed settings give the style and, for a bitmap scheme,
 * the name of the bitmap-path file, whose section in turn lists the images. Listing uses one
 * directory position shared by Rewind, Next and LoadCurrent, so LoadCurrent belongs after a Next
 * that returned true. File names must pass the bare-name test before a component is read or
 * written.
 */
#include "skins/SchemeDiskMapper.h"

#include <sys/stat.h>
#include <utime.h>

#include <cctype>
#include <fstream>

#include "document/MenuSettings.h"
#include "foundation/Ini.h"
#include "generator/base/Utils.h"
#include "platform/base/SafeWrite.h"
#include "skins/Qbs.h"

namespace fs = std::filesystem;

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

// The text from the last "." on; empty when there is none.
std::string Extension(const std::string& fileName) {
    auto dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

// Only the last extension goes: "a.b.qbs" gives "a.b". Without a dot the whole name is kept.
std::string Stem(const std::string& fileName) {
    return fileName.substr(0, fileName.rfind('.'));
}

int LastWriteTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw SchemeDiskMapper::Exception(Utils::FormatMessage("unable to read the time of \"%1%\"", path));
    return static_cast<int>(info.st_mtime);
}

// Creates one level only; a missing parent folder makes create_directory throw.
void CreateMissingFolder(const std::string& folder) {
    if (!folder.empty() && !fs::exists(folder))
        fs::create_directory(folder);
}

}  // namespace

SchemeDiskMapper::SchemeDiskMapper(const std::string& schemesFolder, const std::string& graphicsFolder)
    : schemesFolder_(schemesFolder), graphicsFolder_(graphicsFolder) {
    try {
        CreateMissingFolder(schemesFolder_);
        CreateMissingFolder(graphicsFolder_);
        // Opens the listing at once, so a schemes folder that cannot be read fails the
        // construction and not the first Next.
        Rewind();
    } catch (const std::exception& e) {
        throw Exception("initialization failed", e);
    }
}

Scheme SchemeDiskMapper::Load(const std::string& fileName) const {
    const std::string path = Join(schemesFolder_, fileName);
    // Failures of the scheme file, its parsing or any component are wrapped once more, so the
    // outer message names the scheme and the cause tells what went wrong.
    try {
        return LoadScheme(path, fileName);
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("unable to load scheme \"%1%\"", path), e);
    }
}

Scheme SchemeDiskMapper::LoadScheme(const std::string& path, const std::string& fileName) const {
    auto fail = [&path](const char* why) {
        return Exception(Utils::FormatMessage("unable to load scheme \"%1%\", %2%", path, why));
    };
    // The name is tested first, before the path built from it is used on the disk.
    if (!IsBareName(fileName))
        throw fail("invalid file name");
    if (!fs::exists(path))
        throw fail("file does not exist");
    if (!IsSupported(path))
        throw fail("file is not supported");

    Scheme scheme;
    scheme.qbs = LoadComponent(fileName);
    Qbs qbs(scheme.qbs.data);
    const CMenuSettings& settings = qbs.GetMenuSettings();
    // The display name comes from the file name: "blue_menu.qbs" gives "Blue Menu".
    scheme.name = CleanupName(Stem(fileName));
    // The settings count from 0, while a scheme keeps 0 for neither: menu kind 0 becomes 1, 1
    // becomes 2, and any other value 0. The orientation is shifted the same way.
    scheme.type = settings.MenuKind() == 0 ? 1 : settings.MenuKind() == 1 ? 2 : 0;
    scheme.orientation = settings.Orientation() == 0 ? 1 : settings.Orientation() == 1 ? 2 : 0;
    if (settings.BitmapSchemeFlag() != 0 && settings.BitmapSchemeFlag() != 1)
        throw Exception(
            Utils::FormatMessage("unknown scheme style in \"%1%\", neither simple nor bitmap", path));
    scheme.style = settings.BitmapSchemeFlag();
    if (scheme.style == 1) {
        const std::string qbbName = GetQbbFileName(qbs);
        // Loading the file as a component comes first because it checks the name and the existence
        // before the Ini reader opens the same path.
        scheme.qbb = LoadComponent(qbbName);
        Utils::Ini ini(Join(schemesFolder_, qbbName));
        // Only the values matter, not the key names. An image listed under two keys is read twice
        // but kept once, and a single missing image fails the whole scheme.
        for (const Utils::Ini::Key& key : ini.GetSection("BitmapPaths").GetKeys())
            scheme.images.insert(LoadComponent(key.GetValue()));
    }
    return scheme;
}

SchemeComponent SchemeDiskMapper::LoadComponent(const std::string& fileName) const {
    auto fail = [](const std::string& what, const std::string& why) {
        return Exception(Utils::FormatMessage("unable to load scheme component \"%1%\", %2%", what, why));
    };
    // Names come from the files themselves; a folder part could reach outside.
    if (!IsBareName(fileName))
        throw fail(fileName, "invalid file name");
    const std::string extension = Extension(fileName);
    SchemeComponent component;
    std::string folder;
    // The comparison is case-sensitive: "A.QBS" or "a.GIF" ends as an unknown component type. The
    // extension alone decides both the kind and the folder.
    if (extension == ".qbs") {
        component.kind = SchemeComponent::SchemeFile;
        folder = schemesFolder_;
    } else if (extension == ".qbb") {
        component.kind = SchemeComponent::BitmapPathFile;
        folder = schemesFolder_;
    } else if (extension == ".gif" || extension == ".png" || extension == ".jpg" || extension == ".jpeg") {
        component.kind = SchemeComponent::ImageFile;
        folder = graphicsFolder_;
    } else {
        throw fail(fileName, "unknown component type: " + extension);
    }
    const std::string path = Join(folder, fileName);
    if (!fs::exists(path))
        throw fail(path, "file does not exist");
    component.name = fileName;
    component.data = ReadFile(path);
    component.timestamp = LastWriteTime(path);
    return component;
}

void SchemeDiskMapper::Save(const Scheme& scheme, bool overwrite) const {
    try {
        if (scheme.qbs.data.empty())
            throw Exception("invalid scheme");
        auto write = [overwrite](const std::string& folder, const SchemeComponent& component) {
            if (!IsBareName(component.name))
                throw Exception(Utils::FormatMessage("invalid file name \"%1%\"", component.name));
            WriteFile(Join(folder, component.name), component.data, component.timestamp, overwrite);
        };
        // The files are written one after another, so a failure at a later one leaves the earlier
        // ones on the disk.
        write(schemesFolder_, scheme.qbs);
        // A simple scheme has no bitmap-path file to write.
        if (!scheme.qbb.name.empty())
            write(schemesFolder_, scheme.qbb);
        for (const SchemeComponent& image : scheme.images)
            write(graphicsFolder_, image);
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("unable to save scheme \"%1%\"", scheme.qbs.name), e);
    }
}

void SchemeDiskMapper::Remove(const std::string& fileName) const {
    try {
        // The scheme is loaded to learn which bitmap-path file and images belong to it, which has
        // to happen before its scheme file is deleted.
        const Scheme scheme = Load(fileName);
        std::error_code ignored;
        // With an error code, remove does not throw on a file system error, so one file that
        // cannot be deleted does not keep the others.
        fs::remove(Join(schemesFolder_, scheme.qbs.name), ignored);
        if (!scheme.qbb.name.empty())
            fs::remove(Join(schemesFolder_, scheme.qbb.name), ignored);
        for (const SchemeComponent& image : scheme.images)
            fs::remove(Join(graphicsFolder_, image.name), ignored);
    } catch (const std::exception&) {
        // Removing is best effort: a scheme that does not load is left alone.
    }
}

void SchemeDiskMapper::Rewind() {
    current_ = fs::directory_iterator(schemesFolder_);
    started_ = false;
}

bool SchemeDiskMapper::Next() {
    if (current_ == end_)
        return false;
    // After Rewind the position already stands on the first entry, which must be tested and not
    // skipped; later calls first step off the entry they returned last. Once the end is reached,
    // Next stays false until Rewind.
    if (started_)
        ++current_;
    started_ = true;
    for (; current_ != end_; ++current_) {
        // The error code overload keeps an entry that vanishes during the listing from throwing;
        // IsSupported then returns false for it.
        std::error_code error;
        if (!current_->is_directory(error) && IsSupported(current_->path().string()))
            return true;
    }
    return false;
}

Scheme SchemeDiskMapper::LoadCurrent() const {
    if (current_ == end_)
        throw Exception("no current scheme");
    return Load(current_->path().filename().string());
}

// Reads only the extension and the first four bytes, so a supported file can still fail to parse
// in Load.
bool SchemeDiskMapper::IsSupported(const std::string& path) {
    if (Extension(fs::path(path).filename().string()) != ".qbs")
        return false;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size < 4)
        return false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[4] = {};
    if (!in.read(reinterpret_cast<char*>(head), 4))
        return false;
    // The version is stored low byte first: 02 00 00 00 gives 2, while 00 00 00 02 gives 33554432
    // and is refused.
    const unsigned long version = head[0] | head[1] << 8 | head[2] << 16 | static_cast<unsigned long>(head[3]) << 24;
    return version == 2;
}

std::string SchemeDiskMapper::ReadFile(const std::string& path) {
    // The read must deliver as many bytes as the size taken here, so a file that shrinks in
    // between is an error and not a shortened result. An empty file gives an empty string.
    const auto size = fs::file_size(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw Exception(Utils::FormatMessage("unable to read \"%1%\"", path));
    return bytes;
}

void SchemeDiskMapper::WriteFile(const std::string& path, const std::string& bytes, int timestamp,
                                 bool overwrite) {
    // Without overwrite an existing file keeps its content and time, and this is not reported as
    // an error.
    if (!overwrite && fs::exists(path))
        return;
    // Replaced in one step: a generation that reads the scheme meanwhile, or a
    // write that fails midway, never sees a part of it.
    if (!platform::SafeWriteFile(path, bytes))
        throw Exception(Utils::FormatMessage("unable to write \"%1%\"", path));
    // Restores the time recorded in the component, so a saved file does not look newer than the
    // one it came from.
    struct utimbuf times {};
    times.actime = timestamp;
    times.modtime = timestamp;
    ::utime(path.c_str(), &times);  // the file stays written without its time
}

// Underscores become spaces, a space after a space is dropped, and the first letter of each word
// is raised: "red  hot_menu" gives "Red Hot Menu". Other letters keep their case, so "myMenu"
// gives "MyMenu".
std::string SchemeDiskMapper::CleanupName(const std::string& text) {
    std::string result;
    for (char c : text) {
        const bool afterSpace = !result.empty() && result.back() == ' ';
        if (c == ' ' && afterSpace)
            continue;
        if (c == '_')
            result += ' ';
        else if (result.empty() || afterSpace)
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else
            result += c;
    }
    return result;
}

bool SchemeDiskMapper::IsBareName(const std::string& name) {
    return IsBareFileName(CString(name));
}

// The name is taken from the skin name in the settings, not from the scheme's file name, so the
// two files may be named differently.
std::string SchemeDiskMapper::GetQbbFileName(const Qbs& qbs) {
    return std::string(qbs.GetMenuSettings().SkinName().GetString()) + ".qbb";
}

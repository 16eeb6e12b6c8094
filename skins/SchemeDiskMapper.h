#pragma once
// Schemes as files: scheme and bitmap-path files in the schemes folder,
// images in the graphics folder. Loads, saves and removes one scheme and
// walks the supported scheme files of the schemes folder.
#include <filesystem>
#include <string>

#include "foundation/Exception.h"
#include "skins/Scheme.h"

class Qbs;

class SchemeDiskMapper {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SchemeDiskMapper");

    // Creates either folder (one level) when it is named and missing.
    SchemeDiskMapper(const std::string& schemesFolder, const std::string& graphicsFolder);

    Scheme Load(const std::string& fileName) const;
    void Save(const Scheme& scheme, bool overwrite) const;
    // Deletes the files of the named scheme; never reports a failure.
    void Remove(const std::string& fileName) const;

    void Rewind();
    // Moves to the next supported scheme file; false at the end.
    bool Next();
    Scheme LoadCurrent() const;

    static bool IsSupported(const std::string& path);
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes, int timestamp, bool overwrite);
    static std::string CleanupName(const std::string& text);
    // IsBareFileName (generator/base/Utils.h) for a std::string.
    static bool IsBareName(const std::string& name);
    SchemeComponent LoadComponent(const std::string& fileName) const;
    static std::string GetQbbFileName(const Qbs& qbs);

    const std::string& GetSchemesFolder() const { return schemesFolder_; }
    const std::string& GetGraphicsFolder() const { return graphicsFolder_; }

private:
    Scheme LoadScheme(const std::string& path, const std::string& fileName) const;

    std::string schemesFolder_;
    std::string graphicsFolder_;
    std::filesystem::directory_iterator current_;
    std::filesystem::directory_iterator end_;
    bool started_ = false;
};

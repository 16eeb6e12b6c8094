#pragma once
// A named collection of schemes: an index file (".gal") in the schemes
// folder listing the member scheme files by stem, one per line.
#include <string>
#include <vector>

#include "foundation/Exception.h"
#include "skins/Scheme.h"
#include "skins/SchemeDiskMapper.h"

class SchemeGallery {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SchemeGallery");

    SchemeGallery(const std::string& schemesFolder, const std::string& graphicsFolder,
                  const std::string& fileName);

    // Whether the index lists the stem of the path's last element.
    bool Has(const std::string& path) const;
    void Add(const std::string& path);
    void Remove(const std::string& path);
    // The member schemes in index order; those that fail to load are skipped,
    // and the error of each is added to `skipped` when it is given.
    std::vector<Scheme> LoadAll(std::vector<std::string>* skipped = nullptr) const;

    std::vector<std::string> ReadIndex() const;
    void WriteIndex(const std::vector<std::string>& entries) const;

    const std::string& GetIndexPath() const { return indexPath_; }

private:
    SchemeDiskMapper mapper_;
    std::string indexPath_;
};

#pragma once
// The images a run reads, named by paths in the settings' code page, each read
// once per run.
#include "imageplugin/Bitmap.h"

#include <map>
#include <memory>
#include <string>

namespace glintwork {

struct ImageSize {
    int width = 0;
    int height = 0;
};

class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The image, or nullptr when the path is empty or the file cannot be read.
    virtual const Bitmap* Load(const std::string& path) = 0;
    // An empty path is an image of 0 x 0; false when a named file cannot be read.
    bool Size(const std::string& path, ImageSize& size);
};

class ImageFiles : public ImageSource {
public:
    explicit ImageFiles(int codePage) : codePage_(codePage) {}
    const Bitmap* Load(const std::string& path) override;

private:
    int codePage_;
    std::map<std::string, std::unique_ptr<Bitmap>> cache_;  // null for files that failed
};

// The UTF-8 file name of a path in the given code page; false when it cannot be converted.
bool FileNameFromPath(const std::string& path, int codePage, std::string& fileName);

}  // namespace glintwork

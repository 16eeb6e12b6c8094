/*
 * Finds images by path and keeps each result, so sizes and pixels come from one decoding of the
 * file.
 */
#include "imageplugin/Images.h"

#include "imageplugin/ImageFile.h"
#include "imageplugin/TextEncoding.h"

namespace glintwork {

bool ImageSource::Size(const std::string& path, ImageSize& size) {
    size = ImageSize{};
    if (path.empty()) return true;
    const Bitmap* image = Load(path);
    if (!image) return false;
    size = ImageSize{image->Width(), image->Height()};
    return true;
}

// Failures are stored as null and not tried again. The bitmaps sit behind unique_ptr and are not
// evicted here, so returned pointers stay valid while this object lives.
const Bitmap* ImageFiles::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = cache_.find(path);
    if (found != cache_.end()) return found->second.get();
    std::unique_ptr<Bitmap> image;
    std::string fileName;
    Bitmap loaded;
    if (FileNameFromPath(path, codePage_, fileName) && LoadImageFile(fileName, loaded))
        image = std::make_unique<Bitmap>(std::move(loaded));
    return cache_.emplace(path, std::move(image)).first->second.get();
}

bool FileNameFromPath(const std::string& path, int codePage, std::string& fileName) {
    return !path.empty() && CodePageToUtf8(path, codePage, fileName);
}

}  // namespace glintwork

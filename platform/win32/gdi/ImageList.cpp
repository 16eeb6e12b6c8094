/*
 * Keeps equally sized images as separate cairo surfaces behind a handle. Both add calls go through
 * AddImages, which cuts a bitmap into columns and asks a small test, given by the caller, which
 * pixels are clear. The answer is stored in the pixels themselves, so no separate mask is kept and
 * ImageList_Draw needs just the surface. Indexes follow the order of adding.
 */
#include "platform/win32/gdi/ImageList.h"

#include <vector>

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"

namespace platform::win32::gdi {
namespace {

struct ImageListObject : Object {
    ImageListObject() : Object(Kind::ImageList) {}
    ~ImageListObject() override {
        for (cairo_surface_t* image : images) cairo_surface_destroy(image);
    }
    int width = 0, height = 0;
    // When false, AddImages does not consult its test and clears no pixel.
    bool masked = false;
    std::vector<cairo_surface_t*> images;  // ARGB32, premultiplied; clear = transparent
};

// Appends the bitmap's images; `transparent(x, y, colour)` says which pixels are clear.
template <typename Transparent>
int AddImages(HIMAGELIST handle, HBITMAP image, Transparent transparent) {
    auto list = Find<ImageListObject>(handle);
    auto bitmap = Find<Bitmap>(image);
    if (!list || !bitmap || bitmap->width < list->width || bitmap->height < list->height) return -1;
    const int first = static_cast<int>(list->images.size());
    Pixels source(bitmap->surface);
    // A last piece narrower than an image is dropped: a 70-pixel bitmap cut at 16 gives four
    // images and leaves 6 columns unused.
    for (int left = 0; left + list->width <= bitmap->width; left += list->width) {
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, list->width, list->height);
        unsigned char* data = cairo_image_surface_get_data(out);
        const int stride = cairo_image_surface_get_stride(out);
        for (int y = 0; y < list->height; y++) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < list->width; x++) {
                const COLORREF c = source.Get(left + x, y);
                // The test gets coordinates in the whole bitmap, so a mask must be laid out like
                // the full strip.
                row[x] = list->masked && transparent(left + x, y, c) ? 0 : PixelOf(c);
            }
        }
        cairo_surface_mark_dirty(out);
        list->images.push_back(out);
    }
    return first;
}

}  // namespace
}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

// The last two arguments are ignored; the vector grows as images are added.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto list = std::make_shared<ImageListObject>();
    list->width = cx;
    list->height = cy;
    list->masked = flags & ILC_MASK;
    return Add<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (!Find<ImageListObject>(list)) return FALSE;
    return RemoveHandle(reinterpret_cast<std::uintptr_t>(list));
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    auto maskBitmap = Find<Bitmap>(mask);
    if (!maskBitmap) return AddImages(list, image, [](int, int, COLORREF) { return false; });
    Pixels maskPixels(maskBitmap->surface);
    return AddImages(list, image, [&](int x, int y, COLORREF) {
        // Where the mask is smaller than the image, the pixels outside it are kept rather than
        // cleared.
        return x < maskPixels.Width() && y < maskPixels.Height() && maskPixels.Get(x, y) != 0;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    // The top byte of the given colour is ignored, so 0x02FF00FF matches 0xFF00FF.
    return AddImages(list, image, [mask](int, int, COLORREF c) { return c == (mask & 0xFFFFFF); });
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = Find<ImageListObject>(handle);
    // An unknown handle gives 0, the same as an empty list.
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT) {
    auto list = Find<ImageListObject>(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
    cairo_t* cr = CreateCairo(hdc);
    if (!cr) return FALSE;
    cairo_set_source_surface(cr, list->images[index], x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return TRUE;
}

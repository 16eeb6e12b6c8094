/*
 * Finds icon, cursor and bitmap resources in a module's file, turns their packed bitmaps into
 * cairo surfaces and draws icons scaled. LoadGroup picks one image from a group directory, checks
 * it with ReadDib without decoding, and stores the bytes in an Icon behind a handle. The pixels
 * are made when IconInfo is first asked for a size or DrawIconEx first draws, and then stay with
 * the Icon. LoadBitmapA decodes at once and copies the result into an ordinary GDI bitmap.
 */
#include "platform/win32/gdi/Icon.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Folders.h"
#include "platform/base/LastError.h"
#include "platform/resources/IconFile.h"
#include "platform/resources/ResourceModule.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"

namespace platform::win32::gdi {
namespace {

constexpr int kErrorResourceNameNotFound = 1814;

cairo_surface_t* DecodeDib(const std::string& dib, bool mask);

// Decoded when first drawn or measured: a window class's icon that is never
// shown costs nothing.
struct Icon : Object {
    Icon() : Object(Kind::Icon) {}
    ~Icon() override {
        if (surface) cairo_surface_destroy(surface);
    }
    // ARGB32, premultiplied.
    cairo_surface_t* Pixels() {
        // Runs once even when several threads draw the same icon, then drops the packed bytes. The
        // Icon keeps owning the surface, so callers must not destroy it.
        std::call_once(decoded, [this] {
            surface = DecodeDib(dib, true);
            dib.clear();
        });
        return surface;
    }
    std::string dib;  // with its AND mask
    POINT hotSpot{};
    bool cursor = false;

private:
    std::once_flag decoded;
    cairo_surface_t* surface = nullptr;
};

// Null opens the running program; any other value is an address whose containing file is looked
// up. Callers turn a null answer into a not-found error.
std::unique_ptr<ResourceModule> ModuleOf(HINSTANCE module) {
    const std::string path =
        module ? platform::ModulePath(reinterpret_cast<const void*>(module)) : std::string("/proc/self/exe");
    if (path.empty()) return nullptr;
    return ResourceModule::Open(path);
}

ResourceId IdOf(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return ResourceId(static_cast<uint16_t>(reinterpret_cast<std::uintptr_t>(name)));
    return ResourceId(std::string(name));
}

// Little-endian, without a bounds check: the caller must know that at + 3 is inside the string.
// Going through unsigned char keeps bytes from 0x80 up from sign-extending.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8) |
           (static_cast<unsigned char>(b[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// A packed device-independent bitmap (BITMAPINFOHEADER, colours, rows bottom
// up) as premultiplied ARGB pixels. With `mask` (icons and cursors) the height
// counts the colour and the 1-bit AND mask below it; a set mask bit is clear.
cairo_surface_t* const kValid = reinterpret_cast<cairo_surface_t*>(1);

// With decode false, only whether the bitmap can be decoded: kValid or null.
cairo_surface_t* ReadDib(const std::string& dib, bool mask, bool decode) {
    // The header fields read below all lie in these first 40 bytes. A longer header is accepted,
    // and its own size then says where the colours start.
    if (dib.size() < 40 || U32(dib, 0) < 40) return nullptr;
    const int width = static_cast<int>(U32(dib, 4));
    int height = static_cast<int>(U32(dib, 8));
    const int bits = U16(dib, 14);
    const uint32_t compression = U32(dib, 16);
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (mask) height /= 2;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || compression != 0) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    size_t offset = U32(dib, 0);
    uint32_t colours = bits <= 8 ? U32(dib, 32) : 0;
    // Zero means the full palette, such as 16 colours for 4 bits; a count too large for the depth
    // is cut to the same.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
    const size_t palette = offset;
    offset += colours * 4;
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t maskOffset = offset + stride * height;
    // The loops below read without further checks, so the size must cover the last row. A 32 x 32
    // icon of 4 bits needs 40 + 64 + 512 + 128 = 744 bytes: header, palette, colour and mask.
    if (dib.size() < maskOffset + (mask ? maskStride * height : 0)) return nullptr;
    if (!decode) return kValid;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    bool anyAlpha = false;
    // A 32-bit image whose alpha bytes are all zero is taken as having no alpha, or it would come
    // out invisible. One non-zero byte makes alpha count for the whole image, and the AND mask is
    // then ignored.
    for (int y = 0; y < height && bits == 32; y++)
        for (int x = 0; x < width; x++)
            anyAlpha |= static_cast<unsigned char>(dib[offset + y * stride + x * 4 + 3]) != 0;
    for (int row = 0; row < height; row++) {
        const int y = topDown ? row : height - 1 - row;
        const unsigned char* in = reinterpret_cast<const unsigned char*>(dib.data()) + offset + row * stride;
        const unsigned char* maskRow =
            reinterpret_cast<const unsigned char*>(dib.data()) + maskOffset + row * maskStride;
        auto* out = reinterpret_cast<uint32_t*>(data + y * outStride);
        for (int x = 0; x < width; x++) {
            uint32_t r, g, b, a = 255;
            if (bits >= 24) {
                const unsigned char* p = in + x * (bits / 8);
                b = p[0], g = p[1], r = p[2];
                if (bits == 32 && anyAlpha) a = p[3];
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 0 and its low half is the index.
                const unsigned index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                const unsigned char* c =
                    reinterpret_cast<const unsigned char*>(dib.data()) + palette + (index % colours) * 4;
                b = c[0], g = c[1], r = c[2];
            }
            if (mask && !anyAlpha && ((maskRow[x / 8] >> (7 - x % 8)) & 1)) a = 0;
            // Cairo wants colour already multiplied by alpha: 200 at alpha 128 is stored as 100.
            out[x] = a == 0 ? 0 : ((a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255));
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* DecodeDib(const std::string& dib, bool mask) { return ReadDib(dib, mask, true); }

// The image of a group (icon or cursor) nearest 32 x 32.
HICON LoadGroup(HINSTANCE module, LPCSTR name, bool cursor) {
    std::unique_ptr<ResourceModule> file = ModuleOf(module);
    const Resource* group =
        file ? file->Find(ResourceId(cursor ? kResourceTypeGroupCursor : kResourceTypeGroupIcon), IdOf(name), 0)
             : nullptr;
    if (!group || group->data.size() < 6) {
        platform::SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    const std::string& dir = group->data;
    const int count = U16(dir, 4);
    int best = -1, bestScore = 0;
    uint16_t bestId = 0;
    // Entries of 14 bytes follow a 6-byte header. The size test stops at the end of a directory
    // shorter than its count claims.
    for (int i = 0; i < count && dir.size() >= 6 + 14u * (i + 1); i++) {
        const size_t e = 6 + 14u * i;
        int width = cursor ? U16(dir, e) : static_cast<unsigned char>(dir[e]);
        if (width == 0) width = 256;
        // One pixel of width outweighs the depth: 32 wide scores -32 at 32 bits and -8 at 8 bits,
        // while 48 wide at 32 bits scores 992. The lowest wins, and the first entry wins a tie.
        const int score = std::abs(width - 32) * 64 - U16(dir, e + 6);  // nearest size, then most colours
        if (best < 0 || score < bestScore) best = i, bestScore = score, bestId = U16(dir, e + 12);
    }
    const Resource* image =
        best >= 0 ? file->Find(ResourceId(cursor ? kResourceTypeCursor : kResourceTypeIcon), ResourceId(bestId), 0)
                  : nullptr;
    if (!image) {
        platform::SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    auto icon = std::make_shared<Icon>();
    icon->cursor = cursor;
    std::string dib = image->data;
    if (cursor && dib.size() >= 4) {
        // A cursor image starts with its hot spot as two 16-bit numbers; they are cut off so that
        // the header is at offset 0, where ReadDib expects it.
        icon->hotSpot = POINT{U16(dib, 0), U16(dib, 2)};
        dib.erase(0, 4);
    }
    // Checked now so that a malformed image fails the load instead of the first draw.
    if (!ReadDib(dib, true, false)) {
        platform::SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    icon->dib = std::move(dib);
    return Add<HICON>(icon);
}

}  // namespace

HCURSOR LoadCursorResource(HINSTANCE module, LPCSTR name) { return LoadGroup(module, name, true); }

bool IconInfo(HICON handle, SIZE* size, POINT* hotSpot) {
    auto icon = Find<Icon>(handle);
    if (!icon) return false;
    // Asking for the size decodes the image; asking for the hot spot alone does not.
    if (size)
        *size = SIZE{cairo_image_surface_get_width(icon->Pixels()), cairo_image_surface_get_height(icon->Pixels())};
    if (hotSpot) *hotSpot = icon->hotSpot;
    return true;
}

}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

HICON LoadIconA(HINSTANCE module, LPCSTR name) { return LoadGroup(module, name, false); }

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
    std::unique_ptr<platform::ResourceModule> file = ModuleOf(module);
    const platform::Resource* resource =
        file ? file->Find(platform::ResourceId(platform::kResourceTypeBitmap), IdOf(name), 0) : nullptr;
    cairo_surface_t* pixels = resource ? DecodeDib(resource->data, false) : nullptr;
    if (!pixels) {
        platform::SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    auto bitmap = NewBitmap(cairo_image_surface_get_width(pixels), cairo_image_surface_get_height(pixels), 32);
    cairo_t* cr = cairo_create(bitmap->surface);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(pixels);
    return Add<HBITMAP>(bitmap);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT flags) {
    auto icon = Find<Icon>(handle);
    if (!icon || !FindDC(hdc)) return FALSE;
    // Either flag alone draws the complete icon, mask included; with neither there is nothing to
    // draw, which counts as success.
    if (!(flags & DI_NORMAL)) return TRUE;
    cairo_surface_t* pixels = icon->Pixels();
    const int w = cairo_image_surface_get_width(pixels), h = cairo_image_surface_get_height(pixels);
    if (width == 0) width = w;
    if (height == 0) height = h;
    cairo_t* cr = CreateCairo(hdc);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, width, height);
    // Clipped before scaling, so the rectangle is in target pixels. It also keeps the smoothing
    // filter from spilling past the edges of the asked size.
    cairo_clip(cr);
    cairo_scale(cr, static_cast<double>(width) / w, static_cast<double>(height) / h);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), width == w && height == h ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    // The type check keeps a handle of another kind from being removed here.
    if (!Find<Icon>(icon)) return FALSE;
    return RemoveHandle(reinterpret_cast<std::uintptr_t>(icon));
}

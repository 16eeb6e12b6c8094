/*
 * Hands out handles for drawing objects and carries out what callers ask of them: fetching
 * built-in ones, describing, deleting, and selecting into a device context. A handle is first
 * turned into a shared object through the handle table, and the object's kind then decides the
 * cast and the action. Built-in objects are made on first use and flagged as stock. A context
 * keeps both the shared object, used for drawing, and the handle, which is given back on the next
 * selection, so the two must change together.
 */
#include "platform/win32/gdi/Objects.h"

#include <cstring>
#include <mutex>

#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/RegionData.h"

namespace platform::win32::gdi {
namespace {

// Slots run from 0 to 17 and match the stock constants of the header, including the two numbers, 9
// and 15, that have no object.
constexpr int kStockCount = 18;

// Slots without an object stay null, which is also the answer a caller gets for them.
struct Stock {
    HGDIOBJ handles[kStockCount] = {};
};

std::shared_ptr<Object> MakeBrush(UINT style, COLORREF color) {
    auto brush = std::make_shared<Brush>();
    brush->style = style;
    brush->color = color;
    return brush;
}

std::shared_ptr<Object> MakePen(UINT style, COLORREF color) {
    auto pen = std::make_shared<Pen>();
    pen->style = style;
    pen->color = color;
    return pen;
}

// A positive height asks for a cell height and a negative one for a character height, as LOGFONT
// defines it; the table below uses both, 16 and -11 for example.
std::shared_ptr<Object> MakeFont(LONG height, LONG weight, BYTE pitch, const char* face) {
    auto font = std::make_shared<Font>();
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = weight;
    font->logFont.lfPitchAndFamily = pitch;
    // Copies at most LF_FACESIZE - 1 characters, so the last element of the name is left as the
    // Font's construction set it.
    std::strncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Builds the whole table on the first call; the static initialiser runs once even if several
// threads arrive together. The table is held by a pointer that is not deleted, so the handles stay
// usable while other statics are being destroyed at exit.
Stock& TheStock() {
    static Stock* stock = [] {
        auto* s = new Stock;
        // The position in this list is the stock index, so entries cannot be reordered or dropped:
        // the sixth entry, index 5, has to be the null brush because NULL_BRUSH is 5.
        std::shared_ptr<Object> objects[kStockCount] = {
            MakeBrush(BS_SOLID, RGB(255, 255, 255)),
            MakeBrush(BS_SOLID, RGB(192, 192, 192)),
            MakeBrush(BS_SOLID, RGB(128, 128, 128)),
            MakeBrush(BS_SOLID, RGB(64, 64, 64)),
            MakeBrush(BS_SOLID, RGB(0, 0, 0)),
            MakeBrush(BS_NULL, 0),
            MakePen(PS_SOLID, RGB(255, 255, 255)),
            MakePen(PS_SOLID, RGB(0, 0, 0)),
            MakePen(PS_NULL, 0),
            nullptr,  // 9: none
            MakeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"),
            MakeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"),
            MakeFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"),
            MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"),
            MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"),
            nullptr,  // 15: the palette, not kept
            MakeFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"),
            MakeFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"),
        };
        for (int i = 0; i < kStockCount; i++) {
            if (!objects[i]) continue;
            // The flag is set before Add, so no handle ever leads to a stock object that is not
            // yet marked as one.
            objects[i]->stock = true;
            s->handles[i] = Add<HGDIOBJ>(objects[i]);
        }
        return s;
    }();
    return *stock;
}

// Made when a memory DC first needs it, so that stock brushes and pens draw nothing in.
HBITMAP TheDefaultBitmap() {
    static HBITMAP handle = [] {
        auto bitmap = std::make_shared<Bitmap>();
        // The bitmap counts as monochrome through bitsPixel, yet its surface is RGB24, one of the
        // two formats that Pixels accepts.
        bitmap->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        bitmap->width = bitmap->height = 1;
        bitmap->bitsPixel = 1;
        // Being stock exempts it from the selected flag in SelectObject, so any number of memory
        // contexts can hold this one bitmap at once.
        bitmap->stock = true;
        return Add<HBITMAP>(bitmap);
    }();
    return handle;
}

}  // namespace

// The range check comes before TheStock, so a bad index neither reads past the array nor causes
// the table to be built.
HGDIOBJ StockHandle(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    return TheStock().handles[index];
}

// Goes through the handle table rather than keeping a second list of objects; an index without a
// stock object is looked up as handle 0.
std::shared_ptr<Object> StockObject(int index) { return FindHandle(reinterpret_cast<std::uintptr_t>(StockHandle(index))); }

HBITMAP DefaultBitmapHandle() { return TheDefaultBitmap(); }

}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

HGDIOBJ GetStockObject(int index) { return StockHandle(index); }

// Drops the handle's entry, not necessarily the object: a context that has it selected holds its
// own shared pointer, and the memory goes when the last one is released.
BOOL DeleteObject(HGDIOBJ handle) {
    std::shared_ptr<Object> object = FindHandle(reinterpret_cast<std::uintptr_t>(handle));
    if (!object) return FALSE;
    switch (object->kind) {
        case Kind::Pen:
        case Kind::Brush:
        case Kind::Font:
        case Kind::Bitmap:
        case Kind::Region: break;
        default: return FALSE;  // contexts go with DeleteDC, icons with DestroyIcon
    }
    return RemoveHandle(reinterpret_cast<std::uintptr_t>(handle));
}

DWORD GetObjectType(HGDIOBJ handle) {
    std::shared_ptr<Object> object = FindHandle(reinterpret_cast<std::uintptr_t>(handle));
    // The values of Kind double as the OBJ_* codes, so the cast is the answer. Kinds numbered
    // above OBJ_MEMDC, which is 10, have no such code and give 0.
    if (!object || static_cast<DWORD>(object->kind) > OBJ_MEMDC) return 0;
    return static_cast<DWORD>(object->kind);
}

namespace {

template <typename Record>
int CopyOut(const Record& record, int size, void* buffer) {
    // The null test comes first, so a caller can ask for the needed size whatever it passes as
    // size.
    if (!buffer) return sizeof(Record);
    // A short buffer gets the leading part of the record: with a 12-byte record and size 8, 8
    // bytes are copied and 8 is returned. A larger size is cut to the record, so nothing beyond it
    // is read.
    const int n = size < static_cast<int>(sizeof(Record)) ? size : static_cast<int>(sizeof(Record));
    if (n <= 0) return 0;
    std::memcpy(buffer, &record, n);
    return n;
}

}  // namespace

// Builds the public record on the stack from the internal object and lets CopyOut apply the size
// rules. Regions and contexts have no record here and give 0.
int GetObject(HGDIOBJ handle, int size, void* buffer) {
    std::shared_ptr<Object> object = FindHandle(reinterpret_cast<std::uintptr_t>(handle));
    if (!object) return 0;
    switch (object->kind) {
        case Kind::Pen: {
            const auto& pen = static_cast<const Pen&>(*object);
            // LOGPEN keeps the width in a POINT, of which x alone carries meaning.
            LOGPEN record{pen.style, POINT{pen.width, 0}, pen.color};
            return CopyOut(record, size, buffer);
        }
        case Kind::Brush: {
            const auto& brush = static_cast<const Brush&>(*object);
            LOGBRUSH record{brush.style, brush.color, 0};
            return CopyOut(record, size, buffer);
        }
        case Kind::Font: return CopyOut(static_cast<const Font&>(*object).logFont, size, buffer);
        case Kind::Bitmap: {
            const auto& bitmap = static_cast<const Bitmap&>(*object);
            // Monochrome rows are rounded up to whole 16-bit words: a width of 17 gives (17 + 15)
            // / 16 = 2 words, so 4 bytes, while 16 gives 2 bytes. Other depths are reported with
            // four bytes per pixel, so a width of 10 gives 40.
            const LONG rowBytes =
                bitmap.bitsPixel == 1 ? ((bitmap.width + 15) / 16) * 2 : bitmap.width * 4;
            // The bits pointer is reported as null, so callers cannot reach the pixels through
            // this record.
            BITMAP record{0,
                          bitmap.width,
                          bitmap.height,
                          rowBytes,
                          1,
                          static_cast<WORD>(bitmap.bitsPixel),
                          nullptr};
            return CopyOut(record, size, buffer);
        }
        default: return 0;
    }
}

// Both lookups must succeed before anything changes, so a failed call leaves the context as it
// was. For pens, brushes and fonts the old handle is read first, then object and handle are
// replaced as a pair.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    std::shared_ptr<DC> dc = FindDC(hdc);
    std::shared_ptr<Object> object = FindHandle(reinterpret_cast<std::uintptr_t>(handle));
    if (!dc || !object) return nullptr;
    DCState& s = dc->state;
    switch (object->kind) {
        case Kind::Pen: {
            HGDIOBJ old = reinterpret_cast<HGDIOBJ>(s.penHandle);
            s.pen = std::static_pointer_cast<Pen>(object);
            s.penHandle = reinterpret_cast<HPEN>(handle);
            return old;
        }
        case Kind::Brush: {
            HGDIOBJ old = reinterpret_cast<HGDIOBJ>(s.brushHandle);
            s.brush = std::static_pointer_cast<Brush>(object);
            s.brushHandle = reinterpret_cast<HBRUSH>(handle);
            return old;
        }
        case Kind::Font: {
            HGDIOBJ old = reinterpret_cast<HGDIOBJ>(s.fontHandle);
            s.font = std::static_pointer_cast<Font>(object);
            s.fontHandle = reinterpret_cast<HFONT>(handle);
            return old;
        }
        case Kind::Bitmap: {
            auto bitmap = std::static_pointer_cast<Bitmap>(object);
            if (!dc->memory) return nullptr;
            // Selecting the current bitmap again must be caught before the selected test, which
            // would otherwise refuse it because this very context holds it.
            if (bitmap == s.bitmap) return handle;
            // One memory context at a time may hold a bitmap.
            if (bitmap->selected) return nullptr;
            HGDIOBJ old = reinterpret_cast<HGDIOBJ>(s.bitmapHandle);
            // The outgoing bitmap is released for use by another context. Stock bitmaps are
            // skipped on both sides because their flag is not used.
            if (s.bitmap && !s.bitmap->stock) s.bitmap->selected = false;
            if (!bitmap->stock) bitmap->selected = true;
            s.bitmap = bitmap;
            s.bitmapHandle = reinterpret_cast<HBITMAP>(handle);
            // The context owns a reference of its own to the surface. The old one is dropped and a
            // new one taken, so drawing can go on even after the bitmap's handle is deleted.
            cairo_surface_destroy(dc->surface);
            dc->surface = cairo_surface_reference(bitmap->surface);
            return old;
        }
        case Kind::Region: {
            // The context takes a copy, so the caller may change or delete its region afterwards
            // without touching the clip.
            lintaro_region_t* copy = CopyRegion(reinterpret_cast<HRGN>(handle));
            if (s.clip) lintaro_region_destroy(s.clip);
            s.clip = copy;
            // The complexity is that of the resulting clip on the surface, not of the region
            // passed in. SurfaceClip hands over a region that has to be destroyed here.
            lintaro_region_t* clip = dc->SurfaceClip();
            const int complexity = RegionComplexity(clip);
            lintaro_region_destroy(clip);
            return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(complexity));
        }
        default: return nullptr;
    }
}

// Reads the handles stored by SelectObject and changes nothing; types other than these four give
// null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    std::shared_ptr<DC> dc = FindDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN: return reinterpret_cast<HGDIOBJ>(dc->state.penHandle);
        case OBJ_BRUSH: return reinterpret_cast<HGDIOBJ>(dc->state.brushHandle);
        case OBJ_FONT: return reinterpret_cast<HGDIOBJ>(dc->state.fontHandle);
        case OBJ_BITMAP: return reinterpret_cast<HGDIOBJ>(dc->state.bitmapHandle);
        default: return nullptr;
    }
}

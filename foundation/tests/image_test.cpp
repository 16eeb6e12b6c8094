/*
 * Checks gfx::Image from loading to saving: decoding, drawing, resizing, cropping, encoding and
 * the device context, then the startup of GDI+ that these rest on. Most tests load a small fixture
 * picture, run one operation and compare single pixels as ARGB values. Load does not throw on
 * bytes it can't decode but leaves an image without a bitmap, whose width and format are 0; later
 * operations on it throw. Damaged and oversized pictures are tried as well, the oversized ones in
 * child processes so that their memory use can be measured.
 */
#include "foundation/GdiPlusManager.h"
#include "foundation/Image.h"
#include "platform/win32/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using gfx::Image;

// Colours are 0xAARRGGBB with straight alpha: kClear has alpha 0, the others alpha 0xFF.
const std::uint32_t kClear = 0x00000000;
const std::uint32_t kRed = 0xFFFF0000;
const std::uint32_t kGreen = 0xFF00FF00;
const std::uint32_t kBlue = 0xFF0000FF;
const std::uint32_t kWhite = 0xFFFFFFFF;
const std::uint32_t kYellow = 0xFFFFFF00;

// Uses EXPECT because ASSERT returns without a value and can't stand in a function that returns
// one. A missing fixture is therefore recorded as a failure and the test goes on with empty bytes.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(LINTARO_IMAGE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The 1 x 1 image is just something to load into; Load replaces its size and format. A fixture
// that fails to decode shows up as width 0, not as an exception.
Image Loaded(const std::string& name) {
    Image image(1, 1, gfx::PixelFormat32bppARGB);
    image.Load(Fixture(name));
    return image;
}

// Returns the exception's text, or an empty text when the action went through, so success and
// failure can be checked by the same comparison.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class ImageTest : public ::testing::Test {
protected:
    // Being static, it runs once before the first test of the suite, so GDI+ is up before an Image
    // is made.
    static void SetUpTestSuite() { gfx::GdiPlusManager::Startup(); }
};

// Formats with alpha start out transparent. Those without have no alpha to store, so GetPixel
// reports their zero pixels as opaque black, 0xFF000000. The pixel read is the last one of the 7 x
// 3 image.
TEST_F(ImageTest, NewImageHasSizeFormatAndBlankPixels) {
    struct Case {
        int format;
        std::uint32_t blank;
    } cases[] = {
        {gfx::PixelFormat32bppARGB, kClear},     {gfx::PixelFormat32bppPARGB, kClear},
        {gfx::PixelFormat64bppARGB, kClear},     {gfx::PixelFormat16bppARGB1555, kClear},
        {gfx::PixelFormat24bppRGB, 0xFF000000},  {gfx::PixelFormat32bppRGB, 0xFF000000},
        {gfx::PixelFormat16bppRGB565, 0xFF000000},
    };
    for (const Case& c : cases) {
        Image image(7, 3, c.format);
        EXPECT_EQ(image.GetWidth(), 7);
        EXPECT_EQ(image.GetHeight(), 3);
        EXPECT_EQ(image.GetPixelFormat(), c.format);
        EXPECT_EQ(image.GetPixel(6, 2), c.blank) << std::hex << c.format;
    }
}

// The constructor throws rather than leave an image without a bitmap, unlike Load. An indexed
// format is refused although it is a real one, and so is a width of 100000 with a height of just
// 2.
TEST_F(ImageTest, NewImageRefusesBadSizeOrFormat) {
    struct Case {
        int width, height, format;
    } cases[] = {
        {0, 5, gfx::PixelFormat32bppARGB},     {5, -1, gfx::PixelFormat32bppARGB},
        {5, 5, gfx::PixelFormat8bppIndexed},   {5, 5, 0},
        {5, 5, 0x12345},                       {100000, 2, gfx::PixelFormat32bppARGB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { Image(c.width, c.height, c.format); }), "Image: internal error")
            << c.width << "x" << c.height << " " << std::hex << c.format;
}

// Pictures with a palette come out as 32-bit ARGB, even the BMP with opaque colours, so the
// drawing code needs no palette. Transparent palette entries turn into alpha: in palette.png pixel
// (1, 0) is green at alpha 0x80, its green still the full 0xFF and not scaled down by the alpha.
TEST_F(ImageTest, LoadDecodesFormatsAndConvertsPalettes) {
    struct Probe {
        int x, y;
        std::uint32_t argb;
    };
    struct Case {
        const char* file;
        int width, height, format;
        std::vector<Probe> probes;
    } cases[] = {
        {"rgba.png", 6, 4, gfx::PixelFormat32bppARGB,
         {{0, 0, 0xFF0A14C8}, {1, 2, kClear}, {3, 2, 0xFF828C6E}, {0, 3, 0xFF0AC8C8}}},
        {"rgb.png", 5, 3, gfx::PixelFormat24bppRGB, {{0, 0, 0xFF0000FF}, {4, 2, 0xFFC8A037}}},
        {"palette.png", 4, 2, gfx::PixelFormat32bppARGB,
         {{0, 0, kClear}, {1, 0, 0x8000FF00}, {2, 0, kBlue}, {0, 1, kYellow}}},
        {"palette.gif", 4, 2, gfx::PixelFormat32bppARGB,
         {{0, 0, kClear}, {1, 0, kGreen}, {3, 1, kClear}, {0, 1, kYellow}}},
        {"palette.bmp", 4, 2, gfx::PixelFormat32bppARGB, {{0, 0, kRed}, {3, 0, kYellow}, {3, 1, kRed}}},
    };
    for (const Case& c : cases) {
        Image image = Loaded(c.file);
        EXPECT_EQ(image.GetWidth(), c.width) << c.file;
        EXPECT_EQ(image.GetHeight(), c.height) << c.file;
        EXPECT_EQ(image.GetPixelFormat(), c.format) << c.file;
        for (const Probe& p : c.probes)
            EXPECT_EQ(image.GetPixel(p.x, p.y), p.argb)
                << c.file << " at " << p.x << "," << p.y << std::hex << " got " << image.GetPixel(p.x, p.y);
    }
}

TEST_F(ImageTest, JpegKeepsTwentyFourBitFormat) {
    Image image = Loaded("photo.jpg");
    ASSERT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 8);
    EXPECT_EQ(image.GetPixelFormat(), gfx::PixelFormat24bppRGB);
    // Flat blocks of (200, 40, 40) and (40, 40, 200) survive the lossy code closely.
    const std::uint32_t left = image.GetPixel(3, 3), right = image.GetPixel(12, 4);
    // The shift binds tighter than &, so this takes the red byte. A tolerance of 6 accepts 194 to
    // 206 for the stored 200.
    EXPECT_NEAR(int(left >> 16 & 0xFF), 200, 6);
    EXPECT_NEAR(int(left & 0xFF), 40, 6);
    EXPECT_NEAR(int(right >> 16 & 0xFF), 40, 6);
    EXPECT_NEAR(int(right & 0xFF), 200, 6);
}

// A failed Load also discards the bitmap the image had before, here 3 x 3. From then on the image
// can be neither the source nor the target of an operation, and reading a pixel or copying it
// throws the same error.
TEST_F(ImageTest, UndecodableBytesLeaveNoBitmapAndLaterCallsFail) {
    const std::string png = Fixture("rgba.png");
    const std::string inputs[] = {"", "not an image", png.substr(0, png.size() / 2),
                                  "GIF89a\x04\x00\x02\x00", "BM\x01\x02"};
    for (const std::string& bytes : inputs) {
        Image image(3, 3, gfx::PixelFormat32bppARGB);
        image.Load(bytes);  // does not throw
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetPixelFormat(), 0);
        Image good(2, 2, gfx::PixelFormat32bppARGB);
        std::string out;
        // The calls are held as functions so that each runs inside ErrorOf. They refer to this
        // round's image, good and out, and must not outlive them.
        const std::function<void()> later[] = {
            [&] { image.Resize(2, 2, 0); },
            [&] { image.Crop(0, 0, 1, 1); },
            [&] { image.Save(out, "image/png"); },
            [&] { Image copy(image); },
            [&] { good.Draw(image, 0, 0, 1, 1, false); },
            [&] { image.DrawPart(good, 0, 0, 0, 0, 1, 1); },
            [&] { image.GetPixel(0, 0); },
        };
        for (const auto& action : later)
            EXPECT_EQ(ErrorOf(action), "Image: internal error");
    }
}

// A header can claim far more pixels than its bytes hold. Such a picture is
// refused before its pixels are reserved: each load runs in a child process
// whose peak memory is measured.
TEST_F(ImageTest, PicturesClaimingTooManyPixelsAreRefusedBeforeDecoding) {
    // Writes the low byte first, as GIF and BMP headers store numbers: 9000 is 0x2328 and becomes
    // 28 23.
    auto le16 = [](std::string& b, std::size_t at, unsigned v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    // The low half goes first as well: 30000 becomes 30 75 00 00.
    auto le32 = [&](std::string& b, std::size_t at, unsigned v) {
        le16(b, at, v & 0xFFFF);
        le16(b, at + 2, v >> 16);
    };
    // A GIF gives its size twice: for the whole screen at bytes 6 and 8, and for the picture in
    // the descriptor that starts with a comma, 5 and 7 bytes on. Both are changed so that they
    // agree. The search takes the first comma byte, so the fixture's header and palette must not
    // contain the value 0x2C.
    auto gif = [&](unsigned w, unsigned h) {
        std::string b = Fixture("palette.gif");
        le16(b, 6, w);
        le16(b, 8, h);
        const std::size_t descriptor = b.find(',');
        le16(b, descriptor + 5, w);
        le16(b, descriptor + 7, h);
        return b;
    };
    // Width and height are 32-bit fields at bytes 18 and 22, after the 14-byte file header and the
    // size field of the information header.
    auto bmp = [&](unsigned w, unsigned h) {
        std::string b = Fixture("palette.bmp");
        le32(b, 18, w);
        le32(b, 22, h);
        return b;
    };
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"gif 62468 x 64760", gif(62468, 64760)},
        {"gif 9000 x 9000", gif(9000, 9000)},
        {"bmp 9000 x 9000", bmp(9000, 9000)},
        {"bmp 30000 x 30000", bmp(30000, 30000)},
    };
    for (const auto& c : cases) {
        // Peak memory is counted for a whole process and does not go down again, so each picture
        // needs a process of its own.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Image image(1, 1, gfx::PixelFormat32bppARGB);
            image.Load(c.bytes);
            // _exit ends the child at once, without the exit handlers and buffered output it
            // inherited from the test program. Code 0 means the picture was refused.
            _exit(image.GetWidth() == 0 ? 0 : 1);
        }
        int status = 0;
        struct rusage usage {};
        // wait4 returns the resource use of this one child. A crash in Load ends it by a signal,
        // which the WIFEXITED check catches.
        ASSERT_EQ(wait4(child, &status, 0, &usage), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.label << " status " << status;
        // Linux gives ru_maxrss in kilobytes, so the limit is 200 MB. The 9000 x 9000 pictures
        // would need about 316,000 KB at 4 bytes a pixel, so decoding them in full would go over
        // it.
        EXPECT_LT(usage.ru_maxrss, 200 * 1024) << c.label << ": peak kilobytes";
    }
    // A picture within the limit still loads.
    Image image(1, 1, gfx::PixelFormat32bppARGB);
    // The same patching with the fixture's real size must load, which shows that the refusals come
    // from the size and not from the patching.
    image.Load(gif(4, 2));
    EXPECT_EQ(image.GetWidth(), 4);
}

// Every cut and every flipped byte of each fixture: Load never crashes, and the
// image either has no bitmap or a whole one that can be saved. A PNG cut before
// its closing 12-byte IEND chunk has lost pixels and never decodes.
TEST_F(ImageTest, DamagedFilesNeverCrashLoad) {
    for (const char* name : {"rgba.png", "palette.png", "palette.gif", "palette.bmp", "photo.jpg"}) {
        const std::string bytes = Fixture(name);
        const bool png = std::string(name).find(".png") != std::string::npos;
        std::vector<std::string> damaged;
        // The cuts are added first, so for an index below bytes.size() the index is also the
        // length of the cut. The check on PNG files below depends on this order.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut)
            damaged.push_back(bytes.substr(0, cut));
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            std::string flipped = bytes;
            // XOR with a value other than 0 changes the byte whatever it was.
            flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
            damaged.push_back(flipped);
        }
        for (std::size_t i = 0; i < damaged.size(); ++i) {
            Image image(1, 1, gfx::PixelFormat32bppARGB);
            image.Load(damaged[i]);
            // This picks the cuts that lose more than the last 12 bytes: in a file of 100 bytes,
            // lengths 0 to 87. The flipped copies have indexes from bytes.size() up and are not
            // held to it, since a changed byte may still decode.
            if (png && i + 12 < bytes.size()) {
                EXPECT_EQ(image.GetWidth(), 0) << name << " cut at " << i;
            }
            // Width and format must be both 0 or both set; one without the other would be a
            // half-built image.
            EXPECT_EQ(image.GetWidth() == 0, image.GetPixelFormat() == 0) << name << " #" << i;
            if (image.GetWidth() > 0) {
                std::string out;
                EXPECT_EQ(ErrorOf([&] { image.Save(out, "image/png"); }), "") << name << " #" << i;
            }
        }
    }
}

TEST_F(ImageTest, CopyDrawsTheSourceAndStaysIndependent) {
    Image original = Loaded("rgba.png");
    Image copy(original);
    Image assigned(1, 1, gfx::PixelFormat24bppRGB);
    assigned = original;
    for (const Image* image : {&copy, &assigned}) {
        ASSERT_EQ(image->GetWidth(), 6);
        EXPECT_EQ(image->GetHeight(), 4);
        EXPECT_EQ(image->GetPixelFormat(), gfx::PixelFormat32bppARGB);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(image->GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
    }
    // Stretched to 6 x 4, each quad pixel covers 3 x 2, so (1, 1) turns red in the copy. The
    // original must stay clear there, or the two would share one bitmap.
    copy.Draw(Loaded("quad.png"), 0, 0, 6, 4, false);
    EXPECT_EQ(copy.GetPixel(1, 1), kRed);
    EXPECT_EQ(original.GetPixel(1, 1), kClear);
    Image& self = assigned;
    // An assignment that dropped its own bitmap before copying would have nothing left to copy
    // here.
    assigned = self;
    EXPECT_EQ(assigned.GetPixel(0, 0), original.GetPixel(0, 0));
}

// quad.png is 2 x 2: red and green above blue and white. A target rectangle may hang over the edge
// and is clipped, not shifted: at (-1, -1) with size 4 x 4 each source pixel covers 2 x 2, so red
// fills just (0, 0) and green starts at (1, 0). A rectangle of width 0 draws nothing and is no
// error.
TEST_F(ImageTest, DrawScalesWholeSourceIntoRectangle) {
    const Image quad = Loaded("quad.png");
    struct Probe {
        int x, y;
        std::uint32_t argb;
    };
    struct Case {
        int x, y, width, height;
        std::vector<Probe> probes;
    } cases[] = {
        {0, 0, 4, 4, {{0, 0, kRed}, {1, 1, kRed}, {2, 1, kGreen}, {1, 2, kBlue}, {3, 3, kWhite}}},
        {1, 1, 2, 2, {{0, 0, kClear}, {1, 1, kRed}, {2, 1, kGreen}, {2, 2, kWhite}, {3, 3, kClear}}},
        {2, 0, 2, 4, {{1, 0, kClear}, {2, 1, kRed}, {3, 2, kWhite}}},
        {-1, -1, 4, 4, {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {3, 3, kClear}}},
        {0, 0, 0, 4, {{0, 0, kClear}}},
    };
    for (const Case& c : cases) {
        Image target(4, 4, gfx::PixelFormat32bppARGB);
        target.Draw(quad, c.x, c.y, c.width, c.height, false);
        for (const Probe& p : c.probes)
            EXPECT_EQ(target.GetPixel(p.x, p.y), p.argb)
                << "rect " << c.x << "," << c.y << " " << c.width << "x" << c.height << " at "
                << p.x << "," << p.y;
    }
}

TEST_F(ImageTest, DrawBlendsStraightAlphaOverTarget) {
    // Column 2 of rgba.png is (90, 80, 140) at alpha 128 in row 1.
    Image blue(1, 1, gfx::PixelFormat24bppRGB);
    // Drawn unscaled one row up, the quad's lower left pixel, the blue one, falls on the single
    // pixel of the target.
    blue.Draw(Loaded("quad.png"), 0, -1, 2, 2, false);  // fills it with blue
    ASSERT_EQ(blue.GetPixel(0, 0), kBlue);
    // The arguments are the target position, the source position and the size, so this takes the
    // one pixel at (2, 1).
    blue.DrawPart(Loaded("rgba.png"), 0, 0, 2, 1, 1, 1);
    const std::uint32_t p = blue.GetPixel(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int(p >> 16 & 0xFF), 45, 1);   // 90 * 128/255
    EXPECT_NEAR(int(p >> 8 & 0xFF), 40, 1);    // 80 * 128/255
    EXPECT_NEAR(int(p & 0xFF), 197, 1);        // 140 * 128/255 + 255 * 127/255
}

// Parts of the rectangle outside the source leave the target as it was. With source x -1 drawn at
// target x 2, column 2 stays clear and columns 3 and 4 show source columns 0 and 1.
TEST_F(ImageTest, DrawPartCopiesRectangleUnscaled) {
    const Image rgba = Loaded("rgba.png");
    struct Case {
        int x, y, sx, sy, sw, sh;
    } cases[] = {{0, 0, 0, 0, 6, 4}, {1, 2, 3, 1, 2, 2}, {0, 0, 4, 2, 5, 5}, {2, 0, -1, 0, 3, 1}};
    for (const Case& c : cases) {
        Image target(6, 4, gfx::PixelFormat32bppARGB);
        target.DrawPart(rgba, c.x, c.y, c.sx, c.sy, c.sw, c.sh);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // Maps a target pixel back to the source: in the second case target (1, 2) comes
                // from source (1 - 1 + 3, 2 - 2 + 1) = (3, 1).
                const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                const bool inside = x >= c.x && y >= c.y && x < c.x + c.sw && y < c.y + c.sh &&
                                    sx >= 0 && sy >= 0 && sx < 6 && sy < 4;
                EXPECT_EQ(target.GetPixel(x, y), inside ? rgba.GetPixel(sx, sy) : kClear)
                    << "case " << c.x << "," << c.y << " from " << c.sx << "," << c.sy << " at "
                    << x << "," << y;
            }
    }
    Image target(6, 4, gfx::PixelFormat32bppARGB);
    // DrawAt takes the source first and the target second.
    Image::DrawAt(rgba, target);
    EXPECT_EQ(target.GetPixel(5, 3), rgba.GetPixel(5, 3));
}

// Flag 2 fits the picture into the box and keeps its proportions: 200 x 100 in a 100 x 100 box is
// scaled by 0.5 to 100 x 50. Without it the size is taken as given. Flag 1 leaves the size alone
// and can be combined with 2. A side that would be truncated to 0 is raised to 1, as a bitmap
// needs at least one row and column.
TEST_F(ImageTest, ResizeSizes) {
    struct Case {
        int width, height, toWidth, toHeight, flags, expectWidth, expectHeight;
    } cases[] = {
        {200, 100, 100, 100, 2, 100, 50},
        {200, 100, 300, 100, 2, 200, 100},
        {200, 100, 200, 100, 2, 200, 100},
        {200, 100, 100, 100, 3, 100, 50},
        {200, 100, 33, 77, 0, 33, 77},
        {200, 100, 33, 77, 1, 33, 77},
        {100, 300, 50, 50, 2, 16, 50},     // 50 * (1/3) truncated
        {1000, 1, 100, 100, 2, 100, 1},    // would be 0 rows
        {1, 1000, 100, 100, 2, 1, 100},    // would be 0 columns
    };
    for (const Case& c : cases) {
        Image image(c.width, c.height, gfx::PixelFormat24bppRGB);
        image.Resize(c.toWidth, c.toHeight, c.flags);
        EXPECT_EQ(image.GetWidth(), c.expectWidth) << c.width << "x" << c.height << " -> " << c.toWidth
                                                    << "x" << c.toHeight << " flags " << c.flags;
        EXPECT_EQ(image.GetHeight(), c.expectHeight) << c.width << "x" << c.height << " -> "
                                                      << c.toWidth << "x" << c.toHeight;
        EXPECT_EQ(image.GetPixelFormat(), gfx::PixelFormat24bppRGB);
    }
}

TEST_F(ImageTest, ResizeRefusesEmptyTargetAndKeepsImage) {
    const int sizes[][2] = {{0, 10}, {10, 0}, {-5, 10}, {10, -1}};
    for (const auto& s : sizes) {
        Image image = Loaded("quad.png");
        // The size is checked before the old bitmap is given up, so after the error the image is
        // still the 2 x 2 it was.
        EXPECT_EQ(ErrorOf([&] { image.Resize(s[0], s[1], 2); }), "Image: invalid resize");
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetPixel(1, 1), kWhite);
    }
}

TEST_F(ImageTest, ResizeInterpolation) {
    // Nearest neighbour repeats pixels; smooth mixes neighbours and keeps opaque edges opaque.
    Image nearest = Loaded("quad.png");
    nearest.Resize(4, 4, 0);
    const std::uint32_t expected[4][4] = {{kRed, kRed, kGreen, kGreen},
                                          {kRed, kRed, kGreen, kGreen},
                                          {kBlue, kBlue, kWhite, kWhite},
                                          {kBlue, kBlue, kWhite, kWhite}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(nearest.GetPixel(x, y), expected[y][x]) << x << "," << y;

    Image smooth = Loaded("quad.png");
    // Shrunk to one pixel, each colour channel mixes two corners at 0 with two at 255. A result
    // between 20 and 235 shows that real mixing took place and no single corner was picked.
    smooth.Resize(1, 1, 1);
    const std::uint32_t mixed = smooth.GetPixel(0, 0);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    for (int shift : {16, 8, 0}) {
        EXPECT_GT(int(mixed >> shift & 0xFF), 20) << shift;
        EXPECT_LT(int(mixed >> shift & 0xFF), 235) << shift;
    }
    Image grown = Loaded("quad.png");
    grown.Resize(9, 9, 1);
    // Looks along the top row and the right column. A filter that took in transparent pixels from
    // beyond the picture would lower the alpha there.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(grown.GetPixel(i, 0) >> 24, 0xFFu) << i;
        EXPECT_EQ(grown.GetPixel(8, i) >> 24, 0xFFu) << i;
    }
}

// Crop keeps the part of the rectangle that lies on the picture. From (-2, -1) with size 4 x 3
// that is columns 0 and 1 and rows 0 and 1, so 2 x 2. A rectangle that just touches an edge, such
// as x 6 or x -5 with width 5, has no part on it and is refused. In the last row x + width is
// 4294966000, more than an int holds, and it too must be refused.
TEST_F(ImageTest, CropToIntersection) {
    const Image rgba = Loaded("rgba.png");  // 6 x 4
    struct Case {
        int x, y, width, height;
        int left, top, expectWidth, expectHeight;  // expectWidth 0: refused
    } cases[] = {
        {0, 0, 3, 2, 0, 0, 3, 2},
        {0, 0, 6, 4, 0, 0, 6, 4},
        {0, 0, 100, 100, 0, 0, 6, 4},
        {2, 1, 100, 2, 2, 1, 4, 2},
        {-2, -1, 4, 3, 0, 0, 2, 2},
        {5, 3, 1, 1, 5, 3, 1, 1},
        {6, 0, 2, 2, 0, 0, 0, 0},
        {0, 4, 2, 2, 0, 0, 0, 0},
        {-5, 0, 5, 2, 0, 0, 0, 0},
        {1, 1, 0, 2, 0, 0, 0, 0},
        {1, 1, 2, -3, 0, 0, 0, 0},
        {2147483000, 0, 2147483000, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Image image(rgba);
        const std::string error = ErrorOf([&] { image.Crop(c.x, c.y, c.width, c.height); });
        const std::string where = "crop " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                                  std::to_string(c.width) + "x" + std::to_string(c.height);
        if (c.expectWidth == 0) {
            EXPECT_EQ(error, "Image: internal error") << where;
            // A refused crop leaves the picture at its full width.
            EXPECT_EQ(image.GetWidth(), 6) << where;
            continue;
        }
        ASSERT_EQ(error, "") << where;
        EXPECT_EQ(image.GetWidth(), c.expectWidth) << where;
        EXPECT_EQ(image.GetHeight(), c.expectHeight) << where;
        // Pixel (0, 0) of the result is (left, top) of the source, which for negative x and y is
        // not the position asked for.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                EXPECT_EQ(image.GetPixel(x, y), rgba.GetPixel(c.left + x, c.top + y)) << where;
    }
}

// Each result is checked by its first bytes and by loading it again. JPEG loses detail, so for it
// just the size is compared.
TEST_F(ImageTest, SaveEncodesByMimeType) {
    const Image opaque = Loaded("quad.png");
    struct Case {
        const char* mime;
        std::string magic;
        bool exact;
    } cases[] = {
        {"image/png", "\x89PNG\r\n\x1a\n", true},
        {"image/bmp", "BM", true},
        {"image/tiff", "", true},
        {"image/jpeg", "\xFF\xD8\xFF", false},
    };
    for (const Case& c : cases) {
        std::string bytes;
        opaque.Save(bytes, c.mime);
        EXPECT_EQ(bytes.compare(0, c.magic.size(), c.magic), 0) << c.mime;
        Image back(1, 1, gfx::PixelFormat32bppARGB);
        back.Load(bytes);
        ASSERT_EQ(back.GetWidth(), 2) << c.mime;
        ASSERT_EQ(back.GetHeight(), 2) << c.mime;
        if (!c.exact)
            continue;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(back.GetPixel(x, y), opaque.GetPixel(x, y)) << c.mime;
    }
}

TEST_F(ImageTest, EncoderMatchesMimeTypeExactly) {
    std::set<std::string> savers;
    for (const char* mime : {"image/png", "image/jpeg", "image/bmp", "image/tiff"})
        savers.insert(Image::FindEncoder(mime).saver);
    // Four different savers mean that no two types share an encoder by mistake.
    EXPECT_EQ(savers.size(), 4u);
    EXPECT_EQ(Image::FindEncoder("image/png"), Image::FindEncoder(std::string("image/png")));
    const Image image = Loaded("quad.png");
    // Case, a trailing space and the short name "png" all count as different. GIF can be loaded
    // but has no encoder here.
    for (const char* mime : {"image/PNG", "image/gif", "png", "", "image/png ", "image/x-bmp"}) {
        EXPECT_EQ(ErrorOf([&] { Image::FindEncoder(mime); }), "Image: no apropriate encoder found")
            << mime;
        std::string out = "kept";
        EXPECT_EQ(ErrorOf([&] { image.Save(out, mime); }), "Image: no apropriate encoder found");
        // The encoder is looked up before the output is touched, so a caller keeps what was in it.
        EXPECT_EQ(out, "kept");
    }
}

TEST_F(ImageTest, DeviceContextDrawsIntoTheBitmap) {
    Image image(4, 3, gfx::PixelFormat32bppARGB);
    HDC dc = image.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(image.GetDC(), dc);  // still open: the same context
    // The right and bottom edges do not belong to a RECT, so this covers just the pixels (1, 1)
    // and (2, 1).
    RECT rect{1, 1, 3, 2};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &rect, red);
    // The brush belongs to the test and has to be deleted here; the context belongs to the image
    // and is closed through ReleaseDC.
    DeleteObject(red);
    image.ReleaseDC(dc);
    // GetObjectType gives 0 for a handle that is no longer valid.
    EXPECT_EQ(GetObjectType(dc), 0u);  // closed
    // Drawn pixels are opaque; the rest stays transparent.
    EXPECT_EQ(image.GetPixel(1, 1), kRed);
    EXPECT_EQ(image.GetPixel(2, 1), kRed);
    EXPECT_EQ(image.GetPixel(3, 1), kClear);
    EXPECT_EQ(image.GetPixel(1, 2), kClear);
    image.ReleaseDC(dc);  // a second release does nothing

    // An image without a bitmap has no context; one destroyed while open closes it.
    Image broken(1, 1, gfx::PixelFormat32bppARGB);
    broken.Load(std::string("not an image"));
    EXPECT_EQ(broken.GetDC(), nullptr);
    HDC open = nullptr;
    {
        Image scratch(2, 2, gfx::PixelFormat24bppRGB);
        // The handle is kept past the block so that the check afterwards can see that the image's
        // destructor closed it.
        open = scratch.GetDC();
        EXPECT_EQ(GetDeviceCaps(open, LOGPIXELSY), 96);
    }
    EXPECT_EQ(GetObjectType(open), 0u);
}

// A throw copies the exception, and the cause has to come along as an object of its own, not just
// as text.
TEST(ImageExceptionTest, CopyKeepsTheCause) {
    const Image::Exception outer("internal error", std::runtime_error("inner"));
    try {
        throw outer;
    } catch (const Image::Exception& caught) {
        EXPECT_STREQ(caught.what(), "Image: internal error\ninner");
        ASSERT_NE(caught.GetCause(), nullptr);
        EXPECT_STREQ(caught.GetCause()->what(), "inner");
    }
    EXPECT_STREQ(gfx::GdiPlusManager::Exception("unable to initialize GDI+").what(),
                 "GdiPlusManager: unable to initialize GDI+");
}

TEST(GdiPlusManagerTest, StartupOnceAcrossThreadsUntilShutdown) {
    // An earlier test may have left GDI+ running, and the threads below must race for a real first
    // start.
    gfx::GdiPlusManager::Shutdown();
    std::vector<std::shared_ptr<const gfx::GdiPlusManager::Token>> holders(8);
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so no lock is needed; the vector must keep its size until
    // the threads are joined.
    for (auto& holder : holders)
        threads.emplace_back([&holder] { holder = gfx::GdiPlusManager::Startup(); });
    for (auto& t : threads)
        t.join();
    ASSERT_NE(holders[0], nullptr);
    // All eight calls have to return the same token, or GDI+ was started more than once.
    for (const auto& holder : holders)
        EXPECT_EQ(holder, holders[0]);
    EXPECT_EQ(gfx::GdiPlusManager::Startup(), holders[0]);

    gfx::GdiPlusManager::Shutdown();
    const auto restarted = gfx::GdiPlusManager::Startup();
    ASSERT_NE(restarted, nullptr);
    // The holders keep the old token alive past Shutdown, so its id can still be read; a different
    // id shows a new start.
    EXPECT_NE(restarted->id, holders[0]->id);
}

}  // namespace

/*
 * Saves and loads the 'g' fields of a scheme file as little-endian 32-bit numbers and
 * length-prefixed strings, with no tags, so a value is known only by its position. ReadSchemePart
 * must therefore repeat the steps of WriteSchemePart exactly, while the two bitmap functions share
 * one table and stay in step through it. The stream itself carries the failure state: after a
 * short read it is no longer good, later reads do nothing, and the settings not yet reached keep
 * their values.
 */
#include "document/MenuSettings.h"

#include <cstring>
#include <vector>

#include "document/ProjectSettings.h"
#include "document/SchemeFile.h"
#include "generator/base/Utils.h"
#include "platform/base/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

// The 'g' record's parts of the scheme file and the stream primitives of the format.

namespace {

constexpr DWORD kTrailerConstant = 1002;

// The bitmap section: its fields in file order, the strings marked.
struct BitmapField {
    int key;
    bool text;
};
// The order is the file format: moving, inserting or dropping an entry shifts the fields behind it
// in files already saved. The text mark must match the field's kind, because a string takes a
// variable number of bytes and a number takes four.
const BitmapField kBitmapFields[] = {
    {1936, false}, {1916, false}, {1924, false}, {1944, false}, {1940, false}, {1956, false},
    {1948, false}, {1928, false}, {1976, false}, {1980, false}, {1952, false}, {1960, true},
    {1984, false}, {1988, false}, {1996, false}, {1964, false}, {1992, false}, {1968, false},
    {1972, false}, {1932, false}, {2004, false}, {2000, true},  {1920, false}, {1908, false},
    {1912, false}, {2640, false}, {2660, false}, {2680, false}, {3000, false}, {2996, false},
    {2988, true},  {2992, true},  {2984, false}, {2976, false}, {2800, false}, {2792, false},
    {2788, false}, {2784, true},  {2780, false}, {2776, true},  {2772, false}, {3032, false},
    {3036, false}, {3040, false}, {3140, false}, {3144, false}, {3148, false}, {3320, false},
    {3096, true},  {3100, false}, {3324, false}, {2760, false}, {2764, false}, {2768, false},
    {3332, false}, {3336, false},
};
static_assert(sizeof kBitmapFields / sizeof kBitmapFields[0] == 56, "the bitmap part has 56 fields");


void ReadInt(std::istream& in, CMenuSettings& g, int key) {
    // Starting from the current value means a failed read stores the same number back. The casts
    // keep negative numbers: -1, the default of key 3100, is written as 0xFFFFFFFF and returns as
    // -1.
    DWORD value = static_cast<DWORD>(g.Int(key));
    ReadStreamUInt32(in, value);
    g.Int(key) = static_cast<int>(value);
}

void WriteInt(const CMenuSettings& g, int key, std::ostream& out) {
    WriteStreamUInt32(static_cast<DWORD>(g.Int(key)), out);
}

void ShowSchemeError(const CString& text) {
    ShowMessageBox(nullptr, text, GetProductCaption(), MB_ICONERROR);
}

}  // namespace

void WriteStreamUInt32(DWORD value, std::ostream& out) {
    // Shifting fixes the byte order whatever the machine uses: 1002 is 0x3EA and goes out as EA 03
    // 00 00.
    char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    out.write(bytes, 4);
}

void WriteStreamString(const CString& text, std::ostream& out) {
    WriteStreamUInt32(static_cast<DWORD>(text.GetLength()), out);
    // The terminating zero is written but not counted in the length, so "abc" takes eight bytes:
    // the number 3, three letters and the zero.
    out.write(text.GetString(), text.GetLength() + 1);
}

void ReadStreamUInt32(std::istream& in, DWORD& target) {
    if (!in.good())
        return;
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return;
    // The top byte is widened to DWORD before the shift because 128 or more, moved up 24 bits as
    // an int, would run into the sign bit.
    target = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
}

void ReadStreamString(std::istream& in, CString& target) {
    if (!in.good())
        return;
    DWORD length = 0xFFFFFFFF;
    ReadStreamUInt32(in, length);
    if (!in.good())
        return;
    // The length is checked before it sizes the buffer, so a damaged file cannot ask for an
    // enormous allocation.
    if (length > kSchemeMaxStringLength) {
        target.Empty();
        return;
    }
    // One byte more than the length takes in the stored zero; leaving it in the stream would
    // misplace the next field. The strnlen below stays within the buffer even if that zero is
    // absent.
    std::vector<char> bytes(length + 1);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return;
    // Scheme files of the Windows program hold code page 1252 where ours hold UTF-8.
    target = CString(platform::FromLegacyText(std::string_view(bytes.data(), strnlen(bytes.data(), bytes.size()))));
}

void CMenuSettings::WriteSchemePart(const CMenuSettings& g, const CProjectSettings&, std::ostream& out) {
    WriteInt(g, kSchemeFileVersion, out);
    for (int i = 0; i < kBlockCount; ++i) {
        WriteInt(g, FontFamilySwitchKey(i), out);
        const StrList& fonts = g.List(FontFamiliesKey(i));
        WriteStreamUInt32(static_cast<DWORD>(fonts.GetCount()), out);
        for (POSITION pos = fonts.GetHeadPosition(); pos;)
            WriteStreamString(fonts.GetNext(pos), out);
        // Bold counts 1 and italic 2, so both together give 3. A non-zero setting is reduced to
        // its bit and comes back as 1.
        DWORD flags = (g.Int(BoldKey(i)) != 0 ? 1 : 0) | (g.Int(ItalicKey(i)) != 0 ? 2 : 0);
        WriteStreamUInt32(flags, out);
        for (int k = 0; k < 3; ++k) {
            WriteStreamString(g.Text(ColourKey(i, k)), out);
            WriteInt(g, ColourSwitchKey(i, k), out);
        }
        WriteStreamString(g.Text(FontSizeKey(i)), out);
        WriteInt(g, FontSizeSwitchKey(i), out);
        // The background puts its switch before its text, unlike the colours and the font size
        // above; the reader follows the same order.
        WriteInt(g, BackgroundSwitchKey(i), out);
        WriteStreamString(g.Text(BackgroundKey(i)), out);
    }
    WriteInt(g, 1600, out);
    WriteStreamUInt32(kTrailerConstant, out);
    WriteInt(g, 1620, out);
    WriteStreamString(g.Text(kVisitedLinkColour), out);
    WriteInt(g, 1616, out);
    WriteStreamString(g.Text(kLevelOffset), out);
    WriteStreamString(g.Text(kBarBackgroundColour), out);
}

void CMenuSettings::WriteBitmapPart(const CMenuSettings& g, const CProjectSettings&, std::ostream& out) {
    for (const BitmapField& field : kBitmapFields) {
        if (field.text)
            WriteStreamString(g.Text(field.key), out);
        else
            WriteInt(g, field.key, out);
    }
}

// False is returned only for a font count out of range, and by then g already holds the earlier
// blocks' new values. A file that ends early still returns true.
bool CMenuSettings::ReadSchemePart(bool quiet, std::istream& in, CMenuSettings& g, CProjectSettings&) {
    ReadInt(in, g, kSchemeFileVersion);
    for (int i = 0; i < kBlockCount; ++i) {
        ReadInt(in, g, FontFamilySwitchKey(i));
        DWORD count = 0;
        ReadStreamUInt32(in, count);
        if (!in.good())
            return true;  // the file ended: the rest stays as it was
        // Compared as a signed number; a negative count is as wrong as 101.
        int signedCount = static_cast<int>(count);
        if (signedCount < 0 || signedCount > kSchemeMaxListCount) {
            if (!quiet && !IsQuietMode())
                ShowSchemeError("Error: Invalid file format");
            return false;
        }
        StrList& fonts = g.List(FontFamiliesKey(i));
        // The old fonts go only once a valid count is known. A count of 0 leaves the list empty,
        // and a file ending inside the list leaves just the fonts read completely.
        fonts.RemoveAll();
        for (int n = 0; n < signedCount && in.good(); ++n) {
            CString font;
            ReadStreamString(in, font);
            if (in.good())
                fonts.AddTail(font);
        }
        DWORD flags = 0;
        ReadStreamUInt32(in, flags);
        // Without this test the initial 0 would clear bold and italic when the file ends before
        // the flags.
        if (in.good()) {
            g.Int(BoldKey(i)) = (flags & 1) ? 1 : 0;
            g.Int(ItalicKey(i)) = (flags & 2) ? 1 : 0;
        }
        for (int k = 0; k < 3; ++k) {
            ReadStreamString(in, g.Text(ColourKey(i, k)));
            ReadInt(in, g, ColourSwitchKey(i, k));
        }
        ReadStreamString(in, g.Text(FontSizeKey(i)));
        ReadInt(in, g, FontSizeSwitchKey(i));
        ReadInt(in, g, BackgroundSwitchKey(i));
        ReadStreamString(in, g.Text(BackgroundKey(i)));
    }
    ReadInt(in, g, 1600);
    DWORD ignored = 0;
    // The trailer number is read only to move past its four bytes; its value is not compared with
    // kTrailerConstant.
    ReadStreamUInt32(in, ignored);
    ReadInt(in, g, 1620);
    ReadStreamString(in, g.Text(kVisitedLinkColour));
    ReadInt(in, g, 1616);
    ReadStreamString(in, g.Text(kLevelOffset));
    ReadStreamString(in, g.Text(kBarBackgroundColour));
    return true;
}

void CMenuSettings::ReadBitmapPart(std::istream& in, CMenuSettings& g, CProjectSettings&) {
    for (const BitmapField& field : kBitmapFields) {
        if (field.text)
            ReadStreamString(in, g.Text(field.key));
        else
            ReadInt(in, g, field.key);
    }
}


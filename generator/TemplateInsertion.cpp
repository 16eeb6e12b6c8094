/*
 * Puts the generated menu into a page template and writes the finished page. The template is read
 * from disk, stripped of code inserted earlier and searched for the insertion marker; its text,
 * the position and a CRC-32 are then kept in the menu settings, and the page is built from that
 * stored copy, not from the file. Because of this a failed import can fall back on the template
 * imported before. The tag searches decide where the block may stand, and the CRC serves to warn
 * about a changed template file.
 */
#include "generator/TemplateInsertion.h"

#include <algorithm>

#include "document/MenuProject.h"
#include "generator/GenerationContext.h"
#include "generator/OutputCreator.h"
#include "generator/base/Utils.h"
#include "platform/win32/MessageBox.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// Written with the highest power first. The table works from the lowest bit, so it needs the
// mirrored value, 0xEDB88320.
constexpr std::uint32_t kPolynomial = 0x04C11DB7;

struct CrcTable {
    std::uint32_t entries[256];
    CrcTable() {
        // The reflected form of the polynomial, as zlib's table is made.
        const std::uint32_t reflected = ReflectBits(kPolynomial, 32);
        // Each entry is the remainder of one byte after eight shift steps. For n = 128 seven
        // shifts bring the set bit down to 1 and the eighth yields the reflected polynomial
        // itself, while entry 0 stays 0.
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? reflected ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

const CrcTable& Table() {
    static const CrcTable table;  // built once, on first use
    return table;
}

}  // namespace

// Bit 0 goes to bit n - 1, bit 1 to bit n - 2 and so on: the value 3 with n = 4 gives 12. n is to
// be between 0 and 32.
std::uint32_t ReflectBits(std::uint32_t value, int n) {
    std::uint32_t result = 0;
    for (int bit = 0; bit < n && bit < 32; ++bit)
        if (value & (std::uint32_t{1} << bit)) result |= std::uint32_t{1} << (n - 1 - bit);
    return result;
}

// Works through the buffer a byte at a time: the low byte of the running value, mixed with the
// next input byte, picks the table entry that replaces it. The nine characters "123456789" give
// 0xCBF43926, a handy check after a change.
bool Crc32(const void* buffer, std::size_t length, std::uint32_t& value) {
    if (buffer == nullptr || length == 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const CrcTable& table = Table();
    // Starting from all ones lets leading zero bytes change the result; from 0 they would leave no
    // trace.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < length; ++i) crc = table.entries[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    value = crc ^ 0xFFFFFFFF;
    return true;
}

bool Crc32OfString(const CString& text, std::uint32_t& value) {
    return Crc32(text.GetString(), static_cast<std::size_t>(text.GetLength()), value);
}

bool Crc32OfFile(const CString& path, std::uint32_t& value) {
    CString text;
    return ReadFileToString(path, text) && Crc32OfString(text, value);
}

int FindTagStart(const CString& text, const CString& tagName, int start) {
    int matchStart = 0, matchEnd = 0;
    if (!FindNoCaseSkippingSpace(text, "<" + tagName, start, matchStart, matchEnd)) return -1;
    return matchStart;
}

// For "<head>" at index 0 the result is 6, one past the ">" at index 5, so Left(result) keeps the
// whole tag.
int FindTagEnd(const CString& text, const CString& tagName, int start) {
    int matchStart = 0, matchEnd = 0;
    if (!FindNoCaseSkippingSpace(text, "<" + tagName, start, matchStart, matchEnd)) return -1;
    int close = text.Find('>', matchEnd + 1);
    return close < 0 ? -1 : close + 1;
}

CString OutputCreator::GetMarkerId(const CMenuSettings& settings) {
    CString id;
    id.Format("LZP-%d", settings.Int(kObjectNumber));
    return id;
}

// Each turn deletes one block together with its two markers, until no complete block is found.
// With an id only that menu's blocks go and those of other menus on the page stay; an empty id
// takes the blocks of any menu. A start marker without its end marker stops the work and leaves
// the rest of the text as it is.
void OutputCreator::RemoveInsertedCode(const CString& markerId, CString& text) {
    static const char kEndOfStart[] = "-CODE-START-->";
    for (;;) {
        CString startMarker;
        int startIndex = -1;
        if (!markerId.IsEmpty()) {
            startMarker = "<!--VELMORA-" + markerId + kEndOfStart;
            startIndex = text.Find(startMarker);
            if (startIndex < 0) return;
        } else {
            startIndex = text.Find("<!--VELMORA-");
            if (startIndex < 0) return;
            int markerEnd = text.Find(kEndOfStart, startIndex);
            int commentEnd = text.Find("-->", startIndex);
            // A comment that closes before "-CODE-START-->" is no start marker.
            if (markerEnd < 0 || commentEnd < 0 || commentEnd < markerEnd) return;
            // The size of the array counts the terminating zero, hence the - 1. For
            // "<!--VELMORA-LZP-1-CODE-START-->" at index 0, markerEnd is 17 and the ending has 14
            // characters, so the marker is 31 long.
            startMarker = text.Mid(startIndex, markerEnd + static_cast<int>(sizeof kEndOfStart) - 1 - startIndex);
        }
        CString endMarker = startMarker;
        endMarker.Replace("START", "END");
        int endIndex = text.Find(endMarker, startIndex + startMarker.GetLength());
        if (endIndex < 0) return;
        text.Delete(startIndex, endIndex + endMarker.GetLength() - startIndex);
    }
}

// The three results are written only on success, so the caller's values survive a failed import.
bool OutputCreator::ImportTemplate(const CString& markerId, const CString& templatePath,
                                   const CString& insertionMarker, int& position,
                                   CString& templateText, std::uint32_t& crc) {
    CString text;
    if (!ReadFileToString(templatePath, text)) {
        GenerationLog::AddText("Error: Could not auto-import template. Reason: Could not open file " +
                               templatePath);
        return false;
    }
    // The removal has to come before the search: deleting a block afterwards would shift the text
    // and leave the position pointing elsewhere. A marker of 10 characters found at 200 gives
    // position 210, just behind it.
    RemoveInsertedCode(markerId, text);
    int index = text.Find(insertionMarker);
    if (index < 0) {
        GenerationLog::AddText(
            "Error: Could not auto-import template. Reason: Could not find text marking the "
            "insertion point: " +
            insertionMarker);
        return false;
    }
    std::uint32_t value = 0;
    Crc32OfString(text, value);
    position = index + insertionMarker.GetLength();
    templateText = text;
    crc = value;
    return true;
}

// Returns 1 when the page was written and 0 when the user declined, the template lacks the needed
// tags or the file could not be written. A new import is stored in the project's settings before
// any of these checks, so it stays there even when the result is 0.
int OutputCreator::InsertIntoTemplate(bool preview, const CString& pagePath, const CString& body,
                                      const CString& markerBase, CMenuProject& project) {
    CMenuSettings& g = project.menuSettings;
    const CString templatePath = g.Text(kTemplatePath);
    if (g.Int(kAutoImport) != 0 && !templatePath.IsEmpty()) {
        int position = 0;
        CString text;
        std::uint32_t crc = 0;
        // A failed import keeps the stored template; the generation goes on with it.
        if (ImportTemplate(GetMarkerId(g), templatePath, g.Text(kInsertionMarker), position, text, crc)) {
            g.Int(kInsertionPosition) = position;
            g.Text(kTemplateText) = text;
            // The setting is an int, so the CRC is kept as the same 32 bits and cast back for the
            // comparison: 0xFFFFFFFF is stored as -1.
            g.Int(kTemplateCrc) = static_cast<int>(crc);
        }
    } else {
        std::uint32_t crc = 0;
        if (Crc32OfFile(templatePath, crc) && crc != static_cast<std::uint32_t>(g.Int(kTemplateCrc)))
            GenerationLog::AddText(
                "Warning: The template file " + templatePath +
                " has been changed since the last time it was imported. Generating output using "
                "old version of the template file... (You will need to re-import the template in "
                "the Template window to use the new version.)");
    }

    // The question comes up only for an existing file in a normal interactive run with an output
    // folder. A refusal ends the work before anything is written.
    if (FileExists(pagePath) && !IsQuietMode() && g.Int(kNoOutputFolder) == 0 && !preview) {
        int answer = ShowMessageBox(nullptr,
                                    "File " + pagePath +
                                        " already exists.\nDo you want to replace this file?\n(You "
                                        "may change the name of the site map file in Options/Output.)",
                                    GetProductCaption(), MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) {
            GenerationLog::AddText("Error: could not create " + pagePath);
            return 0;
        }
    }

    CString startMarker, endMarker;
    if (!markerBase.IsEmpty()) {
        startMarker = "<!--" + markerBase + "START-->";
        endMarker = "<!--" + markerBase + "END-->";
    }
    const CString& text = g.Text(kTemplateText);
    const int length = text.GetLength();
    // The position and the text are separate settings and may not fit each other. Position 500 in
    // a text of 300 characters becomes 300, which appends the block.
    const int position = std::clamp(g.Int(kInsertionPosition), 0, length);
    const CString block = startMarker + body + endMarker;

    CString page;
    bool tagsFound = false;
    const int headEnd = FindTagEnd(text, "head", 0);
    if (headEnd < 0) {
        const int bodyStart = FindTagStart(text, "body", 0);
        if (bodyStart >= 0) {
            tagsFound = true;
            // An empty head goes before the body tag; the block never moves
            // in front of it, and no part of the template is written twice.
            const int at = std::max(position, bodyStart);
            // For "<html><body>" with position 12, bodyStart is 6 and the page becomes "<html>",
            // the empty head, "<body>" and then the block.
            page = text.Left(bodyStart) + "<head>\n</head>\n" + text.Mid(bodyStart, at - bodyStart) +
                   block + text.Mid(at);
        }
    } else if (FindTagStart(text, "/body", 0) >= 0) {
        tagsFound = true;
        // headEnd lies just behind the opening head tag, so a smaller position is moved up to it.
        // With "<html><head>" and position 0 the block lands at 12.
        const int at = std::max(position, headEnd);
        page = text.Left(at) + block + text.Mid(at);
    }
    // A template with a head but no closing body tag ends up here too. Nothing has been written
    // yet, so an existing page is left alone.
    if (!tagsFound) {
        GenerationLog::AddText(
            "Error: Cannot insert menu into the template file. The template file should contain a "
            "<body> tag.");
        return 0;
    }
    if (!WriteStringToFile(page, pagePath)) {
        GenerationLog::AddText("Error: could not create " + pagePath);
        return 0;
    }
    return 1;
}

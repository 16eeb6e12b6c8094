#pragma once
// Readers of a bitmap skin's ".qbb" file (INI format, in the schemes folder) and
// the image marker of item texts. A missing file, section or key reads
// as defaults, zeros and empty texts; nothing is reported.
#include "generator/base/Utils.h"
#include "platform/mfc/CString.h"
#include "platform/profile/Profile.h"

// A skin's ".qbb" file (a bare file name in the schemes folder), read once when
// made; a generation makes one and hands it to every writer.
class SkinFile {
public:
    // No file: every key reads as missing.
    SkinFile() = default;
    explicit SkinFile(const CString& fileName);

    // The key's integer (an optional sign and leading decimal digits, as the
    // profile calls read it); the default when the key is missing or its value
    // does not start with a number.
    void ReadInt(const CString& section, const CString& key, int& value, int defaultValue) const;
    // The key's text cut to 19 characters; empty when the key is missing.
    void ReadString(const CString& section, const CString& key, CString& text) const;
    // The three sizes of "BitmapSchemeFileSettings" (0 when missing) and the twelve
    // image names of "BitmapPaths" (each cut to 254 characters, empty when missing;
    // a "\" in them is a separator and becomes "/").
    void ReadBitmapPaths(CString& topLevelOpen, CString& topLevelItem, CString& topLevelSeparator,
                         CString& topLevelClose, CString& popupOpen, CString& popupItem,
                         CString& popupClose, int& topLevelItemWidth, int& popupItemWidth,
                         int& topLevelItemHeight, CString& topLevelOpenHover,
                         CString& topLevelCloseHover, CString& topLevelItemHover,
                         CString& topLevelSeparatorLeftHover,
                         CString& topLevelSeparatorRightHover) const;

private:
    // The value cut to size - 1 characters, or empty.
    CString Text(const char* section, const char* key, unsigned long size) const;

    bool usable_ = false;  // a bare file name
    platform::ProfileSnapshot file_;
};

// The file of an image the ".qbb" names (relative to the graphics folder);
// empty for an empty name. A name that is absolute or leads outside the
// graphics folder (through ".." or a link) is refused: empty, with an "Error:"
// line in the generation log, so that a skin can neither copy nor hand on any
// other file.
CString GetSkinImagePath(const CString& name);

// The path of an image embedded in an item text ("img name='qbimg' src='" up to
// the next "'"); empty, with the text unchanged, when there is none. With cut,
// the text loses the marker and everything after it.
CString ExtractImgSrc(CString& text, bool cut);

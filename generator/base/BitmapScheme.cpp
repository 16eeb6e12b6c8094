/*
 * Turns the entries of one INI file into numbers and texts, and decides which image files such a
 * skin may name. The constructor takes a single snapshot, and later reads go to that snapshot, not
 * to the disk. String reads pass through Text, which bounds their length; ReadInt uses the same
 * path to probe a value before it asks for the number. The two free functions hold no state: one
 * maps an image name to a path, the other pulls an image path out of an item text.
 */
#include "generator/base/BitmapScheme.h"

#include "generator/base/GenerationLog.h"
#include "generator/base/Utils.h"
#include "platform/profile/Profile.h"

namespace {

// ExtractImgSrc matches this exactly, spacing and quote style included, so the code that embeds
// images in item texts has to write the same characters.
const char kImageMarker[] = "img name='qbimg' src='";

}  // namespace

SkinFile::SkinFile(const CString& fileName) : usable_(IsBareFileName(fileName)) {
    // A name that is not a bare file name reads like a missing file.
    if (usable_) file_ = platform::ProfileSnapshot(JoinPath(GetSchemesFolder(), fileName).str());
}

// GetBuffer lends the string's own storage, and ReleaseBuffer must follow with the length read
// before the text is used again. The size counts the terminating null.
CString SkinFile::Text(const char* section, const char* key, unsigned long size) const {
    CString text;
    if (!usable_) return text;
    char* buffer = text.GetBuffer(static_cast<int>(size));
    unsigned long length = file_.GetString(section, key, "", buffer, size);
    text.ReleaseBuffer(static_cast<int>(length));
    return text;
}

void SkinFile::ReadInt(const CString& section, const CString& key, int& value, int defaultValue) const {
    // Set first, so that the early return below leaves the caller with the default.
    value = defaultValue;
    // Only the start matters for telling a number from a word.
    CString text = Text(section, key, 4);
    // Skips one sign, so the digit test looks at the first character that matters: "+7px" is
    // probed as "+7p" and passes on "7", while "-" alone and "auto" keep the default.
    int first = !text.IsEmpty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (first >= text.GetLength() || text[first] < '0' || text[first] > '9') return;
    value = file_.GetInt(section, key, defaultValue);
}

void SkinFile::ReadString(const CString& section, const CString& key, CString& text) const {
    text = Text(section, key, 20);
}

void SkinFile::ReadBitmapPaths(CString& topLevelOpen, CString& topLevelItem, CString& topLevelSeparator,
                               CString& topLevelClose, CString& popupOpen, CString& popupItem,
                               CString& popupClose, int& topLevelItemWidth, int& popupItemWidth,
                               int& topLevelItemHeight, CString& topLevelOpenHover,
                               CString& topLevelCloseHover, CString& topLevelItemHover,
                               CString& topLevelSeparatorLeftHover,
                               CString& topLevelSeparatorRightHover) const {
    const char* sizes = "BitmapSchemeFileSettings";
    // Unlike ReadInt, this does not probe for a word first; a refused file name gives 0 without
    // touching the snapshot.
    auto readInt = [&](const char* key) { return usable_ ? file_.GetInt(sizes, key, 0) : 0; };
    topLevelItemWidth = readInt("TopLevelItemWidth");
    topLevelItemHeight = readInt("TopLevelItemHeight");
    popupItemWidth = readInt("PopupItemWidth");

    // Each row binds a key to a reference to the caller's string, so the loop below fills the
    // output parameters directly. A new image needs only a row and a parameter.
    struct {
        const char* key;
        CString& value;
    } images[] = {
        {"TopLevelOpen", topLevelOpen},
        {"TopLevelItem", topLevelItem},
        {"TopLevelSeparator", topLevelSeparator},
        {"TopLevelClose", topLevelClose},
        {"PopupOpen", popupOpen},
        {"PopupItem", popupItem},
        {"PopupClose", popupClose},
        {"TopLevelOpenHover", topLevelOpenHover},
        {"TopLevelCloseHover", topLevelCloseHover},
        {"TopLevelItemHover", topLevelItemHover},
        {"TopLevelSeparatorLeftHover", topLevelSeparatorLeftHover},
        {"TopLevelSeparatorRightHover", topLevelSeparatorRightHover},
    };
    for (auto& image : images) {
        image.value = Text("BitmapPaths", image.key, 255);
        image.value.Replace('\\', '/');
    }
}

CString GetSkinImagePath(const CString& name) {
    if (name.IsEmpty()) return CString();
    // The length test guards name[1] for one-character names. A drive prefix without a slash, such
    // as "C:a.gif", counts as absolute too.
    const bool absolute = name[0] == '/' || name[0] == '\\' || (name.GetLength() > 1 && name[1] == ':');
    const CString path = JoinPath(GetGraphicsFolder(), name);
    // Both tests are needed: "../a.gif" is not absolute and is stopped only by the folder check on
    // the joined path.
    if (!absolute && IsInsideFolder(path, GetGraphicsFolder())) return path;
    // The "Error:" prefix makes GenerationLog count this refusal even when no sink is connected.
    GenerationLog::AddText("Error: the skin's image \"" + name +
                           "\" lies outside the graphics folder; it is not used");
    return CString();
}

CString ExtractImgSrc(CString& text, bool cut) {
    int marker = text.Find(kImageMarker);
    if (marker < 0) return CString();
    // sizeof includes the terminating null, hence the minus one. With "AB img name='qbimg'
    // src='x.gif'" the marker is at 3, the path starts at 25 and the closing quote is at 30, so
    // five characters are taken.
    int start = marker + static_cast<int>(sizeof kImageMarker - 1);
    int end = text.Find('\'', start);
    if (end < 0) return CString();
    CString source = text.Mid(start, end - start);
    // Reached only once the closing quote is found, so an unterminated marker leaves the text
    // whole. The example above is cut to its first three characters.
    if (cut) text = text.Left(marker);
    return source;
}

#include "generator/base/BitmapScheme.h"

#include "generator/base/GenerationLog.h"
#include "generator/base/Utils.h"
#include "platform/profile/Profile.h"

namespace {

const char kImageMarker[] = "img name='qbimg' src='";

// The file in the schemes folder; false for a name that is not a bare file name,
// which then reads like a missing file.
bool QbbPath(const CString& fileName, CString& path) {
    if (!IsBareFileName(fileName)) return false;
    path = JoinPath(GetSchemesFolder(), fileName);
    return true;
}

// The value cut to size - 1 characters, or empty.
CString ReadText(const CString& path, const char* section, const char* key, unsigned long size) {
    CString text;
    char* buffer = text.GetBuffer(static_cast<int>(size));
    unsigned long length = platform::GetPrivateProfileStringA(section, key, "", buffer, size, path);
    text.ReleaseBuffer(static_cast<int>(length));
    return text;
}

}  // namespace

void ReadQbbInt(const CString& fileName, const CString& section, const CString& key, int& value,
                int defaultValue) {
    value = defaultValue;
    CString path;
    if (!QbbPath(fileName, path)) return;
    // Only the start matters for telling a number from a word.
    CString text = ReadText(path, section, key, 4);
    int first = !text.IsEmpty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (first >= text.GetLength() || text[first] < '0' || text[first] > '9') return;
    value = platform::GetPrivateProfileIntA(section, key, defaultValue, path);
}

void ReadQbbString(const CString& fileName, const CString& section, const CString& key,
                   CString& text) {
    text.Empty();
    CString path;
    if (QbbPath(fileName, path)) text = ReadText(path, section, key, 20);
}

void ReadQbbBitmapPaths(const CString& fileName, CString& topLevelOpen, CString& topLevelItem,
                        CString& topLevelSeparator, CString& topLevelClose, CString& popupOpen,
                        CString& popupItem, CString& popupClose, int& topLevelItemWidth,
                        int& popupItemWidth, int& topLevelItemHeight, CString& topLevelOpenHover,
                        CString& topLevelCloseHover, CString& topLevelItemHover,
                        CString& topLevelSeparatorLeftHover, CString& topLevelSeparatorRightHover) {
    CString path;
    bool usable = QbbPath(fileName, path);
    const char* sizes = "BitmapSchemeFileSettings";
    auto readInt = [&](const char* key) {
        return usable ? platform::GetPrivateProfileIntA(sizes, key, 0, path) : 0;
    };
    topLevelItemWidth = readInt("TopLevelItemWidth");
    topLevelItemHeight = readInt("TopLevelItemHeight");
    popupItemWidth = readInt("PopupItemWidth");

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
        image.value = usable ? ReadText(path, "BitmapPaths", image.key, 255) : CString();
        image.value.Replace('\\', '/');
    }
}

CString GetSkinImagePath(const CString& name) {
    if (name.IsEmpty()) return CString();
    const bool absolute = name[0] == '/' || name[0] == '\\' || (name.GetLength() > 1 && name[1] == ':');
    const CString path = JoinPath(GetGraphicsFolder(), name);
    if (!absolute && IsInsideFolder(path, GetGraphicsFolder())) return path;
    GenerationLog::AddText("Error: the skin's image \"" + name +
                           "\" lies outside the graphics folder; it is not used");
    return CString();
}

CString ExtractImgSrc(CString& text, bool cut) {
    int marker = text.Find(kImageMarker);
    if (marker < 0) return CString();
    int start = marker + static_cast<int>(sizeof kImageMarker - 1);
    int end = text.Find('\'', start);
    if (end < 0) return CString();
    CString source = text.Mid(start, end - start);
    if (cut) text = text.Left(marker);
    return source;
}

// Attribute escaping, link tests, keyword search, string lists and UTF-8.
#include "generator/base/Utils.h"

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"

namespace {

// Folds only A to Z and leaves other bytes, such as accented letters of a code page, as they are,
// whatever the locale.
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// The length is checked first, so a text shorter than the prefix never matches.
bool StartsNoCase(const CString& text, const char* prefix) {
    int length = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

bool IsBlank(char ch) { return ch == '\t' || ch == ' ' || ch == '\n' || ch == '\f' || ch == '\r'; }

}  // namespace

// The order of the two replacements is free: neither entity contains a quote or a backslash, so
// nothing is escaped twice.
void EscapeAttribute(CString& text) {
    // Most texts have neither character: two quick scans instead of two rebuilds.
    const std::string& bytes = text.str();
    if (std::memchr(bytes.data(), '"', bytes.size()) == nullptr &&
        std::memchr(bytes.data(), '\\', bytes.size()) == nullptr)
        return;
    text.Replace("\"", "&quot;");
    text.Replace("\\", "&#92;");
}

// Works on a copy and escapes both kinds of quote, so the value fits an attribute quoted either
// way. An ampersand stays as it is.
CString AttributeValue(const CString& text) {
    CString value = text;
    value.Replace("\"", "&quot;");
    value.Replace("'", "&#39;");
    return value;
}

bool IsRelativeLink(const CString& link) {
    if (!link.IsEmpty() && (link[0] == '/' || link[0] == '\\'))
        return false;
    for (const char* scheme : {"http:/", "https:", "file:/", "ftp://", "mailto:", "javascript:"}) {
        if (StartsNoCase(link, scheme))
            return false;
    }
    return true;
}

void NormalizeUrl(CString& url, bool slashes) {
    url.TrimLeft();
    if (url.GetLength() >= 7) {
        if (StartsNoCase(url, "file://")) {
            url = url.Mid(7);
            if (!url.IsEmpty() && url[0] == '/')
                url = url.Mid(1);
            if (url.GetLength() > 1 && url[1] == '|')
                url.SetAt(1, ':');
        } else if (StartsNoCase(url, "http://")) {
            url = url.Mid(7);
        } else if (StartsNoCase(url, "https:/")) {
            url = url.Mid(8);
        }
    }
    if (StartsNoCase(url, "www."))
        url = url.Mid(4);
    if (slashes)
        url.Replace('\\', '/');
    int colon = url.Find(':');
    // A backslash still present here means a local path, whose colon belongs to a drive.
    if (url.Find('\\') >= 0 || colon < 0)
        return;
    int slash = url.Find('/');
    if (slash < 0) {
        // Without a slash the colon starts a port: "host:8080" becomes "host".
        if (!(url.GetLength() == 2 && colon == 1))  // a drive stays
            url = url.Left(colon);
    } else if (colon < slash - 1) {
        url.Delete(colon, slash - colon);  // the port between host and path
    }
}

// Blanks are skipped in the text only, so a keyword that holds a blank is never found. `matchEnd`
// is the index of the last matched character, not one past it: "onx" in "a O n X" gives 2 and 6.
// Without a match both are 0.
bool FindNoCaseSkippingSpace(const CString& text, const CString& keyword, int start,
                             int& matchStart, int& matchEnd) {
    matchStart = matchEnd = 0;
    int length = text.GetLength();
    int keyLength = keyword.GetLength();
    if (keyLength == 0)
        return false;
    for (int first = start < 0 ? 0 : start; first < length; ++first) {
        if (IsBlank(text[first]))
            continue;
        int k = 0;
        int last = first;
        for (int i = first; i < length && k < keyLength; ++i) {
            if (IsBlank(text[i]))
                continue;
            if (Lower(text[i]) != Lower(keyword[k]))
                break;
            last = i;
            ++k;
        }
        if (k == keyLength) {
            matchStart = first;
            matchEnd = last;
            return true;
        }
    }
    return false;
}

CString JoinStringList(const StrList& list, char separator) {
    CString result;
    bool first = true;
    for (POSITION pos = list.GetHeadPosition(); pos; first = false) {
        if (!first) {
            result += separator;
            result += ' ';
        }
        result += list.GetNext(pos);
    }
    return result;
}

// Appends to the list without clearing it and drops items that are blank after trimming. A zero
// separator means that both ';' and ',' split.
void SplitStringList(StrList& list, const CString& text, char separator) {
    auto splits = [separator](char ch) { return separator ? ch == separator : ch == ';' || ch == ','; };
    int begin = 0;
    int length = text.GetLength();
    // Running to `length` itself closes the last item, which has no separator after it.
    for (int i = 0; i <= length; ++i) {
        if (i < length && !splits(text[i]))
            continue;
        CString item = text.Mid(begin, i - begin);
        item.Trim();
        if (!item.IsEmpty())
            list.AddTail(item);
        begin = i + 1;
    }
}

// `length` counts bytes; below 1 it is measured up to the first zero byte, so UTF-16 input needs
// an explicit length. An unknown code page returns the input bytes unchanged, without calling the
// callback.
CString ConvertToUtf8(const char* text, int length, unsigned codePage, Utf16Callback callback,
                      void* arg1, void* arg2) {
    if (text == nullptr)
        return CString();
    if (length < 1)
        length = static_cast<int>(std::strlen(text));
    CString original(text, length);
    if (length == 0)
        return original;
    // UTF-8 input needs no work unless a callback wants to see it as UTF-16.
    if (codePage == 65001 && callback == nullptr)
        return original;
    std::u16string wide;
    if (codePage == 1200) {
        // Code page 1200 is read low byte first; an odd last byte is dropped.
        wide.resize(static_cast<size_t>(length / 2));
        for (size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<char16_t>(static_cast<unsigned char>(text[2 * i]) |
                                            (static_cast<unsigned char>(text[2 * i + 1]) << 8));
    } else {
        unsigned resolved = codePage == 0 ? platform::AnsiCodePage() : codePage;
        if (!platform::IsValidCodePage(resolved))
            return original;
        wide = platform::AnsiToUtf16(std::string_view(text, static_cast<size_t>(length)), resolved);
    }
    if (callback)
        callback(wide.data(), static_cast<int>(wide.size()), arg1, arg2);
    std::string utf8 = platform::Utf16ToAnsi(wide, 65001);
    return utf8.empty() ? original : CString(std::move(utf8));
}

/*
 * Carries out the string operations on one std::string, s_. View turns a null text pointer into
 * empty text, and int positions are checked or clamped before the cast to size_t, where a negative
 * value would become huge. Out-of-range input makes element access throw and searches return -1,
 * while slicing clamps. Formatting builds its text apart and stores it last. GetBuffer and
 * ReleaseBuffer belong together: the length is settled only by the second call.
 */
#include "platform/mfc/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

const char kWhiteSpace[] = " \t\n\v\f\r";

int CompareBytes(std::string_view a, std::string_view b) {
    // std::char_traits<char>::compare compares as unsigned char.
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

unsigned char FoldAsciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The first differing byte decides; if one text is a prefix of the other, the shorter sorts first,
// so "AB" against "abc" gives -1.
int CompareBytesNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Without the unsigned cast, bytes above 127 could count as negative and sort before the
        // letters.
        unsigned char ca = FoldAsciiLower(static_cast<unsigned char>(a[i]));
        unsigned char cb = FoldAsciiLower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A string_view must not be built from a null pointer. The view does not own the bytes, so text
// has to outlive it.
std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

CString::CString(const char* text) : s_(View(text)) {}

// Takes exactly length bytes, NULs included, so text needs no terminator but must have that many
// readable bytes.
CString::CString(const char* text, int length) {
    if (text && length > 0)
        s_.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0)
        s_.assign(static_cast<size_t>(repeat), ch);
}

// An index equal to the length throws too, so the terminating NUL cannot be read here.
char CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength())
        throw std::out_of_range("CString index out of range");
    return s_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength())
        throw std::out_of_range("CString index out of range");
    s_[static_cast<size_t>(index)] = ch;
}

CString& CString::operator=(const char* text) {
    s_.assign(View(text));
    return *this;
}

CString& CString::operator=(char ch) {
    s_.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const char* text) {
    s_.append(View(text));
    return *this;
}

int CString::Compare(const CString& text) const { return CompareBytes(s_, text.s_); }
int CString::Compare(const char* text) const { return CompareBytes(s_, View(text)); }
int CString::CompareNoCase(const CString& text) const { return CompareBytesNoCase(s_, text.s_); }
int CString::CompareNoCase(const char* text) const { return CompareBytesNoCase(s_, View(text)); }

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(s_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(s_.substr(s_.size() - static_cast<size_t>(count)));
}

// The whole length is more than can remain after first; the other overload cuts it down.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// First is clamped before count, whose limit depends on it. On "hello", Mid(3, 10) becomes 3, 2
// and gives "lo"; Mid(9, 1) becomes 5, 0 and gives an empty string.
CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = s_.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Unlike the search for a char, start may equal the length, because empty text matches there.
int CString::Find(const char* text, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = s_.find(View(text), static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = s_.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* chars) const {
    size_t p = s_.find_first_of(View(chars));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeLower() {
    for (char& c : s_)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return *this;
}

CString& CString::MakeUpper() {
    for (char& c : s_)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(s_.begin(), s_.end());
    return *this;
}

int CString::Replace(char oldChar, char newChar) {
    int count = 0;
    for (char& c : s_)
        if (c == oldChar) {
            c = newChar;
            ++count;
        }
    return count;
}

int CString::Replace(const char* oldText, const char* newText) {
    std::string_view from = View(oldText), to = View(newText);
    // Empty search text would match at every position without moving pos on, and the loop would
    // not end.
    if (from.empty())
        return 0;
    std::string result;
    int count = 0;
    size_t pos = 0;
    // The search resumes after the match in the old text, so inserted text is not searched again:
    // replacing "aa" with "a" in "aaa" gives "aa" and a count of 1.
    for (size_t hit; (hit = s_.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        result.append(s_, pos, hit - pos);
        result.append(to);
        ++count;
    }
    if (count) {
        // The tail after the last match still has to be copied. With no match, s_ is left
        // untouched.
        result.append(s_, pos, std::string::npos);
        s_.swap(result);
    }
    return count;
}

int CString::Remove(char ch) {
    size_t before = s_.size();
    // std::remove only packs the kept bytes to the front; erase then cuts off the leftover tail,
    // and the drop in size is the count.
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch) { return Insert(index, std::string(1, ch).c_str()); }

// Places outside the text are clamped, so a large index appends: "x" at 10 in "abc" gives "abcx".
// Returns the new length.
int CString::Insert(int index, const char* text) {
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), View(text));
    return GetLength();
}

// A negative index becomes 0 with count unchanged, and a count past the end stops at the end.
// Returns the new length.
int CString::Delete(int index, int count) {
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

// Trimming the right end first leaves fewer bytes to shift when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::TrimLeft(char ch) { return TrimLeft(std::string(1, ch).c_str()); }
CString& CString::TrimRight(char ch) { return TrimRight(std::string(1, ch).c_str()); }

CString& CString::TrimLeft(const char* chars) {
    // If every byte is in the set, the search gives npos, and the minimum turns that into erasing
    // the whole text.
    s_.erase(0, std::min(s_.find_first_not_of(View(chars)), s_.size()));
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    size_t last = s_.find_last_not_of(View(chars));
    // Erases from just after the last byte to keep: "ab  " has it at 1, so the cut is at 2.
    // Without such a byte, all goes.
    s_.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Measures first, then writes. Each vsnprintf uses up its argument list, hence the copy for the
// first pass. The caller still ends args.
void CString::FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        s_.clear();
        return;
    }
    // One byte more for the NUL that vsnprintf writes: 42 under "%d" measures 2, needs 3, and is
    // cut back to 2.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    // Stored only now, so arguments may point into this string's own old text.
    s_.swap(out);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatting into a separate string lets arguments refer to this one, and a formatting failure
    // appends nothing.
    CString more;
    more.FormatV(format, args);
    va_end(args);
    s_ += more.s_;
}

// Grows the text with NULs but does not shrink it. The pointer holds until the string is next
// changed in size.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        s_.resize(static_cast<size_t>(minLength));
    return &s_[0];
}

char* CString::GetBufferSetLength(int length) {
    s_.resize(static_cast<size_t>(std::max(length, 0)));
    return &s_[0];
}

// With -1 the first NUL sets the length. A larger newLength is cut to the current size, so this
// can shorten the text but not extend it.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(s_.c_str()));
    s_.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

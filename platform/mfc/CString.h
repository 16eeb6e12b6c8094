#pragma once
// CString: a counted string of bytes in the process ANSI code page. Copies are
// cheap enough for the legacy code's use; embedded NULs are kept.
#include <cstdarg>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/mfc/Afx.h"

class CString {
public:
    CString() = default;
    CString(const char* text);  // null gives an empty string
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    CString(const std::string& text) : s_(text) {}
    CString(std::string&& text) : s_(std::move(text)) {}
    CString(std::string_view text) : s_(text) {}

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }

    const char* GetString() const { return s_.c_str(); }
    operator const char*() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }

    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator+=(const CString& text) { s_ += text.s_; return *this; }
    CString& operator+=(const char* text);
    CString& operator+=(char ch) { s_ += ch; return *this; }

    // Byte-wise comparison of unsigned bytes: <0, 0 or >0.
    int Compare(const CString& text) const;
    int Compare(const char* text) const;
    // Case-insensitive comparison: the letters A-Z are folded to lower case
    // (bytes above 127 are left alone, whatever the code page), then unsigned
    // bytes are compared. So "A_" sorts before "AB", since '_' < 'b'.
    int CompareNoCase(const CString& text) const;
    int CompareNoCase(const char* text) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Index of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    CString& MakeLower();  // A-Z only, as CompareNoCase folds
    CString& MakeUpper();
    CString& MakeReverse();

    // Number of replacements made.
    int Replace(char oldChar, char newChar);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // White space is space, \t, \n, \v, \f and \r.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(char ch);
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight(const char* chars);

    // printf-style formatting.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Direct writing into the bytes: GetBuffer gives room for at least minLength
    // bytes plus a NUL; ReleaseBuffer sets the length (-1: up to the first NUL).
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
    // Whole text, embedded NULs included (the conversion would stop at the first).
    friend std::ostream& operator<<(std::ostream& out, const CString& text) {
        return out.write(text.GetString(), text.GetLength());
    }

private:
    std::string s_;
};

#pragma once
// Basic types of the class library the legacy document code is written against.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONGLONG = std::uint64_t;
using LONGLONG = std::int64_t;
using INT_PTR = std::ptrdiff_t;
using BOOL = int;
using LPCTSTR = const char*;
using LPTSTR = char*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// An opaque place in a list; null is "no position".
struct __POSITION {};
using POSITION = __POSITION*;

// Root of the library's classes: gives them a run-time type and forbids copies,
// so each derived class decides for itself whether it can be copied.
class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

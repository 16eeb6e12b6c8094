#pragma once
// Basic types of the class library the legacy document code is written against.
#include "platform/win32/Types.h"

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

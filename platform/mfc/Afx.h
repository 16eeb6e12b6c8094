#pragma once
// Basic types of the class library the legacy document code is written against.
#include "platform/win32/Types.h"

// An opaque place in a list; null is "no position".
struct __POSITION {};
using POSITION = __POSITION*;

class CObject;

// A class's run-time description: its name, its base, and how to make one.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that are not stored
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // Null when the class cannot be made by name (no DECLARE_DYNCREATE).
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

// Root of the library's classes: gives them a run-time type and forbids copies,
// so each derived class decides for itself whether it can be copied.
class CObject {
public:
    virtual ~CObject() = default;

    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    // True when the object's class is `cls` or derives from it.
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In the class: a run-time class, and with DYNCREATE a way to make one by name.
#define DECLARE_DYNAMIC(class_name)                                                 \
public:                                                                             \
    static const CRuntimeClass class##class_name;                                   \
    const CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(class_name); }
#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// In one source file.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                                   \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         schema, create, RUNTIME_CLASS(base_class_name)};
#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                    \
    CObject* class_name::CreateObject() { return new class_name; }         \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)               \
    CObject* class_name::CreateObject() { return new class_name; }         \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

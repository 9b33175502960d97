// CObject and run-time class information: DECLARE_DYNAMIC, IMPLEMENT_DYNAMIC, DECLARE_DYNCREATE,
// IMPLEMENT_DYNCREATE, RUNTIME_CLASS, IsKindOf and DYNAMIC_DOWNCAST.
#pragma once

#include "platform/base/types.h"

class CObject;

// One constant record per class, linked to its base through m_pfnGetBaseClass. The address of the
// record identifies the class, so records are compared by pointer and must not be copied.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();  // nullptr: not dynamically creatable
    // A function rather than a pointer to the base's record: the record is a local static made at
    // first call, so the chain does not depend on the order in which source files are initialised.
    // It is nullptr at the root.
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // A new object of the class, or nullptr when the class is not creatable.
    CObject* CreateObject() const;
};

class CObject
{
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass* GetThisClass();

protected:
    // Protected, so that a plain CObject cannot be made or copied from outside; derived classes
    // can still be copyable.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Leaves the access at public: members declared after the macro are public until the class says
// otherwise.
#define DECLARE_DYNAMIC(class_name)             \
public:                                         \
    static const CRuntimeClass* GetThisClass(); \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

// The base class must declare its own GetThisClass through these macros. Otherwise the name finds
// the one inherited from further up, and that level is missing from the chain.
#define QUENDAL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                 \
    const CRuntimeClass* class_name::GetThisClass()                                                         \
    {                                                                                                       \
        static const CRuntimeClass rc = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, pfnNew, \
                                         &base_class_name::GetThisClass};                                   \
        return &rc;                                                                                         \
    }                                                                                                       \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                                \
    {                                                                                                       \
        return class_name::GetThisClass();                                                                  \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    QUENDAL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// Needs a default constructor. The caller owns the object that CreateObject returns.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject()                  \
    {                                                    \
        return new class_name;                           \
    }                                                    \
    QUENDAL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

// The object as the given class when it is one, else nullptr.
template <typename T>
T* QuendalDynamicDowncast(const CRuntimeClass* pClass, CObject* pObject)
{
    // The cast rests on pClass describing T. DYNAMIC_DOWNCAST takes both from the same class name,
    // so use the macro rather than calling this with an unrelated pair. A null object gives
    // nullptr.
    return (pObject && pObject->IsKindOf(pClass)) ? static_cast<T*>(pObject) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) \
    (QuendalDynamicDowncast<class_name>(RUNTIME_CLASS(class_name), (object)))
// No check at run time: the object must already be known to be of the class.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// CObject: the root of the framework's object classes.
#pragma once

struct CRuntimeClass;

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject();

    // Runtime class records are not kept in this framework, so every class answers nullptr.
    virtual CRuntimeClass* GetRuntimeClass() const;

    // Diagnostic hooks of the framework; they check and print nothing here.
    virtual void AssertValid() const {}
    virtual void Dump() const {}
};

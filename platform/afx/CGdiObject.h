// CGdiObject: the framework's wrapper of a GDI object handle. A wrapper owns the handle it made
// or was attached to and deletes it when destroyed; FromHandle gives a temporary wrapper for a
// handle that no wrapper owns, which lives in the framework's handle map and deletes nothing.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/win/WinGdi.h"

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ hObject);

    // Takes ownership of a handle; FALSE when this wrapper holds one already or hObject is NULL.
    BOOL Attach(HGDIOBJ hObject);
    // Gives up the handle without deleting it.
    HGDIOBJ Detach();
    // Deletes the handle; FALSE when there is none.
    BOOL DeleteObject();
};

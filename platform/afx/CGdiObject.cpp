// GDI object wrappers: ownership of handles and the map of temporary wrappers.
#include "platform/afx/CGdiObject.h"

#include "platform/afx/GdiObjectMap.h"
#include "platform/win/WinFramework.h"

namespace afx_internal {

bool GdiObjectTraits::Alive(HGDIOBJ h) { return win::IsHeldGdiObject(h); }

GdiObjectMapType& GdiObjectMap() {
    // Never destroyed, so that wrappers destroyed at exit can still leave it.
    static auto* map = new GdiObjectMapType;
    return *map;
}

}  // namespace afx_internal

using afx_internal::GdiObjectMap;

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    return GdiObjectMap().FromHandle<CGdiObject>(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (m_hObject || !hObject) return FALSE;
    // A temporary wrapper of the same handle gives way to its owner.
    GdiObjectMap().Adopt(hObject, this);
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) GdiObjectMap().RemoveIfOwner(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    const bool permanent = GdiObjectMap().LookupPermanent(m_hObject) == this;
    HGDIOBJ h = m_hObject;
    if (!permanent) {
        // A temporary wrapper deleting its handle: the handle goes, and so does the wrapper's hold.
        m_hObject = nullptr;
        return ::DeleteObject(h);
    }
    return ::DeleteObject(Detach());
}

// The handle map of GDI object wrappers, shared by CGdiObject and the classes derived from it.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/afx/HandleMap.h"

namespace afx_internal {

struct GdiObjectTraits {
    static void SetHandle(CGdiObject* o, HGDIOBJ h) { o->m_hObject = h; }
    static void ClearHandle(CGdiObject* o) { o->m_hObject = nullptr; }
    static bool Alive(HGDIOBJ h);
};

using GdiObjectMapType = CHandleMap<HGDIOBJ, CGdiObject, GdiObjectTraits>;
GdiObjectMapType& GdiObjectMap();

}  // namespace afx_internal

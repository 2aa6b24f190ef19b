// The GDI handle queries that the framework's wrappers use (WinFramework.h), over the object and
// device-context tables.
#include "platform/win/WinFramework.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/text/FontObject.h"

namespace win {

bool IsDeviceContext(HDC hdc) { return gdi::FindDC(hdc) != nullptr; }

bool IsHeldGdiObject(HGDIOBJ h) { return gdi::FindHeldObject(h) != nullptr; }

bool IsRegion(HGDIOBJ h) { return gdi::FindObject(h, gdi::ObjectKind::Region) != nullptr; }

HFONT GetSelectedFont(HDC hdc) {
    const gdi::DeviceContext* dc = gdi::FindDC(hdc);
    return dc ? dc->font : nullptr;
}

HFONT GetDefaultFont() { return text::DefaultFont(); }

}  // namespace win

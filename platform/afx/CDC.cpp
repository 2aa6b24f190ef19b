// Device-context wrappers: ownership, the map of temporary wrappers, and forwarding to the
// platform's drawing functions.
#include "platform/afx/CDC.h"

#include "platform/afx/CBitmap.h"
#include "platform/afx/CBrush.h"
#include "platform/afx/CFont.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CPen.h"
#include "platform/afx/CRgn.h"
#include "platform/afx/HandleMap.h"
#include "platform/win/WinFramework.h"

namespace {

struct DcTraits {
    static void SetHandle(CDC* dc, HDC h) { dc->m_hDC = h; }
    static void ClearHandle(CDC* dc) { dc->m_hDC = nullptr; }
    static bool Alive(HDC h) { return win::IsDeviceContext(h); }
};

CHandleMap<HDC, CDC, DcTraits>& DcMap() {
    // Never destroyed, so that contexts destroyed at exit can still leave it.
    static auto* map = new CHandleMap<HDC, CDC, DcTraits>;
    return *map;
}

HGDIOBJ HandleOf(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

}  // namespace

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC hDC) { return DcMap().FromHandle<CDC>(hDC); }

BOOL CDC::Attach(HDC hDC) {
    if (m_hDC || !hDC) return FALSE;
    DcMap().Adopt(hDC, this);
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) DcMap().RemoveIfOwner(h, this);
    m_hDC = nullptr;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    if (m_hDC) return FALSE;
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return CBitmap::FromHandle(pBitmap ? ::SelectObject(m_hDC, HandleOf(pBitmap)) : nullptr);
}

CPen* CDC::SelectObject(CPen* pPen) {
    return CPen::FromHandle(pPen ? ::SelectObject(m_hDC, HandleOf(pPen)) : nullptr);
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle(pBrush ? ::SelectObject(m_hDC, HandleOf(pBrush)) : nullptr);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    if (!pObject) return nullptr;
    // A region selects the clip region and answers its type, which is no object.
    if (win::IsRegion(pObject->m_hObject)) {
        ::SelectClipRgn(m_hDC, pObject->m_hObject);
        return nullptr;
    }
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, HandleOf(pRgn)); }

CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ stock = ::GetStockObject(nIndex);
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    return CPalette::FromHandle(
        pPalette ? ::SelectPalette(m_hDC, HandleOf(pPalette), bForceBackground) : nullptr);
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, HandleOf(pRgn)); }

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Rectangle(LPCRECT lpRect) {
    return lpRect ? ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)
                  : FALSE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point) {
    return lpRect ? ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom,
                                point.x, point.y)
                  : FALSE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, HandleOf(pBrush)); }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor) {
    HBRUSH brush = ::CreateSolidBrush(crColor);
    ::FillRect(m_hDC, lpRect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, crColor);
}

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }

int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

CFont* CDC::SelectObject(CFont* pFont) {
    if (!pFont) return nullptr;
    const HGDIOBJ previous = ::SelectObject(m_hDC, HandleOf(pFont));
    // A context that never had a font selected draws with the default font.
    if (!previous && pFont->m_hObject && win::GetSelectedFont(m_hDC) == pFont->m_hObject)
        return CFont::FromHandle(win::GetDefaultFont());
    return CFont::FromHandle(previous);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    return ::TextOut(m_hDC, x, y, str, str.GetLength());
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }

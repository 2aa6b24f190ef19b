// CBitmap: a bitmap handle's wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return m_hObject; }
    static CBitmap* FromHandle(HBITMAP hBitmap);

    // A bitmap in the format of pDC (the display's for a window's context).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Monochrome only: 1 plane of 1 bit per pixel.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
};

// CPaintDC: BeginPaint on construction and EndPaint on destruction, for a WM_PAINT handler.
// Throws CResourceException* when painting cannot begin.
#pragma once

#include "platform/afx/CDC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

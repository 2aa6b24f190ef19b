// CClientDC: the device context of a window's client area for the lifetime of the object;
// NULL for the window means the desktop. Throws CResourceException* when there is no context.
#pragma once

#include "platform/afx/CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// Client-area device contexts, released when the object goes.
#include "platform/afx/CClientDC.h"

#include "platform/afx/CResourceException.h"
#include "platform/afx/CWnd.h"

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}

CClientDC::~CClientDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

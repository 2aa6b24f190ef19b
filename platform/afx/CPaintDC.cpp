// Paint device contexts.
#include "platform/afx/CPaintDC.h"

#include "platform/afx/CResourceException.h"
#include "platform/afx/CWnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}

CPaintDC::~CPaintDC() {
    if (!m_hDC) return;
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

#include "sprites/SpriteWnd.h"

#include "platform/afx/CClientDC.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/WinUser.h"
#include "res/resource_ids.h"
#include "sprites/Sprite.h"

CSpriteWnd* g_pActiveSpriteWnd = nullptr;
CString g_lpszSpriteWndClass;

namespace {

// The blank cursor of a full-screen sprite window.
constexpr UINT kBlankCursorResource = IDC_BLANK_CURSOR;

}  // namespace

BEGIN_MESSAGE_MAP(CSpriteWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CSpriteWnd::CSpriteWnd(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CSpriteWnd::~CSpriteWnd() {
    for (int i = 0; i < m_sprites.GetSize(); ++i) delete m_sprites.GetSprite(i);
    m_sprites.RemoveAll();
    ClearDirtyRects();
    // A destroyed window must not keep receiving the sprites' rectangles.
    if (g_pActiveSpriteWnd == this) g_pActiveSpriteWnd = nullptr;
}

BOOL CSpriteWnd::CreateSpriteWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect,
                                 CWnd* pParentWnd) {
    if (g_lpszSpriteWndClass.IsEmpty()) {
        // A child window leaves the pointer to its parent; a top-level one hides it.
        HCURSOR cursor =
            pParentWnd != nullptr
                ? nullptr
                : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kBlankCursorResource));
        g_lpszSpriteWndClass =
            AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, cursor, nullptr, nullptr);
    }
    return CWnd::CreateEx(dwExStyle, g_lpszSpriteWndClass, "", dwStyle, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top,
                          pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr,
                          nullptr);
}

int CSpriteWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CRect rect;
    GetWindowRect(&rect);
    CClientDC dc(this);
    m_dcBack.CreateCompatibleDC(&dc);
    m_bmBack.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
    m_dcBack.SelectObject(&m_bmBack);
    m_dcWork.CreateCompatibleDC(&dc);
    m_bmWork.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
    m_dcWork.SelectObject(&m_bmWork);
    return 0;
}

void CSpriteWnd::OnPaint() {
    CPaintDC dc(this);
    CPalette* pOldPalette = SelectScenePalette(&dc);
    ComposeRect(nullptr);
    PresentRect(nullptr);
    if (pOldPalette != nullptr) dc.SelectPalette(pOldPalette, FALSE);
}

void CSpriteWnd::OnTimer(UINT nIDEvent) { CWnd::OnTimer(nIDEvent); }

void CSpriteWnd::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

void CSpriteWnd::QueueDirtyRect(const RECT& rc) {
    if (rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0) return;
    if (!m_dirtyList.IsEmpty()) {
        RECT* head = static_cast<RECT*>(m_dirtyList.GetHead());
        RECT common;
        if (::IntersectRect(&common, head, &rc)) {
            // Only the head is grown; older entries are not compared again.
            ::UnionRect(head, head, &rc);
            return;
        }
    }
    m_dirtyList.AddHead(new RECT(rc));
}

void CSpriteWnd::ComposeRect(const RECT* pRect) {
    CRect r;
    if (m_dcBack.GetClipBox(&r) == ERROR_REGION) r.SetRectEmpty();
    if (pRect != nullptr && !r.IntersectRect(&r, pRect)) r.SetRectEmpty();
    if (r.IsRectEmpty()) return;
    m_dcWork.BitBlt(r.left, r.top, r.Width(), r.Height(), &m_dcBack, r.left, r.top, SRCCOPY);
    if (m_bSceneReady) m_sprites.DrawAll(&m_dcWork, &m_dcWork, &r);
}

void CSpriteWnd::PresentRect(const RECT* pRect) {
    CClientDC dc(this);
    CRect r;
    if (dc.GetClipBox(&r) == ERROR_REGION) r.SetRectEmpty();
    if (pRect != nullptr && !r.IntersectRect(&r, pRect)) r.SetRectEmpty();
    CPalette* pOldPalette = SelectScenePalette(&dc);
    if (!r.IsRectEmpty())
        dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &m_dcWork, r.left, r.top, SRCCOPY);
    if (pOldPalette != nullptr) dc.SelectPalette(pOldPalette, FALSE);
}

void CSpriteWnd::ClearDirtyRects() {
    while (!m_dirtyList.IsEmpty()) delete static_cast<RECT*>(m_dirtyList.RemoveHead());
}

void CSpriteWnd::AddDirtyRect(const RECT* pRect) {
    if (g_pActiveSpriteWnd != nullptr && pRect != nullptr)
        g_pActiveSpriteWnd->QueueDirtyRect(*pRect);
}

void CSpriteWnd::FlushDirtyRects() {
    CSpriteWnd* wnd = g_pActiveSpriteWnd;
    if (wnd == nullptr) return;
    // Every rectangle is composed before any is presented, so that the screen never shows a
    // half-composed tick.
    POSITION pos = wnd->m_dirtyList.GetHeadPosition();
    while (pos != nullptr) wnd->ComposeRect(static_cast<RECT*>(wnd->m_dirtyList.GetNext(pos)));
    while (!wnd->m_dirtyList.IsEmpty()) {
        RECT* rect = static_cast<RECT*>(wnd->m_dirtyList.RemoveHead());
        wnd->PresentRect(rect);
        delete rect;
    }
}

CPalette* CSpriteWnd::SelectScenePalette(CDC* pDC) {
    if (m_pPalette == nullptr) return nullptr;
    CPalette* pOld = pDC->SelectPalette(m_pPalette, FALSE);
    pDC->RealizePalette();
    return pOld;
}

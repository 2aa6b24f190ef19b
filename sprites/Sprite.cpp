#include "sprites/Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gfx/MyBitmap256.h"
#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/CBitmap.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CPen.h"
#include "platform/afx/CRgn.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"
#include "sprites/SpriteWnd.h"

int g_nNextSpriteID = 0;

namespace {

CSprite::WaitHook g_waitHook = nullptr;

// A destination coordinate below this bound marks the destination as undefined.
constexpr int kLowestDestination = -100;

// Glide pauses this long after every step so that the movement can be seen.
constexpr int kGlidePauseMs = 10;

// The palette-relative near-white of the border's outer pen.
constexpr COLORREF kBorderOuterColour = 0x02F7FBFF;

}  // namespace

CSprite::CSprite() : m_nID(g_nNextSpriteID++) {}

CSprite::~CSprite() {
    // The area the sprite covered is deliberately not reported: destruction redraws nothing.
    if (m_bOwnsBitmap && m_pBitmap != nullptr) delete m_pBitmap;
}

void CSprite::Report(const RECT& rect) { CSpriteWnd::AddDirtyRect(&rect); }

BOOL CSprite::PtInSprite(CPoint pt, BOOL bForce) {
    if (!bForce && !(m_bVisible && m_bActive)) return FALSE;
    return m_rect.PtInRect(pt);
}

void CSprite::MoveTo(CPoint pt, BOOL bFlush) { MoveTo(pt.x, pt.y, bFlush); }

void CSprite::MoveTo(int x, int y, BOOL bFlush) {
    if (m_ptPos.x == x && m_ptPos.y == y) return;
    Report(m_rect);
    m_ptPos = CPoint(x, y);
    m_rect = CRect(x, y, x + m_size.cx, y + m_size.cy);
    Report(m_rect);
    if (bFlush) CSpriteWnd::FlushDirtyRects();
}

BOOL CSprite::IsVisible() { return m_bVisible; }

void CSprite::SetVisible(BOOL bVisible, BOOL bFlush) {
    // Reported even when the value stays: the caller may rely on the area being redrawn.
    m_bVisible = bVisible;
    Report(m_rect);
    if (bFlush) CSpriteWnd::FlushDirtyRects();
}

int CSprite::GetTag() { return m_nTag; }
void CSprite::SetTag(int nTag) { m_nTag = nTag; }
int CSprite::GetUserData() { return m_nUserData; }
void CSprite::SetUserData(int nData) { m_nUserData = nData; }

BOOL CSprite::LoadBitmapFile(CString strPath, CSize sizeGrid, BOOL bMaskOnly) {
    // A second bitmap would be refused by SetBitmap; refusing before loading keeps the attached
    // one and does not leak the new one.
    if (m_bHasBitmap) return FALSE;
    auto bitmap = std::make_unique<CMyBitmap256>();
    m_pBitmap = bitmap.get();
    try {
        // An unreadable file has been reported by the loader; the sprite goes on with an empty
        // bitmap.
        bitmap->LoadBitmap(strPath, TRUE);
        bitmap->m_grid = sizeGrid;
        m_bOwnsBitmap = TRUE;
        SetBitmap(m_pBitmap, bMaskOnly);
    } catch (...) {
        m_pBitmap = nullptr;
        m_bOwnsBitmap = FALSE;
        throw;
    }
    bitmap.release();
    return TRUE;
}

BOOL CSprite::SetBitmap(CMyBitmap256* pBitmap, BOOL bMaskOnly) {
    if (m_bHasBitmap || pBitmap == nullptr) return FALSE;
    m_pBitmap = pBitmap;
    m_bMaskOnly = bMaskOnly;
    m_sizeGrid = pBitmap->m_grid;
    m_sizeBitmap = pBitmap->m_size;
    // A grid without columns or rows has no frames: the sprite takes no size and shows nothing,
    // as CMyBitmap256 treats the same grid.
    const bool hasFrames = m_sizeGrid.cx > 0 && m_sizeGrid.cy > 0;
    m_nFrames = hasFrames ? m_sizeGrid.cx * m_sizeGrid.cy : 0;
    m_size = hasFrames ? CSize(m_sizeBitmap.cx / m_sizeGrid.cx, m_sizeBitmap.cy / m_sizeGrid.cy)
                       : CSize(0, 0);
    // m_size already holds the new size, so this reports the old and the new rectangle.
    SetRect(m_ptPos, m_size, FALSE);
    m_nFrame = 0;
    m_bHasBitmap = TRUE;
    return TRUE;
}

void CSprite::Draw(CDC* pDC, CDC* pSrcDC, const RECT* pClip) {
    if (pSrcDC == nullptr) pSrcDC = pDC;
    if (!m_bHasBitmap || !m_bVisible || m_nFrames <= 0) return;
    // The intersection with the clip, computed inline: composition calls this for every sprite
    // and every dirty rectangle, and most sprites lie outside most rectangles.
    const CRect rc(std::max(m_rect.left, pClip->left), std::max(m_rect.top, pClip->top),
                   std::min(m_rect.right, pClip->right), std::min(m_rect.bottom, pClip->bottom));
    if (rc.left >= rc.right || rc.top >= rc.bottom) return;
    const int w = rc.Width();
    const int h = rc.Height();
    const int sx = (m_nFrame % m_sizeGrid.cx) * m_size.cx + (rc.left - m_rect.left);
    const int sy = (m_nFrame / m_sizeGrid.cx) * m_size.cy + (rc.top - m_rect.top);

    if (pSrcDC == pDC) {
        CRgn clip;
        clip.CreateRectRgnIndirect(&rc);
        pDC->SelectClipRgn(&clip);
        DrawBorder(pDC, m_rect);
        m_pBitmap->Draw(pDC, rc.left, rc.top, w, h, sx, sy, m_bMaskOnly);
        // The context is left without any clip region, whatever it had before.
        pDC->SelectClipRgn(nullptr);
        return;
    }

    CDC memDC;
    memDC.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    {
        CClientDC desktopDC(nullptr);
        bitmap.CreateCompatibleBitmap(&desktopDC, w, h);
    }
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    memDC.BitBlt(0, 0, w, h, pSrcDC, rc.left, rc.top, SRCCOPY);
    const int left = m_rect.left - rc.left;
    const int top = m_rect.top - rc.top;
    DrawBorder(&memDC, CRect(left, top, left + m_size.cx, top + m_size.cy));
    m_pBitmap->Draw(&memDC, 0, 0, w, h, sx, sy, m_bMaskOnly);
    pDC->BitBlt(rc.left, rc.top, w, h, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOldBitmap);
    bitmap.DeleteObject();
    memDC.DeleteDC();
}

BOOL CSprite::HitTest(CPoint pt, BOOL bForce) {
    if (!bForce && !(m_bVisible && m_bActive)) return FALSE;
    if (!m_bHasBitmap || m_nFrames <= 0 || !m_rect.PtInRect(pt)) return FALSE;
    const int x = pt.x - m_ptPos.x + (m_nFrame % m_sizeGrid.cx) * m_size.cx;
    const int y = pt.y - m_ptPos.y + (m_nFrame / m_sizeGrid.cx) * m_size.cy;
    return m_pBitmap->HitTest(x, y);
}

int CSprite::GetFrame() { return m_nFrame; }
int CSprite::GetFrameCount() { return m_nFrames; }

void CSprite::SetFrame(int nFrame, BOOL bFlush) {
    if (nFrame < 0 || nFrame >= m_nFrames) return;
    m_nFrame = nFrame;
    Report(m_rect);
    if (bFlush) CSpriteWnd::FlushDirtyRects();
}

void CSprite::NextFrame(BOOL bFlush) {
    int n;
    if (m_bForward) {
        n = m_nFrame + 1;
        if (n >= m_nFrames) n = 0;
    } else {
        n = m_nFrame - 1;
        if (n < 0) n = m_nFrames - 1;
    }
    SetFrame(n, bFlush);
}

CSize CSprite::GetVelocity() { return m_sizeVelocity; }
void CSprite::SetVelocity(CSize sizeVelocity) { m_sizeVelocity = sizeVelocity; }
CMyBitmap256* CSprite::GetBitmap() { return m_pBitmap; }
BOOL CSprite::IsForward() { return m_bForward; }
void CSprite::SetForward(BOOL bForward) { m_bForward = bForward; }
void CSprite::SetGlideToggle(BOOL bToggle) { m_bGlideToggle = bToggle; }
BOOL CSprite::GetGlideToggle() { return m_bGlideToggle; }
CPoint CSprite::GetDestination() { return m_ptDestination; }
void CSprite::SetDestination(CPoint pt) { m_ptDestination = pt; }
void CSprite::SetDestination(int x, int y) { m_ptDestination = CPoint(x, y); }

void CSprite::Glide(int nStep) {
    if (m_ptDestination.x < kLowestDestination || m_ptDestination.y < kLowestDestination) {
        AfxMessageBox("Error - destination is out of range/undefined", MB_OK, 0);
        return;
    }
    const int x0 = m_ptPos.x;
    const int y0 = m_ptPos.y;
    const int dx = m_ptDestination.x - x0;
    const int dy = m_ptDestination.y - y0;
    const int n = std::abs(dy) > std::abs(dx) ? dy : dx;
    if (n == 0) return;

    const double fx = (dx >= 0 ? 1.0 : -1.0) * std::abs(double(dx) / n);
    const double fy = (dy >= 0 ? 1.0 : -1.0) * std::abs(double(dy) / n);
    // A step below 1 would never reach the end of the line.
    const int step = nStep < 1 ? 1 : nStep;
    const int length = std::abs(n);
    for (int i = 0; i <= length; i += step) {
        // Conversion to int truncates toward zero, as the path requires.
        MoveTo(x0 + int(i * fx), y0 + int(i * fy), TRUE);
        WaitMilliseconds(kGlidePauseMs);
        if (length - i < step) break;  // the next i would pass the end (and could overflow)
    }
    MoveTo(m_ptDestination.x, m_ptDestination.y, TRUE);
    SetDestination(x0, y0);
    m_bGlideToggle = !m_bGlideToggle;
}

void CSprite::SetSize(CSize size, BOOL bFlush) { SetSize(size.cx, size.cy, bFlush); }

void CSprite::SetSize(int cx, int cy, BOOL bFlush) {
    if (m_size.cx == cx && m_size.cy == cy) return;
    Report(m_rect);
    m_size = CSize(cx, cy);
    m_rect = CRect(m_ptPos.x, m_ptPos.y, m_ptPos.x + cx, m_ptPos.y + cy);
    Report(m_rect);
    if (bFlush) CSpriteWnd::FlushDirtyRects();
}

void CSprite::SetRect(CPoint pt, CSize size, BOOL bFlush) {
    SetRect(CRect(pt.x, pt.y, pt.x + size.cx, pt.y + size.cy), bFlush);
}

void CSprite::SetRect(int left, int top, int right, int bottom, BOOL bFlush) {
    SetRect(CRect(left, top, right, bottom), bFlush);
}

void CSprite::SetRect(CRect rect, BOOL bFlush) {
    if (m_rect.left == rect.left && m_rect.top == rect.top && m_rect.right == rect.right &&
        m_rect.bottom == rect.bottom)
        return;
    Report(m_rect);
    m_rect = rect;
    m_ptPos = CPoint(rect.left, rect.top);
    m_size = CSize(rect.right - rect.left, rect.bottom - rect.top);
    Report(m_rect);
    if (bFlush) CSpriteWnd::FlushDirtyRects();
}

void CSprite::DrawBorder(CDC* pDC, CRect rect) {
    if (!m_bBorder) return;
    CPen outer(PS_INSIDEFRAME, m_nBorderWidth + 4, kBorderOuterColour);
    CPen middle(PS_INSIDEFRAME, m_nBorderWidth + 2, m_crBorderMiddle);
    CPen inner(PS_INSIDEFRAME, m_nBorderWidth, m_crBorderInner);

    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CPen* pOldPen = pDC->SelectObject(&outer);
    const int corner = 2 * m_nBorderRadius;
    rect.DeflateRect(m_nBorderInset, m_nBorderInset);
    pDC->RoundRect(rect, CPoint(corner, corner));
    pDC->SelectObject(&middle);
    rect.DeflateRect(1, 1);
    pDC->RoundRect(rect, CPoint(corner - 2, corner - 2));
    pDC->SelectObject(&inner);
    rect.DeflateRect(1, 1);
    pDC->RoundRect(rect, CPoint(corner - 4, corner - 4));
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    // The pens are deleted by their destructors, now that none is selected.
}

void CSprite::WaitMilliseconds(int nMilliseconds) {
    // What was drawn so far (the glide's last step) reaches the display before the pause, since
    // the spin does not return to the message loop that would otherwise present it.
    ::GdiFlush();
    if (g_waitHook != nullptr) {
        g_waitHook(nMilliseconds);
        return;
    }
    const DWORD start = ::GetTickCount();
    while (int(::GetTickCount() - start) < nMilliseconds) {
    }
}

void CSprite::SetWaitHook(WaitHook hook) { g_waitHook = hook; }

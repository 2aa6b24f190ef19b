// CSprite: one animated picture on a sprite window. It shows one frame of a CMyBitmap256 sheet
// and never paints when it changes: every change of position, size, frame or visibility is
// reported to the active sprite window as dirty rectangles, which that window redraws at its
// next flush.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CSize.h"
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

class CDC;
class CMyBitmap256;

// The sequence number that the next sprite takes; counts every sprite constructed in the process.
extern int g_nNextSpriteID;

class CSprite : public CObject {
public:
    CSprite();
    ~CSprite() override;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    virtual BOOL PtInSprite(CPoint pt, BOOL bForce);
    virtual void MoveTo(CPoint pt, BOOL bFlush);
    virtual void MoveTo(int x, int y, BOOL bFlush);
    virtual BOOL IsVisible();
    virtual void SetVisible(BOOL bVisible, BOOL bFlush);
    virtual int GetTag();
    virtual void SetTag(int nTag);
    virtual int GetUserData();
    virtual void SetUserData(int nData);
    virtual BOOL LoadBitmapFile(CString strPath, CSize sizeGrid, BOOL bMaskOnly);
    virtual BOOL SetBitmap(CMyBitmap256* pBitmap, BOOL bMaskOnly);
    virtual void Draw(CDC* pDC, CDC* pSrcDC, const RECT* pClip);
    virtual BOOL HitTest(CPoint pt, BOOL bForce);
    virtual int GetFrame();
    virtual int GetFrameCount();
    virtual void SetFrame(int nFrame, BOOL bFlush);
    virtual void NextFrame(BOOL bFlush);
    virtual CSize GetVelocity();
    virtual void SetVelocity(CSize sizeVelocity);
    virtual CMyBitmap256* GetBitmap();
    virtual BOOL IsForward();
    virtual void SetForward(BOOL bForward);
    virtual void SetGlideToggle(BOOL bToggle);
    virtual BOOL GetGlideToggle();
    virtual CPoint GetDestination();
    virtual void SetDestination(CPoint pt);
    virtual void SetDestination(int x, int y);
    virtual void Glide(int nStep);
    virtual void SetSize(CSize size, BOOL bFlush);
    virtual void SetSize(int cx, int cy, BOOL bFlush);
    virtual void SetRect(CPoint pt, CSize size, BOOL bFlush);
    virtual void SetRect(int left, int top, int right, int bottom, BOOL bFlush);
    virtual void SetRect(CRect rect, BOOL bFlush);
    virtual void DrawBorder(CDC* pDC, CRect rect);

    // Presents what has been drawn, then spins on the tick count until it has advanced by
    // nMilliseconds, without sleeping and without processing messages; the tick difference is
    // taken as a signed 32-bit value, so the wait survives the counter's wrap.
    static void WaitMilliseconds(int nMilliseconds);

    // While set, WaitMilliseconds hands each pause to the hook instead of spinning (after
    // presenting), so that a test can see every pause of a glide and what the display shows
    // then. Pass null to spin again.
    using WaitHook = void (*)(int nMilliseconds);
    static void SetWaitHook(WaitHook hook);

    // The owner reads the geometry directly; it changes it only through the operations above,
    // which keep m_rect equal to (m_ptPos, m_ptPos + m_size).
    int m_nID;
    int m_nTag = 0;
    BOOL m_bActive = FALSE;
    BOOL m_bVisible = TRUE;
    CRect m_rect;
    CPoint m_ptPos;
    CSize m_size;
    int m_nUserData = 0;
    BOOL m_bMaskOnly = FALSE;
    BOOL m_bHasBitmap = FALSE;
    BOOL m_bOwnsBitmap = FALSE;
    CMyBitmap256* m_pBitmap = nullptr;
    CSize m_sizeBitmap;
    int m_nFrames = 0;  // no bitmap yet: no frame index is accepted
    int m_nFrame = 0;
    CSize m_sizeGrid{1, 1};
    // A destination that was never set lies below -100 and so counts as undefined.
    CPoint m_ptDestination{-101, -101};
    BOOL m_bGlideToggle = FALSE;
    BOOL m_bForward = TRUE;
    CSize m_sizeVelocity;
    int m_nBorderInset = 0;
    COLORREF m_crBorderInner = 0;
    COLORREF m_crBorderMiddle = 0;
    int m_nBorderWidth = 1;
    BOOL m_bBorder = FALSE;
    int m_nBorderRadius = 0;

private:
    // Hands a rectangle to the active sprite window's queue.
    static void Report(const RECT& rect);
};

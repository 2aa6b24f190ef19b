// CSpriteWnd: the window that owns the sprites, a background and a work surface of its own size,
// and the queue of dirty rectangles. Sprites report their changes to the active sprite window;
// a flush recomposes and presents only the queued rectangles, a paint everything.
#pragma once

#include "platform/afx/CBitmap.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CPtrList.h"
#include "platform/afx/CWnd.h"
#include "sprites/SpriteArray.h"

class CSpriteWnd : public CWnd {
public:
    explicit CSpriteWnd(BOOL bAutoDelete);
    ~CSpriteWnd() override;

    // Registers the window class on first use and creates the window; the result is that of
    // CWnd::CreateEx.
    virtual BOOL CreateSpriteWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect,
                                 CWnd* pParentWnd);

    // Queues one rectangle: (0, 0, 0, 0) is ignored; one that shares a pixel with the most
    // recently queued rectangle grows that one; any other becomes the new head.
    void QueueDirtyRect(const RECT& rc);
    // Rebuilds the work surface inside pRect (everywhere when null): background, then the
    // sprites once the scene is ready.
    void ComposeRect(const RECT* pRect);
    // Copies the work surface to the window inside pRect (the visible client area when null).
    void PresentRect(const RECT* pRect);
    void ClearDirtyRects();

    // Queue on, and flush, the active sprite window; both do nothing while there is none.
    static void AddDirtyRect(const RECT* pRect);
    static void FlushDirtyRects();

    // Derived scene windows fill these directly.
    CSpriteArray m_sprites;
    CDC m_dcBack;
    CDC m_dcWork;
    CBitmap m_bmBack;
    CBitmap m_bmWork;
    CPtrList m_dirtyList{10};  // RECT*, owned; the head is the most recently queued
    BOOL m_bSceneReady = FALSE;
    CPalette* m_pPalette = nullptr;
    BOOL m_bAutoDelete;

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnTimer(UINT nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // Selects m_pPalette into pDC in the foreground and realises it; returns the palette it
    // replaced (null when the window has none).
    CPalette* SelectScenePalette(CDC* pDC);
};

// The window that receives every sprite's dirty rectangles; set by the scene set-up.
extern CSpriteWnd* g_pActiveSpriteWnd;
// The registered class of every sprite window; empty until the first CreateSpriteWnd.
extern CString g_lpszSpriteWndClass;

// CSaverWnd: the sprite window that shows the saver's scene, flying-saucer craft over a copy of
// what lay under the window or a black starfield. A window with a parent is the preview; one
// without is the full-screen saver, unless hack mode asks it for the preview's scene. The scene is
// built while the window is created and animated on timer 999.
#pragma once

#include "gfx/MyBitmap256.h"
#include "sprites/SpriteWnd.h"

// lo + rand() % (hi - lo + 1): both ends possible. Every random choice of the scene goes through
// it, one draw of the C runtime's generator per call. An empty range (hi < lo) still draws once
// and answers lo, so that a caller's mistake can neither divide by zero nor shift later draws.
int RandomRange(int lo, int hi);

class CSaverWnd : public CSpriteWnd {
public:
    // Seeds the random generator with the tick count; every construction reseeds.
    explicit CSaverWnd(BOOL bAutoDelete);
    ~CSaverWnd() override;

    // Timer that drives the animation, and its requested interval.
    static constexpr UINT_PTR kAnimationTimer = 999;
    static constexpr UINT kAnimationIntervalMs = 1;

    // Draws of the craft type before the set-up gives up and takes the first enabled type; only
    // a store that changes between two reads can exhaust them.
    static constexpr int kMaxTypeDraws = 64;

    CMyBitmap256 m_bmpCraft1;  // full screen: type 1 (134); preview: the preview craft (151)
    CMyBitmap256 m_bmpCraft2;  // type 2 (141), full screen only
    CMyBitmap256 m_bmpCraft3;  // type 3 (146), full screen only
    CMyBitmap256 m_bmpCraft4;  // type 4 (149), full screen only
    CMyBitmap256 m_bmpStars;   // star sheet (148), both modes
    BOOL m_bBounce = TRUE;     // bounce off the edges; FALSE wraps round them
    // Set before creation by hack mode in a host smaller than a screen: the preview's scene
    // (its one small craft and its share of the stars) in a window without a parent.
    BOOL m_bPreviewScene = FALSE;

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT nIDEvent);
    void OnDestroy();
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);

    DECLARE_MESSAGE_MAP()

private:
    // The preview's scene: a window with a parent, or one asked for the preview's scene.
    BOOL IsPreviewScene();
    void CreatePreviewCraft(int width, int height);
    void CreateFullScreenCraft(int width, int height, int nCraft);
    // The craft type (1 to 4) of one new craft, or 0 when no type is enabled.
    int ChooseCraftType();
    CMyBitmap256* CraftSheet(int nType);
    void CreateScenePalette();
    void DrawBackdrop(int width, int height);
    void AnimateStep();
};

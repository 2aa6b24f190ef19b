// The saver scene: set-up from the saved settings, the timer-driven animation and the palette
// messages.
#include "saver/SaverWnd.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/afx/CClientDC.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CString.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "res/resource_ids.h"
#include "saver/CraftMotion.h"
#include "saver/SavedSettings.h"
#include "sprites/Sprite.h"

namespace {

// Bitmap resources of the scene.
constexpr UINT kCraft1Sheet = IDB_TYPE1;
constexpr UINT kCraft2Sheet = IDB_TYPE2;
constexpr UINT kCraft3Sheet = IDB_TYPE3;
constexpr UINT kCraft4Sheet = IDB_TYPE4;
constexpr UINT kStarSheet = IDB_STARS;
constexpr UINT kPreviewCraftSheet = IDB_PREVIEW_CRAFT;

constexpr int kCraftFrames = 8;  // every craft sheet is 8 frames across, 1 down
constexpr int kStarFrames = 3;   // the star sheet is 3 across, 1 down
constexpr int kPreviewStarDivisor = 5;
constexpr int kMaxCraftSpeed = 3;
const CSize kPreviewVelocity(2, 1);

constexpr int kPaletteSize = 256;
constexpr int kFirstSheetEntry = 10;  // entries 0-9 and 246-255 are the system's static colours
constexpr int kLastSheetEntry = 245;

// Settings are read at the point of use, each with the scene's default; without an application
// object every read gives its default.
UINT ReadSetting(const char* name, int nDefault) {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileInt(settings::kSection, name, nDefault) : UINT(nDefault);
}

// A logical palette of 256 entries, laid out as the platform expects.
class ScenePaletteBuffer {
public:
    ScenePaletteBuffer()
        : m_words((sizeof(LOGPALETTE) + kPaletteSize * sizeof(PALETTEENTRY)) / 4 + 1) {
        Get()->palVersion = 0x300;
        Get()->palNumEntries = kPaletteSize;
    }
    LOGPALETTE* Get() { return reinterpret_cast<LOGPALETTE*>(m_words.data()); }
    PALETTEENTRY* Entries() { return Get()->palPalEntry; }

private:
    std::vector<std::uint32_t> m_words;
};

}  // namespace

int RandomRange(int lo, int hi) {
    long long span = static_cast<long long>(hi) - lo + 1;
    int r = std::rand();
    if (span <= 0) return lo;
    return static_cast<int>(lo + r % span);
}

BEGIN_MESSAGE_MAP(CSaverWnd, CSpriteWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CSaverWnd::CSaverWnd(BOOL bAutoDelete) : CSpriteWnd(bAutoDelete) {
    m_bAutoDelete = bAutoDelete;
    std::srand(GetTickCount());
}

CSaverWnd::~CSaverWnd() {
    // The palette may still be selected into the surfaces; the platform releases it there.
    delete m_pPalette;
    m_pPalette = nullptr;
    // Sprites of a later window must never report to this one once it is gone.
    if (g_pActiveSpriteWnd == this) g_pActiveSpriteWnd = nullptr;
    // The sheets go with the members (stars first, then craft 4 down to 1); the base then
    // deletes the sprites, which only point at them.
}

void CSaverWnd::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

int CSaverWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSpriteWnd::OnCreate(lpCreateStruct) == -1) return -1;

    g_pActiveSpriteWnd = this;
    m_bSceneReady = FALSE;

    CRect rect;
    GetWindowRect(&rect);
    const int width = rect.Width();
    const int height = rect.Height();

    // Read in both modes; only the full screen uses it.
    int nCraft = int(ReadSetting(settings::kUfoCount, settings::scene_default::kUfoCount));
    if (IsPreviewScene()) {
        CreatePreviewCraft(width, height);
    } else {
        CreateFullScreenCraft(width, height, nCraft);
    }
    CreateScenePalette();
    DrawBackdrop(width, height);
    m_bBounce = ReadSetting(settings::kMovement, settings::scene_default::kMovement) == 0;

    // What the sprites reported while being placed is dropped; the first paint composes all.
    ClearDirtyRects();
    m_bSceneReady = TRUE;
    SetTimer(kAnimationTimer, kAnimationIntervalMs, nullptr);
    return 0;
}

BOOL CSaverWnd::IsPreviewScene() { return GetParent() != nullptr || m_bPreviewScene; }

void CSaverWnd::CreatePreviewCraft(int width, int height) {
    m_bmpCraft1.LoadBitmapResource(kPreviewCraftSheet, TRUE);
    m_bmpCraft1.m_grid = CSize(kCraftFrames, 1);
    m_bmpStars.LoadBitmapResource(kStarSheet, TRUE);
    m_bmpStars.m_grid = CSize(kStarFrames, 1);

    CSprite* pSprite = new CSprite;
    pSprite->SetBitmap(&m_bmpCraft1, FALSE);
    pSprite->MoveTo(width / 2 - pSprite->m_size.cx / 2, height / 2 - pSprite->m_size.cy / 2, FALSE);
    pSprite->SetVelocity(kPreviewVelocity);
    m_sprites.Add(pSprite);
}

void CSaverWnd::CreateFullScreenCraft(int width, int height, int nCraft) {
    nCraft = std::min(nCraft, settings::scene_bound::kMaxUfoCount);  // 0 or less makes no craft

    m_bmpCraft1.LoadBitmapResource(kCraft1Sheet, TRUE);
    m_bmpCraft1.m_grid = CSize(kCraftFrames, 1);
    m_bmpCraft2.LoadBitmapResource(kCraft2Sheet, TRUE);
    m_bmpCraft2.m_grid = CSize(kCraftFrames, 1);
    m_bmpCraft3.LoadBitmapResource(kCraft3Sheet, TRUE);
    m_bmpCraft3.m_grid = CSize(kCraftFrames, 1);
    m_bmpCraft4.LoadBitmapResource(kCraft4Sheet, TRUE);
    m_bmpCraft4.m_grid = CSize(kCraftFrames, 1);
    m_bmpStars.LoadBitmapResource(kStarSheet, TRUE);
    m_bmpStars.m_grid = CSize(kStarFrames, 1);

    for (int i = 0; i < nCraft; ++i) {
        CSprite* pSprite = new CSprite;
        int nType = ChooseCraftType();
        if (nType != 0) {
            pSprite->SetBitmap(CraftSheet(nType), FALSE);
            pSprite->SetFrame(RandomRange(0, kCraftFrames - 1), FALSE);
        } else {
            pSprite->SetBitmap(&m_bmpCraft1, FALSE);
        }
        // A window smaller than a craft leaves no range to start in; such a craft starts at 0.
        int y = RandomRange(0, std::max(0, height - int(pSprite->m_size.cy)));
        int x = RandomRange(0, std::max(0, width - int(pSprite->m_size.cx)));
        pSprite->MoveTo(CPoint(x, y), FALSE);
        int vy = RandomRange(-kMaxCraftSpeed, kMaxCraftSpeed);
        int vx = RandomRange(-kMaxCraftSpeed, kMaxCraftSpeed);
        pSprite->SetVelocity(CSize(vx, vy));
        m_sprites.Add(pSprite);
    }
}

int CSaverWnd::ChooseCraftType() {
    int nFirstEnabled = 0;
    for (int t = 1; t <= 4 && nFirstEnabled == 0; ++t) {
        CString name;
        name.Format("Type%d", t);
        if (ReadSetting(name, settings::scene_default::kType) != 0) nFirstEnabled = t;
    }
    if (nFirstEnabled == 0) return 0;

    // Every enabled type is equally likely. The draws are bounded because the store may change
    // between the reads above and these; the first type found enabled is the fallback.
    for (int nDraw = 0; nDraw < kMaxTypeDraws; ++nDraw) {
        int t = RandomRange(1, 4);
        CString name;
        name.Format("Type%d", t);
        if (ReadSetting(name, settings::scene_default::kType) != 0) return t;
    }
    return nFirstEnabled;
}

CMyBitmap256* CSaverWnd::CraftSheet(int nType) {
    switch (nType) {
        case 2:
            return &m_bmpCraft2;
        case 3:
            return &m_bmpCraft3;
        case 4:
            return &m_bmpCraft4;
        default:
            return &m_bmpCraft1;
    }
}

void CSaverWnd::CreateScenePalette() {
    ScenePaletteBuffer merged;
    PALETTEENTRY* entries = merged.Entries();
    std::fill(entries, entries + kPaletteSize, PALETTEENTRY{0, 0, 0, 0});
    // The first sheet's palette holds the colours of every sheet; a sheet that failed to load
    // leaves black entries, which take the system's colours below.
    if (m_bmpCraft1.m_pPalette != nullptr) {
        m_bmpCraft1.m_pPalette->GetPaletteEntries(0, kPaletteSize, entries);
    }

    std::vector<PALETTEENTRY> system(kPaletteSize, PALETTEENTRY{0, 0, 0, 0});
    HDC hdc = ::GetDC(m_hWnd);
    ::GetSystemPaletteEntries(hdc, 0, kPaletteSize, system.data());
    ::ReleaseDC(m_hWnd, hdc);

    for (int i = 0; i < kPaletteSize; ++i) {
        PALETTEENTRY& e = entries[i];
        bool isStatic = i < kFirstSheetEntry || i > kLastSheetEntry;
        bool isBlack = e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0;
        if (isStatic || isBlack) {
            e = system[i];
        } else {
            e.peFlags = PC_NOCOLLAPSE;
        }
    }

    CPalette* pPalette = new CPalette;
    pPalette->CreatePalette(merged.Get());
    delete m_pPalette;
    m_pPalette = pPalette;

    m_dcBack.SelectPalette(m_pPalette, FALSE);
    m_dcBack.RealizePalette();
    m_dcWork.SelectPalette(m_pPalette, FALSE);
    m_dcWork.RealizePalette();
}

void CSaverWnd::DrawBackdrop(int width, int height) {
    if (ReadSetting(settings::kBackground, settings::scene_default::kBackground) != 0) {
        m_dcBack.PatBlt(0, 0, width, height, BLACKNESS);
        UINT nStars = ReadSetting(settings::kStars, settings::scene_default::kStars);
        if (IsPreviewScene()) nStars /= kPreviewStarDivisor;
        nStars = std::min(nStars, settings::scene_bound::kMaxStars);
        for (UINT i = 0; i < nStars; ++i) {
            int y = RandomRange(0, height);
            int x = RandomRange(0, width);
            int nFrame = RandomRange(0, kStarFrames - 1);
            m_bmpStars.DrawFrame(&m_dcBack, x, y, nFrame);
        }
        return;
    }

    // A copy of what lay under the window: the parent's top left in the preview, the screen
    // before the saver shows on full screen.
    CWnd* pParent = GetParent();
    HWND hSource = pParent != nullptr ? pParent->GetSafeHwnd() : ::GetDesktopWindow();
    HDC hdc = ::GetDC(hSource);
    ::BitBlt(m_dcBack.GetSafeHdc(), 0, 0, width, height, hdc, 0, 0, SRCCOPY);
    ::ReleaseDC(hSource, hdc);
}

void CSaverWnd::OnTimer(UINT nIDEvent) {
    if (nIDEvent == kAnimationTimer) AnimateStep();
    CSpriteWnd::OnTimer(nIDEvent);
}

void CSaverWnd::AnimateStep() {
    CRect bounds;
    GetClientRect(&bounds);
    for (int i = 0; i < int(m_sprites.GetSize()); ++i) {
        CSprite* pSprite = m_sprites.GetSprite(i);
        if (pSprite == nullptr) continue;
        CPoint pos = pSprite->m_ptPos;
        CSize velocity = pSprite->GetVelocity();
        craft_motion::Advance(pos, velocity, pSprite->m_size, bounds, m_bBounce);
        if (m_bBounce) pSprite->SetVelocity(velocity);
        pSprite->MoveTo(pos.x, pos.y, FALSE);
        pSprite->NextFrame(FALSE);
    }
    FlushDirtyRects();
}

void CSaverWnd::OnDestroy() {
    CWnd::OnDestroy();
    KillTimer(kAnimationTimer);
}

BOOL CSaverWnd::OnQueryNewPalette() {
    if (m_pPalette != nullptr) {
        UINT nMapped = 0;
        {
            CClientDC dc(this);
            CPalette* pOld = dc.SelectPalette(m_pPalette, FALSE);
            nMapped = dc.RealizePalette();
            if (pOld != nullptr) dc.SelectPalette(pOld, FALSE);
        }
        if (nMapped != 0) {
            InvalidateRect(nullptr, TRUE);
            UpdateWindow();
        }
    }
    return CWnd::OnQueryNewPalette();
}

void CSaverWnd::OnPaletteChanged(CWnd* pFocusWnd) {
    if (pFocusWnd == this) return;
    OnQueryNewPalette();
}

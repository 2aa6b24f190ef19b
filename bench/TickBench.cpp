// One animation tick of the sprite engine: 40 craft on a 1920x1080 sprite window on the headless
// screen, each moved and stepped to its next frame without flushing, then one flush that
// composes and presents the dirty rectangles. The baseline, measured in the same run, copies the
// same rectangles with memcpy row by row, background to work surface and work surface to screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "gfx/MyBitmap256.h"
#include "platform/afx/CPalette.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/win/WinUser.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWnd.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kCraft = 40;
constexpr UINT kSheets[] = {134, 141, 146, 149};

// The scene: the four craft sheets, the window and its craft, moving with fixed-seed velocities.
class TickScene {
public:
    TickScene() {
        m_previous = backend::Install(std::make_unique<backend::HeadlessBackend>(kWidth, kHeight));
        for (int i = 0; i < 4; ++i) {
            m_sheets[i].LoadBitmapResource(kSheets[i], TRUE);
            m_sheets[i].m_grid = CSize(8, 1);
        }
        m_wnd = new CSpriteWnd(FALSE);
        m_wnd->CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr);
        g_pActiveSpriteWnd = m_wnd;
        m_wnd->m_pPalette = m_sheets[0].m_pPalette;
        for (CDC* dc : {&m_wnd->m_dcBack, &m_wnd->m_dcWork}) {
            dc->SelectPalette(m_wnd->m_pPalette, FALSE);
            dc->RealizePalette();
        }
        m_wnd->m_dcBack.PatBlt(0, 0, kWidth, kHeight, BLACKNESS);

        std::mt19937 random(1234);
        auto range = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        for (int i = 0; i < kCraft; ++i) {
            auto* craft = new CSprite;
            craft->SetBitmap(&m_sheets[range(0, 3)], FALSE);
            craft->SetFrame(range(0, 7), FALSE);
            craft->MoveTo(range(0, kWidth - craft->m_size.cx), range(0, kHeight - craft->m_size.cy), FALSE);
            int vx = 0, vy = 0;
            while (vx == 0 && vy == 0) {
                vx = range(-3, 3);
                vy = range(-3, 3);
            }
            craft->SetVelocity(CSize(vx, vy));
            m_wnd->m_sprites.Add(craft);
        }
        m_wnd->ClearDirtyRects();
        m_wnd->m_bSceneReady = TRUE;
        PumpPlatform();
    }

    ~TickScene() {
        m_wnd->m_pPalette = nullptr;  // the first sheet owns it
        m_wnd->DestroyWindow();
        delete m_wnd;
        backend::Install(std::move(m_previous));
    }

    // Moves every craft by its velocity, bouncing at the edges, and steps its frame.
    void Move() {
        for (int i = 0; i < m_wnd->m_sprites.GetSize(); ++i) {
            CSprite* craft = m_wnd->m_sprites.GetSprite(i);
            CSize v = craft->GetVelocity();
            const CPoint p = craft->m_ptPos;
            if ((p.x + v.cx < 0) || (p.x + craft->m_size.cx + v.cx > kWidth)) v.cx = -v.cx;
            if ((p.y + v.cy < 0) || (p.y + craft->m_size.cy + v.cy > kHeight)) v.cy = -v.cy;
            craft->SetVelocity(v);
            craft->MoveTo(p.x + v.cx, p.y + v.cy, FALSE);
            craft->NextFrame(FALSE);
        }
    }

    std::vector<RECT> Queued() const {
        std::vector<RECT> rects;
        POSITION pos = m_wnd->m_dirtyList.GetHeadPosition();
        while (pos) rects.push_back(*static_cast<const RECT*>(m_wnd->m_dirtyList.GetNext(pos)));
        return rects;
    }

    // Lets the platform hand what was drawn to the headless screen, as the message loop does.
    static void PumpPlatform() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }

private:
    std::unique_ptr<backend::Backend> m_previous;
    CMyBitmap256 m_sheets[4];
    CSpriteWnd* m_wnd = nullptr;
};

// The memcpy baseline over recorded ticks' rectangles, 4 bytes a pixel; seconds per tick.
double MemcpyBaselineSeconds(const std::vector<std::vector<RECT>>& ticks) {
    std::vector<std::uint32_t> back(std::size_t(kWidth) * kHeight, 1), work(back.size()), screen(back.size());
    auto copy = [](std::vector<std::uint32_t>& to, const std::vector<std::uint32_t>& from, const RECT& r) {
        const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, kWidth);
        const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, kHeight);
        if (left >= right) return;
        for (int y = top; y < bottom; ++y) {
            const std::size_t row = std::size_t(y) * kWidth + left;
            std::memcpy(&to[row], &from[row], std::size_t(right - left) * 4);
        }
    };
    const int repeats = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int rep = 0; rep < repeats; ++rep)
        for (const auto& tick : ticks) {
            for (const RECT& r : tick) copy(work, back, r);
            for (const RECT& r : tick) copy(screen, work, r);
            benchmark::DoNotOptimize(screen.data());
            benchmark::ClobberMemory();
        }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (double(repeats) * ticks.size());
}

void RunTick(benchmark::State& state, bool toScreen) {
    TickScene scene;
    // Record the rectangles of a run of ticks for the baseline; the tick's statistics stay the
    // same afterwards (same craft, same speeds).
    std::vector<std::vector<RECT>> recorded;
    for (int i = 0; i < 500; ++i) {
        scene.Move();
        recorded.push_back(scene.Queued());
        CSpriteWnd::FlushDirtyRects();
        if (toScreen) TickScene::PumpPlatform();
    }
    const double baseline = MemcpyBaselineSeconds(recorded);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Move();
        CSpriteWnd::FlushDirtyRects();
        if (toScreen) TickScene::PumpPlatform();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perTick = elapsed.count() / double(state.iterations());
    state.counters["baseline_us"] = baseline * 1e6;
    state.counters["vs_memcpy"] = perTick / baseline;
}

// Compose and present into the window's pixels (the program's own work in a tick).
void BM_Tick40Craft(benchmark::State& state) { RunTick(state, false); }
// The same plus the platform's hand-over of the presented rectangles to the headless screen.
void BM_Tick40CraftToScreen(benchmark::State& state) { RunTick(state, true); }

BENCHMARK(BM_Tick40Craft)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick40CraftToScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

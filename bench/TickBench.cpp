// One animation tick of the sprite engine: 40 craft on a 1920x1080 sprite window on the headless
// screen, each moved and stepped to its next frame without flushing, then one flush that
// composes and presents the dirty rectangles. The baseline, measured in the same run, copies the
// same rectangles with memcpy row by row, background to work surface and work surface to screen,
// interleaved with the ticks; the floor copies them once, background to the presented buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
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
        m_wnd->CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                               nullptr);
        g_pActiveSpriteWnd = m_wnd;
        m_wnd->m_pPalette = m_sheets[0].m_pPalette;
        for (CDC* dc : {&m_wnd->m_dcBack, &m_wnd->m_dcWork}) {
            dc->SelectPalette(m_wnd->m_pPalette, FALSE);
            dc->RealizePalette();
        }
        m_wnd->m_dcBack.PatBlt(0, 0, kWidth, kHeight, BLACKNESS);

        std::mt19937 random(1234);
        auto range = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        for (int i = 0; i < kCraft; ++i) {
            auto* craft = new CSprite;
            craft->SetBitmap(&m_sheets[range(0, 3)], FALSE);
            craft->SetFrame(range(0, 7), FALSE);
            craft->MoveTo(range(0, kWidth - craft->m_size.cx), range(0, kHeight - craft->m_size.cy),
                          FALSE);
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

// The C library's memcpy, called through a pointer: otherwise the compiler expands the row copy
// inline into a string instruction that is several times slower than the library for rows of a
// few hundred bytes, and the baseline would flatter the tick.
void* (*volatile g_memcpy)(void*, const void*, std::size_t) = std::memcpy;

// The baseline: the same rectangles copied row by row with memcpy, 4 bytes a pixel, once from a
// background buffer to a work buffer and once from the work buffer to a screen buffer.
class MemcpyBaseline {
public:
    MemcpyBaseline()
        : m_back(std::size_t(kWidth) * kHeight, 1),
          m_work(m_back.size()),
          m_screen(m_back.size()) {}

    void Run(const std::vector<RECT>& rects) {
        for (const RECT& r : rects) Copy(m_work, m_back, r);
        for (const RECT& r : rects) Copy(m_screen, m_work, r);
        benchmark::DoNotOptimize(m_screen.data());
        benchmark::ClobberMemory();
    }

private:
    static void Copy(std::vector<std::uint32_t>& to, const std::vector<std::uint32_t>& from,
                     const RECT& r) {
        const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, kWidth);
        const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, kHeight);
        if (left >= right) return;
        for (int y = top; y < bottom; ++y) {
            const std::size_t row = std::size_t(y) * kWidth + left;
            g_memcpy(&to[row], &from[row], std::size_t(right - left) * 4);
        }
    }

    std::vector<std::uint32_t> m_back, m_work, m_screen;
};

// The floor: the same rectangles copied once, 4 bytes a pixel, from a background buffer into a
// presented buffer, with memcpy row by row. Nothing can show a tick's pixels for less.
class FloorReplay {
public:
    FloorReplay() : m_back(std::size_t(kWidth) * kHeight, 1), m_presented(m_back.size()) {}

    void Run(const std::vector<RECT>& rects) {
        for (const RECT& r : rects) {
            const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, kWidth);
            const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, kHeight);
            if (left >= right) continue;
            for (int y = top; y < bottom; ++y) {
                const std::size_t row = std::size_t(y) * kWidth + left;
                g_memcpy(&m_presented[row], &m_back[row], std::size_t(right - left) * 4);
            }
        }
        benchmark::DoNotOptimize(m_presented.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::uint32_t> m_back, m_presented;
};

double Seconds(std::chrono::steady_clock::time_point from,
               std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Each iteration times one tick and then the baseline over that tick's rectangles, so that both
// run under the same conditions (cache, frequency, the machine's other load) and vs_memcpy
// compares like with like. The reported time is the tick's alone. Paced, an untimed pause before
// the tick gives the rhythm of the running saver: its timer fires every 10 ms, and in between the
// rest of the machine takes the caches, so a tick finds its surfaces cold. The baseline and the
// floor then get the same pause before each of them: the floor program beside the running saver
// sleeps between its ticks just the same.
void RunTick(benchmark::State& state, bool toScreen, int pauseMs = 0) {
    TickScene scene;
    MemcpyBaseline baseline;
    FloorReplay floorReplay;
    // Settle the scene (bounces spread the craft) and warm the caches.
    for (int i = 0; i < 200; ++i) {
        scene.Move();
        const std::vector<RECT> rects = scene.Queued();
        CSpriteWnd::FlushDirtyRects();
        TickScene::PumpPlatform();
        baseline.Run(rects);
        floorReplay.Run(rects);
    }

    double tickSeconds = 0, baselineSeconds = 0, floorSeconds = 0, pixels = 0, rectCount = 0;
    double presentedRects = 0;
    auto pause = [pauseMs] {
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    };
    for (auto _ : state) {
        pause();
        using Clock = std::chrono::steady_clock;
        const Clock::time_point t0 = Clock::now();
        scene.Move();
        const Clock::time_point t1 = Clock::now();
        const std::vector<RECT> rects = scene.Queued();  // not part of the tick
        const Clock::time_point t2 = Clock::now();
        CSpriteWnd::FlushDirtyRects();
        if (toScreen) TickScene::PumpPlatform();
        const Clock::time_point t3 = Clock::now();
        // Whatever runs first after a pause finds the caches cold: each gets a pause of its own.
        pause();
        const Clock::time_point t3b = Clock::now();
        baseline.Run(rects);
        const Clock::time_point t4 = Clock::now();
        pause();
        const Clock::time_point t4b = Clock::now();
        floorReplay.Run(rects);
        const Clock::time_point t5 = Clock::now();
        // The saver presents every tick, so the program-only variants present too, untimed:
        // otherwise the next tick would pay for the window's unpresented drawing, which the
        // running saver never does.
        if (!toScreen) TickScene::PumpPlatform();

        const double tick = Seconds(t0, t1) + Seconds(t2, t3);
        state.SetIterationTime(tick);
        tickSeconds += tick;
        baselineSeconds += Seconds(t3b, t4);
        floorSeconds += Seconds(t4b, t5);
        if (backend::HeadlessBackend* screen = backend::Headless())
            presentedRects += double(screen->lastFlushRects.size());
        for (const RECT& r : rects) {
            rectCount += 1;
            const int w = std::min<int>(r.right, kWidth) - std::max<int>(r.left, 0);
            const int h = std::min<int>(r.bottom, kHeight) - std::max<int>(r.top, 0);
            if (w > 0 && h > 0) pixels += double(w) * h;
        }
    }
    const double n = double(state.iterations());
    state.counters["baseline_us"] = baselineSeconds / n * 1e6;
    state.counters["dirty_px"] = pixels / n;
    state.counters["rects"] = rectCount / n;
    if (toScreen) state.counters["presented_rects"] = presentedRects / n;
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["vs_memcpy"] = tickSeconds / baselineSeconds;
    state.counters["vs_floor"] = tickSeconds / floorSeconds;
}

// Compose and present into the window's pixels (the program's own work in a tick); the hand-over
// to the screen between ticks is not timed.
void BM_Tick40Craft(benchmark::State& state) { RunTick(state, false); }
// The same plus the platform's hand-over of the presented rectangles to the headless screen.
void BM_Tick40CraftToScreen(benchmark::State& state) { RunTick(state, true); }
// The program's work in a tick at the saver's pace, 10 ms apart, presented untimed in between.
void BM_Tick40CraftPaced(benchmark::State& state) { RunTick(state, false, 10); }

BENCHMARK(BM_Tick40Craft)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick40CraftToScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The same to the screen, at the saver's pace.
void BM_Tick40CraftToScreenPaced(benchmark::State& state) { RunTick(state, true, 10); }

BENCHMARK(BM_Tick40CraftPaced)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_Tick40CraftToScreenPaced)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

}  // namespace

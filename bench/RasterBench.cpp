// The raster operations of composition at 32 bits, through BitBlt between memory device
// contexts as the program calls them: copy (SRCCOPY), AND (SRCAND), source AND NOT destination
// (SRCERASE) and the transparent two-blit draw (mask SRCERASE, then image SRCERASE), on a
// sprite-sized 100x60 rectangle and on a whole 1920x1080 frame of 1920x1080 surfaces.
//
// Each case reports Gpix/s and vs_memcpy: its time per call divided by the time of copying the
// same rectangle's bytes row by row with memcpy between the same surfaces, timed for as many
// copies right after the case itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "gfx/Display.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"

namespace {

constexpr int kSurfaceWidth = 1920;
constexpr int kSurfaceHeight = 1080;

// Display-format memory surfaces and a monochrome mask, filled with varied pixels.
struct Surfaces {
    HDC work, back, image, mask;

    static HDC Make(HBITMAP bitmap) {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        return dc;
    }

    Surfaces() {
        gfx::Display::Reset(32);
        work = Make(CreateCompatibleBitmap(nullptr, kSurfaceWidth, kSurfaceHeight));
        back = Make(CreateCompatibleBitmap(nullptr, kSurfaceWidth, kSurfaceHeight));
        image = Make(CreateCompatibleBitmap(nullptr, kSurfaceWidth, kSurfaceHeight));
        mask = Make(CreateBitmap(kSurfaceWidth, kSurfaceHeight, 1, 1, nullptr));
        for (int y = 0; y < kSurfaceHeight; y += 7)
            for (int x = 0; x < kSurfaceWidth; x += 5) {
                const COLORREF c =
                    (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) & 0xFFFFFF;
                SetPixel(back, x, y, c);
                SetPixel(image, x, y, c ^ 0x5A5A5A);
                SetPixel(mask, x, y, (x / 5 + y / 7) % 3 == 0 ? RGB(255, 255, 255) : 0);
            }
    }
};

Surfaces& Shared() {
    static Surfaces surfaces;
    return surfaces;
}

// The pixels behind a memory context's bitmap, for the memcpy baseline.
gfx::Surface& PixelsOf(HDC dc) {
    return *win::gdi::PixelAccess::ChangeBitmap(win::gdi::FindDC(dc)->bitmap);
}

// Row-by-row memcpy of a w x h rectangle between the benchmark's own surfaces, the way a plain
// copy of the same bytes would go.
void CopyRows(gfx::Surface& to, const gfx::Surface& from, int w, int h) {
    for (int y = 0; y < h; ++y) std::memcpy(to.Row32(y), from.Row32(y), std::size_t(w) * 4);
    benchmark::ClobberMemory();
}

// Seconds per CopyRows, timed over `count` copies right after the operation was timed, so that
// both see the same machine.
double MemcpySeconds(int w, int h, std::int64_t count) {
    Surfaces& s = Shared();
    gfx::Surface& to = PixelsOf(s.work);
    const gfx::Surface& from = PixelsOf(s.back);
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < count; ++i) CopyRows(to, from, w, h);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / double(count);
}

enum class Op { Copy, And, Erase, TransparentDraw };

void RunRaster(benchmark::State& state, Op op) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Surfaces& s = Shared();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        switch (op) {
            case Op::Copy:
                BitBlt(s.work, 0, 0, w, h, s.back, 0, 0, SRCCOPY);
                break;
            case Op::And:
                BitBlt(s.work, 0, 0, w, h, s.back, 0, 0, SRCAND);
                break;
            case Op::Erase:
                BitBlt(s.work, 0, 0, w, h, s.back, 0, 0, SRCERASE);
                break;
            case Op::TransparentDraw:
                BitBlt(s.work, 0, 0, w, h, s.mask, 0, 0, SRCERASE);
                BitBlt(s.work, 0, 0, w, h, s.image, 0, 0, SRCERASE);
                break;
        }
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double perCall = took.count() / double(state.iterations());
    const double memcpySeconds = MemcpySeconds(w, h, state.iterations());
    state.counters["Gpix/s"] = benchmark::Counter(double(w) * h * double(state.iterations()) / 1e9,
                                                  benchmark::Counter::kIsRate);
    state.counters["vs_memcpy"] = perCall / memcpySeconds;
}

void BM_Memcpy(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Surfaces& s = Shared();
    gfx::Surface& to = PixelsOf(s.work);
    const gfx::Surface& from = PixelsOf(s.back);
    for (auto _ : state) CopyRows(to, from, w, h);
    state.counters["Gpix/s"] = benchmark::Counter(double(w) * h * double(state.iterations()) / 1e9,
                                                  benchmark::Counter::kIsRate);
}

void BM_Copy(benchmark::State& state) { RunRaster(state, Op::Copy); }
void BM_And(benchmark::State& state) { RunRaster(state, Op::And); }
void BM_SourceAndNotDestination(benchmark::State& state) { RunRaster(state, Op::Erase); }
void BM_TransparentDraw(benchmark::State& state) { RunRaster(state, Op::TransparentDraw); }

#define RASTER_SIZES ->Args({100, 60})->Args({1920, 1080})
BENCHMARK(BM_Memcpy) RASTER_SIZES;
BENCHMARK(BM_Copy) RASTER_SIZES;
BENCHMARK(BM_And) RASTER_SIZES;
BENCHMARK(BM_SourceAndNotDestination) RASTER_SIZES;
BENCHMARK(BM_TransparentDraw) RASTER_SIZES;

}  // namespace

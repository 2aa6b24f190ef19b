// Cost of presenting through the X11 backend: one Present + Flush of a sprite-sized rectangle
// (100x60) and of a whole 1920x1080 frame, through MIT-SHM and through plain XPutImage, with
// memcpy of the same bytes as the baseline. Needs DISPLAY (an Xvfb of 1920x1080x24 is the
// reference); every case reports itself skipped without one. Presenting is timed by the wall
// clock: most of the work happens in the server, not in this process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Factory.h"

namespace {

struct PresentSetup {
    std::unique_ptr<backend::Backend> display;
    backend::NativeId window = 0;
    std::string error;
};

PresentSetup Open(bool sharedMemory, int width, int height) {
    PresentSetup setup;
    if (std::getenv("DISPLAY") == nullptr) {
        setup.error = "DISPLAY is not set";
        return setup;
    }
    setup.display = backend::x11::Open({"", sharedMemory}, &setup.error);
    if (!setup.display) {
        return setup;
    }
    if (sharedMemory && !backend::x11::UsesSharedMemory(*setup.display)) {
        setup.error = "the display offers no shared memory";
        setup.display.reset();
        return setup;
    }
    backend::WindowSpec request;
    request.width = width;
    request.height = height;
    request.fullScreen = true;  // no window manager may move it, nothing covers it
    setup.window = setup.display->CreateWindow(request);
    setup.display->ShowWindow(setup.window, true);
    backend::Event event;
    while (setup.display->NextEvent(&event, 200)) {
    }
    const backend::PixelBuffer buffer = setup.display->WindowBuffer(setup.window);
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            buffer.pixels[std::size_t(y) * std::size_t(buffer.stride) + std::size_t(x)] =
                std::uint32_t(x * 2654435761u ^ y * 40503u) & 0xFFFFFF;
        }
    }
    return setup;
}

void PresentAndFlush(benchmark::State& state, bool sharedMemory, int rectWidth, int rectHeight) {
    PresentSetup setup = Open(sharedMemory, 1920, 1080);
    if (!setup.display) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    const int screenWidth = std::min(setup.display->ScreenWidth(), 1920);
    const int screenHeight = std::min(setup.display->ScreenHeight(), 1080);
    rectWidth = std::min(rectWidth, screenWidth);
    rectHeight = std::min(rectHeight, screenHeight);
    int step = 0;
    for (auto _ : state) {
        // A different place each time, as sprites move.
        const backend::BRect rect{(step * 37) % (screenWidth - rectWidth + 1),
                                  (step * 23) % (screenHeight - rectHeight + 1), rectWidth,
                                  rectHeight};
        ++step;
        setup.display->Present(setup.window, &rect, 1);
        setup.display->Flush();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(rectWidth) * rectHeight * 4);
}

void MemcpyBaseline(benchmark::State& state, int width, int height) {
    std::vector<std::uint32_t> from(std::size_t(1920) * 1080, 0x123456);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(&to[std::size_t(y) * 1920], &from[std::size_t(y) * 1920],
                        std::size_t(width) * 4);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
}

void BM_Memcpy_100x60(benchmark::State& state) { MemcpyBaseline(state, 100, 60); }
void BM_Memcpy_1920x1080(benchmark::State& state) { MemcpyBaseline(state, 1920, 1080); }
void BM_PresentShm_100x60(benchmark::State& state) { PresentAndFlush(state, true, 100, 60); }
void BM_PresentPlain_100x60(benchmark::State& state) { PresentAndFlush(state, false, 100, 60); }
void BM_PresentShm_1920x1080(benchmark::State& state) { PresentAndFlush(state, true, 1920, 1080); }
void BM_PresentPlain_1920x1080(benchmark::State& state) {
    PresentAndFlush(state, false, 1920, 1080);
}

BENCHMARK(BM_Memcpy_100x60);
BENCHMARK(BM_PresentShm_100x60)->UseRealTime();
BENCHMARK(BM_PresentPlain_100x60)->UseRealTime();
BENCHMARK(BM_Memcpy_1920x1080);
BENCHMARK(BM_PresentShm_1920x1080)->UseRealTime();
BENCHMARK(BM_PresentPlain_1920x1080)->UseRealTime();

}  // namespace

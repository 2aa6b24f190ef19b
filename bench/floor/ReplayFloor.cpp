// The one-copy floor of the running saver: a program that makes the saver's dirty rectangles
// (craft of the four sheets' frame sizes, moving and bouncing as the scene's craft do, each
// move queued as the sprite window queues it) and shows them on a full-screen window through
// the platform's display backend (XShmPutImage and one XSync per tick on X11) at 100 ticks a
// second, copying each pixel once, from a background buffer into the presented buffer. Run it
// beside the saver under the same X server to compare CPU time.
//
//   replay_floor [craft=40] [seconds=30]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "gfx/MyBitmap256.h"
#include "platform/backend/Backend.h"

namespace {

struct Rect {
    int left, top, right, bottom;
};

struct Craft {
    int x, y, cx, cy, vx, vy;
};

int Range(int lo, int hi) { return lo + std::rand() % (hi - lo + 1); }

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The sprite window's queue: a rectangle that shares a pixel with the head grows the head.
void Queue(std::vector<Rect>& queue, const Rect& r) {
    if (!queue.empty() && Overlap(queue.back(), r)) {
        Rect& h = queue.back();
        h = {std::min(h.left, r.left), std::min(h.top, r.top), std::max(h.right, r.right),
             std::max(h.bottom, r.bottom)};
        return;
    }
    queue.push_back(r);
}

}  // namespace

int main(int argc, char** argv) {
    const int craftCount = argc > 1 ? std::max(0, std::atoi(argv[1])) : 40;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    backend::Backend& be = backend::Current();
    const int width = be.ScreenWidth(), height = be.ScreenHeight();

    // The frame sizes of the four craft sheets, as the saver loads them.
    int sizes[4][2];
    const unsigned sheets[] = {134, 141, 146, 149};
    for (int i = 0; i < 4; ++i) {
        CMyBitmap256 sheet;
        sheet.LoadBitmapResource(sheets[i], TRUE);
        sheet.m_grid = CSize(8, 1);
        sizes[i][0] = sheet.GetFrameSize().cx;
        sizes[i][1] = sheet.GetFrameSize().cy;
    }
    std::srand(1234);
    std::vector<Craft> craft;
    for (int i = 0; i < craftCount; ++i) {
        const int t = Range(0, 3);
        Craft c{0, 0, sizes[t][0], sizes[t][1], 0, 0};
        c.y = Range(0, height - c.cy);
        c.x = Range(0, width - c.cx);
        c.vy = Range(-3, 3);
        c.vx = Range(-3, 3);
        craft.push_back(c);
    }

    backend::WindowSpec request;
    request.width = width;
    request.height = height;
    request.fullScreen = true;
    request.blankCursor = true;
    const backend::NativeId id = be.CreateWindow(request);
    if (!id) {
        std::fprintf(stderr, "replay_floor: cannot create the window\n");
        return 1;
    }
    be.ShowWindow(id, true);
    std::vector<std::uint32_t> background(std::size_t(width) * height);
    for (std::size_t i = 0; i < background.size(); ++i)
        background[i] = (i * 2654435761u) % 97 == 0 ? 0x00FFFFFFu : 0;

    std::vector<Rect> queue;
    std::vector<backend::BRect> rects;
    long long pixels = 0, ticks = 0, rectTotal = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    Clock::time_point next = Clock::now();
    while (Clock::now() < end) {
        queue.clear();
        for (Craft& c : craft) {
            const Rect before{c.x, c.y, c.x + c.cx, c.y + c.cy};
            if (c.x + c.cx >= width) c.vx = -c.vx;
            if (c.y + c.cy >= height) c.vy = -c.vy;
            if (c.x < 0) c.vx = -c.vx;
            if (c.y < 0) c.vy = -c.vy;
            c.x += c.vx;
            c.y += c.vy;
            Queue(queue, before);
            Queue(queue, Rect{c.x, c.y, c.x + c.cx, c.y + c.cy});
        }
        const backend::PixelBuffer buf = be.WindowBuffer(id);
        rects.clear();
        for (const Rect& q : queue) {
            const int l = std::max(q.left, 0), t = std::max(q.top, 0);
            const int r = std::min(q.right, buf.width), b = std::min(q.bottom, buf.height);
            if (r <= l || b <= t) continue;
            for (int y = t; y < b; ++y)
                std::memcpy(buf.pixels + std::size_t(y) * buf.stride + l,
                            &background[std::size_t(y) * width + l], std::size_t(r - l) * 4);
            rects.push_back({l, t, r - l, b - t});
            pixels += (long long)(r - l) * (b - t);
        }
        rectTotal += (long long)rects.size();
        be.Present(id, rects.data(), int(rects.size()));
        be.Flush();
        ++ticks;
        // 100 ticks a second; events are read while waiting, as the saver's loop does.
        next += std::chrono::milliseconds(10);
        backend::Event ev;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            if (left <= 0 || !be.NextEvent(&ev, int(left))) break;
        }
    }
    std::printf("replay_floor: %lld ticks, %.0f px and %.1f rectangles a tick\n", ticks,
                ticks ? double(pixels) / double(ticks) : 0.0,
                ticks ? double(rectTotal) / double(ticks) : 0.0);
    be.DestroyWindow(id);
    return 0;
}

// The ring of buffers behind a Wayland surface: a buffer the compositor holds is never written,
// and whichever buffer a frame goes into ends up showing exactly the window's pixels, because
// the areas other frames changed are copied forward into it first.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/backend/wayland/WaylandBufferRing.h"

namespace {

using backend::BRect;
using backend::wayland::BufferRing;

constexpr int kWidth = 64;
constexpr int kHeight = 40;

struct Ring {
    explicit Ring(int count) : ring(kWidth, kHeight), window(kWidth * kHeight, 0) {
        buffers.assign(std::size_t(count), std::vector<std::uint32_t>(kWidth * kHeight, 0xDEAD));
        for (auto& b : buffers) ring.AddBuffer(b.data(), kWidth);
    }
    void Paint(const BRect& r, std::uint32_t colour) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) window[std::size_t(y * kWidth + x)] = colour;
    }
    BufferRing ring;
    std::vector<std::uint32_t> window;
    std::vector<std::vector<std::uint32_t>> buffers;
};

TEST(WaylandBufferRing, AHeldBufferIsNeverChosenNorWritten) {
    Ring r(2);
    const int first = r.ring.FreeBuffer();
    ASSERT_GE(first, 0);
    ASSERT_GT(r.ring.Write(first, r.window.data(), kWidth, {BRect{0, 0, kWidth, kHeight}}), 0);
    const int second = r.ring.FreeBuffer();
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first) << "the compositor still holds the first";
    ASSERT_GT(r.ring.Write(second, r.window.data(), kWidth, {BRect{0, 0, 4, 4}}), 0);
    EXPECT_EQ(r.ring.FreeBuffer(), -1) << "both are held";
    const std::vector<std::uint32_t> before = r.buffers[std::size_t(first)];
    r.Paint(BRect{0, 0, 8, 8}, 0x123456);
    EXPECT_EQ(r.ring.Write(first, r.window.data(), kWidth, {BRect{0, 0, 8, 8}}), -1);
    EXPECT_EQ(r.buffers[std::size_t(first)], before) << "a held buffer was written";
    r.ring.Release(first);
    EXPECT_EQ(r.ring.FreeBuffer(), first);
}

TEST(WaylandBufferRing, TheBufferCommittedLastIsReusedWithOnlyTheNewDamageCopied) {
    Ring r(3);
    const int first = r.ring.FreeBuffer();
    r.ring.Write(first, r.window.data(), kWidth, {BRect{0, 0, kWidth, kHeight}});
    r.ring.Release(first);
    // Released before the next frame, as a compositor that copies at once releases it: the same
    // buffer again, and only the frame's own rectangle copied.
    EXPECT_EQ(r.ring.FreeBuffer(), first);
    r.Paint(BRect{10, 10, 5, 3}, 0xFF0000);
    EXPECT_EQ(r.ring.Write(first, r.window.data(), kWidth, {BRect{10, 10, 5, 3}}), 15);
    EXPECT_EQ(r.buffers[std::size_t(first)], r.window);
}

TEST(WaylandBufferRing, EveryBufferWrittenShowsTheWholeWindowWhateverTheReleaseOrder) {
    std::mt19937 random(42);
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        Ring r(count);
        std::vector<int> held;
        std::vector<BRect> damage;  // painted since the last frame went out
        for (int frame = 0; frame < 300; ++frame) {
            // The compositor lets go of some buffers, in any order.
            for (std::size_t i = 0; i < held.size();) {
                if (random() % 2) {
                    r.ring.Release(held[i]);
                    held.erase(held.begin() + std::ptrdiff_t(i));
                } else {
                    ++i;
                }
            }
            const int n = 1 + int(random() % 4);
            for (int k = 0; k < n; ++k) {
                BRect rect{int(random() % kWidth), int(random() % kHeight), 1 + int(random() % 20),
                           1 + int(random() % 12)};
                rect.w = std::min(rect.w, kWidth - rect.x);
                rect.h = std::min(rect.h, kHeight - rect.y);
                r.Paint(rect, std::uint32_t(frame * 7 + k));
                damage.push_back(rect);
            }
            const int index = r.ring.FreeBuffer();
            if (index < 0) {
                // Every buffer held: the frame waits; its damage goes with the next one.
                r.ring.Release(held.front());
                held.erase(held.begin());
                continue;
            }
            for (int h : held) ASSERT_NE(index, h);
            ASSERT_GE(r.ring.Write(index, r.window.data(), kWidth, damage), 0);
            ASSERT_EQ(r.buffers[std::size_t(index)], r.window) << "frame " << frame;
            held.push_back(index);
            damage.clear();
        }
    }
}

TEST(WaylandBufferRing, ManyStaleAreasBecomeTheirBoundingBoxAndStillCatchUp) {
    Ring r(2);
    const int a = r.ring.FreeBuffer();
    r.ring.Write(a, r.window.data(), kWidth, {BRect{0, 0, kWidth, kHeight}});
    const int b = r.ring.FreeBuffer();
    r.ring.Write(b, r.window.data(), kWidth, {BRect{0, 0, kWidth, kHeight}});
    r.ring.Release(b);
    // Many small frames go into b while a stays held; a falls behind by all of them.
    for (int i = 0; i < 40; ++i) {
        const BRect rect{i % kWidth, (i * 3) % kHeight, 1, 1};
        r.Paint(rect, 0x100 + std::uint32_t(i));
        ASSERT_GE(r.ring.Write(b, r.window.data(), kWidth, {rect}), 0);
        r.ring.Release(b);
    }
    EXPECT_LE(r.ring.Stale(a).size(), BufferRing::kStaleLimit);
    r.ring.Release(a);
    // Written at last, a catches up with every frame it missed.
    ASSERT_GE(r.ring.Write(a, r.window.data(), kWidth, {}), 0);
    EXPECT_EQ(r.buffers[std::size_t(a)], r.window);
}

}  // namespace

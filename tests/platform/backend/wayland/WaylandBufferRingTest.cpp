// The ring of buffers behind a Wayland surface: a buffer the compositor holds is never written,
// and whichever buffer a frame goes into ends up showing exactly the window's pixels, because
// the areas other frames changed are copied forward into it first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/backend/wayland/WaylandBufferRing.h"

namespace {

using backend::BRect;
using backend::wayland::BufferRing;
using backend::wayland::FramePiece;

constexpr int kWidth = 64;
constexpr int kHeight = 40;

// A rectangle somewhere on the surface, at most maxW x maxH, clipped to it.
BRect RandomRect(std::mt19937& random, int maxW, int maxH) {
    BRect rect{int(random() % kWidth), int(random() % kHeight), 1 + int(random() % maxW),
               1 + int(random() % maxH)};
    rect.w = std::min(rect.w, kWidth - rect.x);
    rect.h = std::min(rect.h, kHeight - rect.y);
    return rect;
}

// Fills `rect` of a surface-sized picture.
void Fill(std::vector<std::uint32_t>& pixels, const BRect& rect, std::uint32_t colour) {
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x) pixels[std::size_t(y * kWidth + x)] = colour;
}

struct Ring {
    // `count` buffers now, up to `limit` in all.
    explicit Ring(int count, int limit = 0)
        : ring(kWidth, kHeight, std::max(count, limit)), window(kWidth * kHeight, 0) {
        for (int i = 0; i < count; ++i) Grow();
    }
    void Grow() {
        buffers.emplace_back(kWidth * kHeight, 0xDEAD);
        ring.AddBuffer(buffers.back().data(), kWidth);
    }
    void Paint(const BRect& r, std::uint32_t colour) { Fill(window, r, colour); }
    // The frame's pieces, read from the window's pixels.
    std::vector<FramePiece> From(const std::vector<BRect>& rects) const {
        std::vector<FramePiece> pieces;
        for (const BRect& r : rects)
            pieces.push_back(FramePiece{r, window.data() + r.y * kWidth + r.x, kWidth});
        return pieces;
    }
    long long Write(int index, const std::vector<BRect>& rects) {
        return ring.Write(index, window.data(), kWidth, From(rects));
    }
    BufferRing ring;
    std::vector<std::uint32_t> window;
    std::vector<std::vector<std::uint32_t>> buffers;
};

TEST(WaylandBufferRing, AHeldBufferIsNeverChosenNorWritten) {
    Ring r(2);
    const int first = r.ring.FreeBuffer();
    ASSERT_GE(first, 0);
    ASSERT_GT(r.Write(first, {BRect{0, 0, kWidth, kHeight}}), 0);
    const int second = r.ring.FreeBuffer();
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first) << "the compositor still holds the first";
    ASSERT_GT(r.Write(second, {BRect{0, 0, 4, 4}}), 0);
    EXPECT_EQ(r.ring.FreeBuffer(), -1) << "both are held";
    const std::vector<std::uint32_t> before = r.buffers[std::size_t(first)];
    r.Paint(BRect{0, 0, 8, 8}, 0x123456);
    EXPECT_EQ(r.Write(first, {BRect{0, 0, 8, 8}}), -1);
    EXPECT_EQ(r.buffers[std::size_t(first)], before) << "a held buffer was written";
    r.ring.Release(first);
    EXPECT_EQ(r.ring.FreeBuffer(), first);
}

TEST(WaylandBufferRing, TheBufferCommittedLastIsReusedWithOnlyTheNewDamageCopied) {
    Ring r(3);
    const int first = r.ring.FreeBuffer();
    r.Write(first, {BRect{0, 0, kWidth, kHeight}});
    r.ring.Release(first);
    // Released before the next frame, as a compositor that copies at once releases it: the same
    // buffer again, and only the frame's own rectangle copied.
    EXPECT_EQ(r.ring.FreeBuffer(), first);
    r.Paint(BRect{10, 10, 5, 3}, 0xFF0000);
    EXPECT_EQ(r.Write(first, {BRect{10, 10, 5, 3}}), 15);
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
                const BRect rect = RandomRect(random, 20, 12);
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
            ASSERT_GE(r.Write(index, damage), 0);
            ASSERT_EQ(r.buffers[std::size_t(index)], r.window) << "frame " << frame;
            held.push_back(index);
            damage.clear();
        }
    }
}

TEST(WaylandBufferRing, ManyStaleAreasBecomeTheirBoundingBoxAndStillCatchUp) {
    Ring r(2);
    const int a = r.ring.FreeBuffer();
    r.Write(a, {BRect{0, 0, kWidth, kHeight}});
    const int b = r.ring.FreeBuffer();
    r.Write(b, {BRect{0, 0, kWidth, kHeight}});
    r.ring.Release(b);
    // Many small frames go into b while a stays held; a falls behind by all of them.
    const int frames = int(BufferRing::kStaleLimit) + 40;
    for (int i = 0; i < frames; ++i) {
        const BRect rect{i % kWidth, (i / kWidth + i * 3) % kHeight, 1, 1};
        r.Paint(rect, 0x100 + std::uint32_t(i));
        ASSERT_GE(r.Write(b, {rect}), 0);
        r.ring.Release(b);
    }
    EXPECT_LE(r.ring.Stale(a).size(), BufferRing::kStaleLimit);
    r.ring.Release(a);
    // Written at last, a catches up with every frame it missed.
    ASSERT_GE(r.Write(a, {}), 0);
    EXPECT_EQ(r.buffers[std::size_t(a)], r.window);
}

// The saver presents its frames straight from its bitmap's pixels, and the window's own pixels
// never hold them: what a buffer is behind by comes from the buffer committed last instead.
TEST(WaylandBufferRing, PiecesFromABitmapReachEveryBufferThoughTheWindowsPixelsNeverHoldThem) {
    std::mt19937 random(7);
    Ring r(3);
    std::vector<std::uint32_t> bitmap(kWidth * kHeight, 0);
    auto pieces = [&](const std::vector<BRect>& rects) {
        std::vector<FramePiece> out;
        for (const BRect& rect : rects)
            out.push_back(FramePiece{rect, bitmap.data() + rect.y * kWidth + rect.x, kWidth});
        return out;
    };
    for (std::size_t p = 0; p < bitmap.size(); ++p) bitmap[p] = std::uint32_t(p);
    std::vector<BRect> pending{BRect{0, 0, kWidth, kHeight}};
    std::vector<int> held;
    for (int frame = 0; frame < 200; ++frame) {
        if (!held.empty() && random() % 3 != 0) {
            r.ring.Release(held.front());
            held.erase(held.begin());
        }
        const int index = r.ring.FreeBuffer();
        if (index < 0) continue;
        ASSERT_GE(r.ring.Write(index, r.window.data(), kWidth, pieces(pending)), 0);
        ASSERT_EQ(r.buffers[std::size_t(index)], bitmap) << "frame " << frame;
        ASSERT_EQ(r.ring.Latest(), index);
        held.push_back(index);
        // The next frame changes a few rectangles of the bitmap.
        pending.clear();
        for (int k = 0; k < 3; ++k) {
            const BRect rect = RandomRect(random, 16, 10);
            Fill(bitmap, rect, 0xAB0000u + std::uint32_t(frame));
            pending.push_back(rect);
        }
    }
    EXPECT_EQ(std::count(r.window.begin(), r.window.end(), 0u), long(r.window.size()))
        << "the window's own pixels were written";
}

// A buffer is added only when the next frame finds every buffer held. A compositor that copies
// a buffer at its commit (GLES renderers) has let go of it by then and the surface keeps one; one
// that reads it in place until the next commit (pixman) gets a second, and never a third.
TEST(WaylandBufferRing, ASecondBufferOnlyWhereTheCompositorStillHoldsTheFirst) {
    enum class Compositor { ReleasesAtCommit, ReleasesAtNextCommit, HoldsEverything };
    const struct {
        Compositor compositor;
        int buffers;  // what the surface ends with
        const char* name;
    } cases[] = {
        {Compositor::ReleasesAtCommit, 1, "copies at the commit"},
        {Compositor::ReleasesAtNextCommit, 2, "reads in place until the next commit"},
        {Compositor::HoldsEverything, 2, "holds every buffer (a hidden output)"},
    };
    std::mt19937 random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r(1, 2);
        int previous = -1;
        int written = 0;
        for (int frame = 0; frame < 100; ++frame) {
            const BRect rect{int(random() % (kWidth - 8)), int(random() % (kHeight - 8)), 8, 8};
            r.Paint(rect, 0x40000u + std::uint32_t(frame));
            if (r.ring.NeedsAnotherBuffer()) r.Grow();
            const int index = r.ring.FreeBuffer();
            if (index < 0) {
                ASSERT_EQ(c.compositor, Compositor::HoldsEverything) << "frame " << frame;
                continue;
            }
            ASSERT_GE(r.Write(index, {frame == 0 ? BRect{0, 0, kWidth, kHeight} : rect}), 0);
            ASSERT_EQ(r.buffers[std::size_t(index)], r.window) << "frame " << frame;
            ++written;
            if (c.compositor == Compositor::ReleasesAtCommit) r.ring.Release(index);
            if (c.compositor == Compositor::ReleasesAtNextCommit && previous >= 0)
                r.ring.Release(previous);
            previous = index;
        }
        EXPECT_EQ(r.ring.Count(), c.buffers);
        EXPECT_EQ(int(r.buffers.size()), c.buffers);
        EXPECT_FALSE(r.ring.NeedsAnotherBuffer()) << "beyond the limit";
        EXPECT_EQ(written, c.compositor == Compositor::HoldsEverything ? 2 : 100);
    }
}

}  // namespace

// Frames that cannot go out yet (the surface is not configured) are staged in a free buffer: it
// stays the one to write, takes the next frames' pieces on top, and once handed over shows all
// of them; the other buffers fall behind by every staged piece.
TEST(WaylandBufferRing, AStagedBufferGathersFramesUntilItIsHandedOver) {
    Ring r(2);
    r.Paint(BRect{0, 0, kWidth, kHeight}, 1);
    const int first = r.ring.FreeBuffer();
    ASSERT_GE(r.ring.Stage(first, r.window.data(), kWidth, r.From({BRect{0, 0, kWidth, kHeight}})),
              0);
    EXPECT_EQ(r.ring.Staged(), first);
    EXPECT_FALSE(r.ring.Held(first));
    EXPECT_FALSE(r.ring.NeedsAnotherBuffer());
    r.Paint(BRect{3, 4, 10, 6}, 2);
    EXPECT_EQ(r.ring.FreeBuffer(), first);
    EXPECT_EQ(r.ring.Stage(first, r.window.data(), kWidth, r.From({BRect{3, 4, 10, 6}})), 60);
    // The other buffer takes nothing while one is staged.
    EXPECT_EQ(r.Write(1 - first, {}), -1);
    r.Paint(BRect{20, 10, 4, 4}, 3);
    EXPECT_EQ(r.Write(first, {BRect{20, 10, 4, 4}}), 16);
    EXPECT_EQ(r.ring.Staged(), -1);
    EXPECT_TRUE(r.ring.Held(first));
    EXPECT_EQ(r.buffers[std::size_t(first)], r.window);
    // The other buffer catches up on everything at its first frame.
    const int second = r.ring.FreeBuffer();
    ASSERT_EQ(second, 1 - first);
    ASSERT_GE(r.Write(second, {}), 0);
    EXPECT_EQ(r.buffers[std::size_t(second)], r.window);
}

// While the surface shows a bitmap's own buffer, the ring only learns what each such frame
// changed; the buffer written next must still show exactly the bitmap as it is then, whether the
// changes were named one by one or the bitmap was shown whole, and once the bitmap is gone the
// buffers start again from the window's own pixels.
TEST(WaylandBufferRing, ABufferWrittenAfterTheBitmapWasShownDirectlyCatchesUpFromIt) {
    std::mt19937 random(11);
    Ring r(1);
    std::vector<std::uint32_t> bitmap(kWidth * kHeight);
    for (std::size_t p = 0; p < bitmap.size(); ++p) bitmap[p] = std::uint32_t(p) * 7u;
    r.Paint(BRect{0, 0, kWidth, kHeight}, 5);
    ASSERT_GE(r.Write(0, {BRect{0, 0, kWidth, kHeight}}), 0);
    r.ring.Release(0);
    // The first frame shown directly: what the ring showed before says nothing of it.
    EXPECT_FALSE(r.ring.WhollyStale(0));
    r.ring.ShowExternal(bitmap.data(), kWidth, {BRect{0, 0, 2, 2}}, true);
    EXPECT_TRUE(r.ring.WhollyStale(0)) << "nothing of the old picture is of use";
    EXPECT_EQ(r.ring.Latest(), BufferRing::kExternal);
    EXPECT_EQ(r.ring.LatestPixels(), bitmap.data());
    for (int frame = 0; frame < 30; ++frame) {
        std::vector<BRect> changed;
        for (int k = 0; k < 2; ++k) {
            const BRect rect = RandomRect(random, 12, 8);
            Fill(bitmap, rect, 0xC00000u + std::uint32_t(frame));
            changed.push_back(rect);
        }
        r.ring.ShowExternal(bitmap.data(), kWidth, changed, false);
        if (frame % 3 == 1) {
            // The surface moves onto the ring buffer with the same picture, and back.
            ASSERT_GE(r.ring.Write(0, r.window.data(), kWidth, {}), 0);
            ASSERT_EQ(r.buffers[0], bitmap) << "frame " << frame;
            EXPECT_FALSE(r.ring.WhollyStale(0));
            r.ring.Release(0);
        }
    }
    r.ring.ForgetExternal(bitmap.data());
    EXPECT_EQ(r.ring.LatestPixels(), nullptr);
    ASSERT_GE(r.Write(0, {}), 0);
    EXPECT_EQ(r.buffers[0], r.window);
}

// Wayland backend: which of a surface's pixel buffers the next frame is written into, and what
// must be copied into it. The compositor reads a buffer from its commit until it releases it, so
// a buffer it holds is never written. Each buffer remembers the areas where it is behind (what
// frames committed from the other buffers changed); writing a frame into it first copies those
// areas forward from the buffer committed last, which is always whole, then the frame's own
// pieces from wherever they were presented from (the window's pixels, or a bitmap's shared
// pixels). Pure: names no Wayland type, the buffers are plain pixel memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"

namespace backend::wayland {

// A rectangle of a frame (surface coordinates) and where its pixels come from: `topLeft` is the
// source pixel for (rect.x, rect.y), rows `stride` pixels apart.
struct FramePiece {
    BRect rect;
    const std::uint32_t* topLeft = nullptr;
    int stride = 0;
};

class BufferRing {
public:
    // A ring of up to `limit` buffers of width x height pixels, added as they are needed.
    BufferRing(int width, int height, int limit) : width_(width), height_(height), limit_(limit) {}

    // A buffer of width x height pixels at `stride` (pixels); behind everywhere at first.
    void AddBuffer(std::uint32_t* pixels, int stride);
    int Count() const { return int(slots_.size()); }

    // Whether the next frame needs a buffer the ring does not have yet: none yet, or every one
    // held while there may be more. A compositor that copies a buffer at its commit (into a
    // texture) lets go of it before the next frame, so one is all it ever needs; one that reads
    // it in place until the next commit makes a second one needed. Ask after reading the
    // compositor's pending events, which carry its releases.
    bool NeedsAnotherBuffer() const { return FreeBuffer() < 0 && Count() < limit_; }

    // The buffer to write next: the one staged, if any; else of those the compositor does not
    // hold, the one with the least to copy forward (the one committed last, when it is free, has
    // nothing). -1 when every buffer is held.
    int FreeBuffer() const;

    // Writes a frame into buffer `index` (which must be free): the areas where it is behind come
    // from the buffer committed last, or from `base` (the window's own pixels, `baseStride`
    // pixels a row) before any was; then each piece, in order. Marks it held and the one
    // committed last; the other buffers fall behind by the pieces. Returns the number of pixels
    // copied; -1 (nothing done) when the buffer is held or out of range.
    long long Write(int index, const std::uint32_t* base, int baseStride,
                    const std::vector<FramePiece>& frame);
    // Writes as Write does, but for a commit still to come: the buffer stays free for further
    // pieces (FreeBuffer names it until Write hands it over). This keeps a frame that cannot go
    // out yet (the surface is not configured) without a copy of the whole window elsewhere.
    long long Stage(int index, const std::uint32_t* base, int baseStride,
                    const std::vector<FramePiece>& frame);
    int Staged() const { return staged_; }

    // The surface now shows memory outside the ring (a bitmap's own buffer, attached directly),
    // in which `changed` differs from what it showed before; with `whole`, what it showed before
    // is unknown. Every buffer falls behind by that, and later copies forward from that memory,
    // which must stay until ForgetExternal. Nothing is staged any more.
    void ShowExternal(const std::uint32_t* pixels, int stride, const std::vector<BRect>& changed,
                      bool whole);
    // That memory is going: the buffers are behind everywhere, with only the base to copy from.
    void ForgetExternal(const std::uint32_t* pixels);
    // What the surface shows (or will, when a buffer is staged): the buffer written last, or the
    // memory outside the ring; null before either.
    const std::uint32_t* LatestPixels() const;
    int LatestStride() const;

    // The compositor let go of buffer `index`.
    void Release(int index);
    bool Held(int index) const;
    // The buffer written last (-1 before the first, kExternal while the surface shows memory
    // outside the ring).
    int Latest() const { return latest_; }
    static constexpr int kExternal = -2;
    const std::uint32_t* Pixels(int index) const { return slots_[std::size_t(index)].pixels; }
    int Stride(int index) const { return slots_[std::size_t(index)].stride; }
    // The areas where buffer `index` is behind the buffer committed last.
    const std::vector<BRect>& Stale(int index) const { return slots_[std::size_t(index)].stale; }
    // Behind everywhere: nothing in buffer `index` is of use any more.
    bool WhollyStale(int index) const;

    // Beyond this many rectangles a list (a buffer's stale areas, a commit's damage) becomes
    // their bounding box. A frame of many craft names a few hundred small rectangles: their box
    // would be most of the screen, for the copy and for the compositor's redraw alike.
    static constexpr std::size_t kStaleLimit = 512;

private:
    struct Slot {
        std::uint32_t* pixels = nullptr;
        int stride = 0;
        bool held = false;
        std::vector<BRect> stale;
    };

    long long WriteInto(int index, const std::uint32_t* base, int baseStride,
                        const std::vector<FramePiece>& frame);

    int width_;
    int height_;
    int limit_;
    int latest_ = -1;
    int staged_ = -1;
    const std::uint32_t* external_ = nullptr;
    int externalStride_ = 0;
    std::vector<Slot> slots_;
};

// Copies `rect` of a picture (`topLeft` its pixel at rect.x, rect.y) into `to` (a whole
// surface's pixels, `toStride` a row) at the same place. Returns the pixels copied.
long long CopyRect(const BRect& rect, const std::uint32_t* topLeft, int stride, std::uint32_t* to,
                   int toStride);

}  // namespace backend::wayland

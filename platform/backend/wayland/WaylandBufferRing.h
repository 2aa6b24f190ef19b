// Wayland backend: which of a surface's pixel buffers the next frame is written into, and what
// must be copied into it. The compositor reads a buffer from its commit until it releases it, so
// a buffer it holds is never written. Each buffer remembers the areas where it is behind the
// window's own pixels (what frames committed from the other buffers changed); writing a frame
// into it copies those areas forward and then the frame's own damage, so the buffer ends up equal
// to the window's pixels. Pure: names no Wayland type, the buffers are plain pixel memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"

namespace backend::wayland {

class BufferRing {
public:
    BufferRing(int width, int height) : width_(width), height_(height) {}

    // A buffer of width x height pixels at `stride` (pixels); behind everywhere at first.
    void AddBuffer(std::uint32_t* pixels, int stride);
    int Count() const { return int(slots_.size()); }

    // The buffer to write next: of those the compositor does not hold, the one with the least to
    // copy forward (the one committed last, when it is free, has nothing). -1 when every buffer
    // is held.
    int FreeBuffer() const;

    // Writes a frame into buffer `index` (which must be free): copies, from `source` (the
    // window's pixels, `sourceStride` pixels a row), the areas where the buffer is behind and the
    // frame's `damage` (clipped to the surface), then marks it held. The other buffers fall
    // behind by `damage`. Returns the number of pixels copied; -1 (nothing done) when the buffer
    // is held or out of range.
    long long Write(int index, const std::uint32_t* source, int sourceStride,
                    const std::vector<BRect>& damage);

    // The compositor let go of buffer `index`.
    void Release(int index);
    bool Held(int index) const;
    // The areas where buffer `index` is behind the window's pixels.
    const std::vector<BRect>& Stale(int index) const { return slots_[std::size_t(index)].stale; }

    // Beyond this many rectangles a list (a frame's damage, a buffer's stale areas) becomes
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

    int width_;
    int height_;
    std::vector<Slot> slots_;
};

}  // namespace backend::wayland

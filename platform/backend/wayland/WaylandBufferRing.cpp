// Wayland backend: the choice of the buffer a frame is written into, and the copy forward.
#include "platform/backend/wayland/WaylandBufferRing.h"

#include <cstring>

#include "platform/backend/wayland/WaylandDamage.h"

namespace backend::wayland {

namespace {

long long Area(const std::vector<BRect>& rects) {
    long long total = 0;
    for (const BRect& r : rects) total += static_cast<long long>(r.w) * r.h;
    return total;
}

}  // namespace

void BufferRing::AddBuffer(std::uint32_t* pixels, int stride) {
    Slot slot;
    slot.pixels = pixels;
    slot.stride = stride;
    slot.stale.push_back(BRect{0, 0, width_, height_});
    slots_.push_back(std::move(slot));
}

int BufferRing::FreeBuffer() const {
    int best = -1;
    long long bestArea = 0;
    for (int i = 0; i < Count(); ++i) {
        const Slot& s = slots_[std::size_t(i)];
        if (s.held) continue;
        const long long area = Area(s.stale);
        if (best < 0 || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

long long BufferRing::Write(int index, const std::uint32_t* source, int sourceStride,
                            const std::vector<BRect>& damage) {
    if (index < 0 || index >= Count() || slots_[std::size_t(index)].held) return -1;
    const std::vector<BRect> frame =
        ClipToSurface(damage.data(), int(damage.size()), width_, height_);
    Slot& slot = slots_[std::size_t(index)];
    std::vector<BRect> copy =
        ClipToSurface(slot.stale.data(), int(slot.stale.size()), width_, height_);
    AddAreas(&copy, frame, kStaleLimit);
    long long copied = 0;
    for (const BRect& r : copy) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::memcpy(slot.pixels + std::size_t(y) * std::size_t(slot.stride) + std::size_t(r.x),
                        source + std::size_t(y) * std::size_t(sourceStride) + std::size_t(r.x),
                        std::size_t(r.w) * sizeof(std::uint32_t));
        }
        copied += static_cast<long long>(r.w) * r.h;
    }
    slot.stale.clear();
    slot.held = true;
    for (int i = 0; i < Count(); ++i) {
        if (i != index) AddAreas(&slots_[std::size_t(i)].stale, frame, kStaleLimit);
    }
    return copied;
}

void BufferRing::Release(int index) {
    if (index >= 0 && index < Count()) slots_[std::size_t(index)].held = false;
}

bool BufferRing::Held(int index) const {
    return index >= 0 && index < Count() && slots_[std::size_t(index)].held;
}

}  // namespace backend::wayland

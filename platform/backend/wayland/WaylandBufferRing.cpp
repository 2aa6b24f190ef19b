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

const std::uint32_t* At(const std::uint32_t* pixels, int stride, int x, int y) {
    return pixels + std::size_t(y) * std::size_t(stride) + std::size_t(x);
}

}  // namespace

long long CopyRect(const BRect& rect, const std::uint32_t* topLeft, int stride, std::uint32_t* to,
                   int toStride) {
    for (int row = 0; row < rect.h; ++row) {
        std::memcpy(to + std::size_t(rect.y + row) * std::size_t(toStride) + std::size_t(rect.x),
                    topLeft + std::size_t(row) * std::size_t(stride),
                    std::size_t(rect.w) * sizeof(std::uint32_t));
    }
    return static_cast<long long>(rect.w) * rect.h;
}

void BufferRing::AddBuffer(std::uint32_t* pixels, int stride) {
    Slot slot;
    slot.pixels = pixels;
    slot.stride = stride;
    slot.stale.push_back(BRect{0, 0, width_, height_});
    slots_.push_back(std::move(slot));
}

int BufferRing::FreeBuffer() const {
    if (staged_ >= 0) return staged_;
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

long long BufferRing::Write(int index, const std::uint32_t* base, int baseStride,
                            const std::vector<FramePiece>& frame) {
    const long long copied = WriteInto(index, base, baseStride, frame);
    if (copied < 0) return copied;
    slots_[std::size_t(index)].held = true;
    staged_ = -1;
    return copied;
}

long long BufferRing::Stage(int index, const std::uint32_t* base, int baseStride,
                            const std::vector<FramePiece>& frame) {
    const long long copied = WriteInto(index, base, baseStride, frame);
    if (copied >= 0) staged_ = index;
    return copied;
}

long long BufferRing::WriteInto(int index, const std::uint32_t* base, int baseStride,
                                const std::vector<FramePiece>& frame) {
    if (index < 0 || index >= Count() || slots_[std::size_t(index)].held) return -1;
    // Only the staged buffer takes pieces while one is staged: it holds the frame so far.
    if (staged_ >= 0 && index != staged_) return -1;
    Slot& slot = slots_[std::size_t(index)];
    const bool fromLatest = latest_ != -1 && latest_ != index;
    const std::uint32_t* whole = fromLatest ? LatestPixels() : base;
    const int wholeStride = fromLatest ? LatestStride() : baseStride;
    long long copied = 0;
    for (const BRect& r : ClipToSurface(slot.stale.data(), int(slot.stale.size()), width_, height_))
        copied +=
            CopyRect(r, At(whole, wholeStride, r.x, r.y), wholeStride, slot.pixels, slot.stride);
    std::vector<BRect> rects;
    for (const FramePiece& piece : frame) {
        const BRect& r = piece.rect;
        // Pieces come clipped; one that is not is left out rather than read or written outside.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ ||
            r.y + r.h > height_ || !piece.topLeft)
            continue;
        copied += CopyRect(r, piece.topLeft, piece.stride, slot.pixels, slot.stride);
        rects.push_back(r);
    }
    slot.stale.clear();
    latest_ = index;
    for (int i = 0; i < Count(); ++i) {
        if (i != index) AddAreas(&slots_[std::size_t(i)].stale, rects, kStaleLimit);
    }
    return copied;
}

void BufferRing::ShowExternal(const std::uint32_t* pixels, int stride,
                              const std::vector<BRect>& changed, bool whole) {
    for (Slot& slot : slots_) {
        if (whole)
            slot.stale.assign(1, BRect{0, 0, width_, height_});
        else
            AddAreas(&slot.stale, changed, kStaleLimit);
    }
    latest_ = kExternal;
    staged_ = -1;
    external_ = pixels;
    externalStride_ = stride;
}

void BufferRing::ForgetExternal(const std::uint32_t* pixels) {
    if (latest_ != kExternal || external_ != pixels) return;
    for (Slot& slot : slots_) slot.stale.assign(1, BRect{0, 0, width_, height_});
    latest_ = -1;
    external_ = nullptr;
}

const std::uint32_t* BufferRing::LatestPixels() const {
    if (latest_ == kExternal) return external_;
    return latest_ >= 0 ? slots_[std::size_t(latest_)].pixels : nullptr;
}

int BufferRing::LatestStride() const {
    if (latest_ == kExternal) return externalStride_;
    return latest_ >= 0 ? slots_[std::size_t(latest_)].stride : 0;
}

void BufferRing::Release(int index) {
    if (index >= 0 && index < Count()) slots_[std::size_t(index)].held = false;
}

bool BufferRing::WhollyStale(int index) const {
    if (index < 0 || index >= Count()) return false;
    for (const BRect& r : slots_[std::size_t(index)].stale)
        if (r.x <= 0 && r.y <= 0 && r.x + r.w >= width_ && r.y + r.h >= height_) return true;
    return false;
}

bool BufferRing::Held(int index) const {
    return index >= 0 && index < Count() && slots_[std::size_t(index)].held;
}

}  // namespace backend::wayland

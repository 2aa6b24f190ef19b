// Wayland backend: a bitmap's pixels in a buffer the compositor can show directly.
#include "platform/backend/wayland/WaylandSharedPixels.h"

namespace backend::wayland {

std::shared_ptr<WaylandSharedPixels> WaylandSharedPixels::Create(
    wl_shm* shm, int width, int height, std::function<void(WaylandSharedPixels*)> gone) {
    std::shared_ptr<WaylandSharedPixels> self(new WaylandSharedPixels);
    WaylandSharedPixels* raw = self.get();
    self->memory_ = ShmBuffers::Create(shm, width, height, [raw](int) { raw->held_ = false; });
    if (!self->memory_ || !self->memory_->Add()) return nullptr;
    self->pixels = self->memory_->Pixels(0);
    self->width = width;
    self->height = height;
    self->stride = self->memory_->Stride();
    self->gone_ = std::move(gone);
    return self;
}

WaylandSharedPixels::~WaylandSharedPixels() {
    if (gone_) gone_(this);
}

void WaylandSharedPixels::Orphan() {
    gone_ = nullptr;
    held_ = false;
    if (memory_) memory_->DestroyBuffers();
}

}  // namespace backend::wayland

// Wayland backend: a bitmap's shared pixels in a wl_shm buffer of their own, so that a surface
// that shows nothing but that bitmap attaches it directly and no frame is copied. The compositor
// may read the buffer from that commit until it releases it; the program changes the pixels
// only after (WaylandBackend::TakeBackSharedPixels waits for the release).
#pragma once

#include <functional>
#include <memory>

#include "platform/backend/Backend.h"
#include "platform/backend/wayland/WaylandShm.h"

struct wl_buffer;
struct wl_shm;

namespace backend::wayland {

class WaylandSharedPixels final : public SharedPixels {
public:
    // Zero-filled pixels of width x height; null when the memory cannot be had. `gone` is called
    // when they are freed, unless the connection went first (Orphan).
    static std::shared_ptr<WaylandSharedPixels> Create(
        wl_shm* shm, int width, int height, std::function<void(WaylandSharedPixels*)> gone);
    ~WaylandSharedPixels() override;
    WaylandSharedPixels(const WaylandSharedPixels&) = delete;
    WaylandSharedPixels& operator=(const WaylandSharedPixels&) = delete;

    wl_buffer* Buffer() const { return memory_ ? memory_->Buffer(0) : nullptr; }
    // Attached and committed: the compositor may read them until it releases them.
    bool Held() const { return held_; }
    void MarkAttached() { held_ = true; }
    // Learned once: this compositor reads a buffer until the next commit rather than copying it
    // at its commit, so that waiting for the release alone does not bring it.
    bool keptUntilNextCommit = false;
    // Learned once: this compositor keeps a buffer even past the next commit, so the surface
    // shows these pixels through its ring of buffers rather than attaching them.
    bool attachRefused = false;
    // The connection is going: the wl_buffer goes now, while it still can; the pixels stay for
    // whoever still holds them.
    void Orphan();

private:
    WaylandSharedPixels() = default;

    std::unique_ptr<ShmBuffers> memory_;
    bool held_ = false;
    std::function<void(WaylandSharedPixels*)> gone_;
};

}  // namespace backend::wayland

// Wayland backend: a surface's pixel buffers in shared memory (wl_shm, XRGB8888), a ring of them
// over one memory file, each with its wl_buffer and the compositor's release.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_shm;

namespace backend::wayland {

class ShmBuffers {
public:
    // `count` buffers of width x height pixels; null when the memory or the pool cannot be had.
    // `released` is called with a buffer's index when the compositor lets go of it.
    static std::unique_ptr<ShmBuffers> Create(wl_shm* shm, int width, int height, int count,
                                              std::function<void(int)> released);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    int Count() const { return int(buffers_.size()); }
    std::uint32_t* Pixels(int index) const;
    int Stride() const { return width_; }  // in pixels
    wl_buffer* Buffer(int index) const { return buffers_[std::size_t(index)]; }

private:
    ShmBuffers() = default;
    static void OnRelease(void* data, wl_buffer* buffer);

    int width_ = 0;
    int height_ = 0;
    void* memory_ = nullptr;
    std::size_t size_ = 0;
    std::vector<wl_buffer*> buffers_;
    std::function<void(int)> released_;
};

}  // namespace backend::wayland

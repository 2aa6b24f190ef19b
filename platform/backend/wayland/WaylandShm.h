// Wayland backend: a surface's pixel buffers in shared memory (wl_shm, XRGB8888), each in a
// memory file of its own with its wl_buffer and the compositor's release. Buffers are added one
// at a time, as the surface needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_shm;

namespace backend::wayland {

class ShmBuffers {
public:
    // Buffers of width x height pixels, none yet; null for an empty or oversized size.
    // `released` is called with a buffer's index when the compositor lets go of it.
    static std::unique_ptr<ShmBuffers> Create(wl_shm* shm, int width, int height,
                                              std::function<void(int)> released);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    // One more buffer, index Count() - 1; false when the memory or the pool cannot be had.
    bool Add();
    int Count() const { return int(buffers_.size()); }
    std::uint32_t* Pixels(int index) const { return buffers_[std::size_t(index)].pixels; }
    int Stride() const { return width_; }  // in pixels
    wl_buffer* Buffer(int index) const { return buffers_[std::size_t(index)].buffer; }
    // Gives the memory of buffer `index` back to the system; it reads as zero afterwards. For a
    // buffer the compositor does not hold whose picture is out of date anyway.
    void Discard(int index);
    // The connection is going: the wl_buffers go now; the pixels stay mapped until the end.
    void DestroyBuffers();

private:
    ShmBuffers() = default;
    static void OnRelease(void* data, wl_buffer* buffer);

    struct One {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
    };
    wl_shm* shm_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t size_ = 0;  // bytes of one buffer
    std::vector<One> buffers_;
    std::function<void(int)> released_;
};

}  // namespace backend::wayland

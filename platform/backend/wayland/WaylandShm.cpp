// Wayland backend: shared-memory buffers from one anonymous memory file.
#include "platform/backend/wayland/WaylandShm.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace backend::wayland {

void ShmBuffers::OnRelease(void* data, wl_buffer* buffer) {
    auto* self = static_cast<ShmBuffers*>(data);
    for (int i = 0; i < self->Count(); ++i) {
        if (self->buffers_[std::size_t(i)] == buffer && self->released_) self->released_(i);
    }
}

std::unique_ptr<ShmBuffers> ShmBuffers::Create(wl_shm* shm, int width, int height, int count,
                                               std::function<void(int)> released) {
    if (!shm || width <= 0 || height <= 0 || count <= 0) return nullptr;
    static const wl_buffer_listener listener = {.release = &ShmBuffers::OnRelease};
    const std::size_t one = std::size_t(width) * std::size_t(height) * 4;
    if (one > std::size_t(INT32_MAX) / std::size_t(count)) return nullptr;  // pool sizes are int32
    std::unique_ptr<ShmBuffers> self(new ShmBuffers);
    self->width_ = width;
    self->height_ = height;
    self->released_ = std::move(released);
    self->size_ = one * std::size_t(count);
    const int fd = memfd_create("orvandel-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, off_t(self->size_)) != 0) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, self->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    self->memory_ = memory;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(self->size_));
    close(fd);
    for (int i = 0; i < count; ++i) {
        wl_buffer* buffer = wl_shm_pool_create_buffer(pool, int32_t(one * std::size_t(i)), width,
                                                      height, width * 4, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffer, &listener, self.get());
        self->buffers_.push_back(buffer);
    }
    wl_shm_pool_destroy(pool);
    return self;
}

ShmBuffers::~ShmBuffers() {
    for (wl_buffer* buffer : buffers_) wl_buffer_destroy(buffer);
    if (memory_) munmap(memory_, size_);
}

std::uint32_t* ShmBuffers::Pixels(int index) const {
    return static_cast<std::uint32_t*>(memory_) +
           std::size_t(index) * std::size_t(width_) * std::size_t(height_);
}

}  // namespace backend::wayland

// Wayland backend: shared-memory buffers, each from an anonymous memory file of its own.
#include "platform/backend/wayland/WaylandShm.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace backend::wayland {

void ShmBuffers::OnRelease(void* data, wl_buffer* buffer) {
    auto* self = static_cast<ShmBuffers*>(data);
    for (int i = 0; i < self->Count(); ++i) {
        if (self->buffers_[std::size_t(i)].buffer == buffer && self->released_) self->released_(i);
    }
}

std::unique_ptr<ShmBuffers> ShmBuffers::Create(wl_shm* shm, int width, int height,
                                               std::function<void(int)> released) {
    if (!shm || width <= 0 || height <= 0) return nullptr;
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    if (size > std::size_t(INT32_MAX)) return nullptr;  // pool sizes are int32
    std::unique_ptr<ShmBuffers> self(new ShmBuffers);
    self->shm_ = shm;
    self->width_ = width;
    self->height_ = height;
    self->size_ = size;
    self->released_ = std::move(released);
    return self;
}

bool ShmBuffers::Add() {
    static const wl_buffer_listener listener = {.release = &ShmBuffers::OnRelease};
    const int fd = memfd_create("orvandel-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return false;
    if (ftruncate(fd, off_t(size_)) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int32_t(size_));
    close(fd);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    if (!buffer) {
        munmap(memory, size_);
        return false;
    }
    wl_buffer_add_listener(buffer, &listener, this);
    buffers_.push_back(One{buffer, static_cast<std::uint32_t*>(memory)});
    return true;
}

void ShmBuffers::Discard(int index) {
    if (index < 0 || index >= Count()) return;
    // The memory file's pages themselves go, not only this mapping of them.
    madvise(buffers_[std::size_t(index)].pixels, size_, MADV_REMOVE);
}

void ShmBuffers::DestroyBuffers() {
    for (One& one : buffers_) {
        if (one.buffer) wl_buffer_destroy(one.buffer);
        one.buffer = nullptr;
    }
}

ShmBuffers::~ShmBuffers() {
    DestroyBuffers();
    for (const One& one : buffers_) munmap(one.pixels, size_);
}

}  // namespace backend::wayland

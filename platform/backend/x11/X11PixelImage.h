// X11 backend: a native window's client-side pixel buffer and how it reaches the server.
// Implements the MIT-SHM path (XShmPutImage from a shared segment) and the plain XPutImage path.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11PixelConverter.h"

namespace backend::x11 {

class X11PixelImage {
public:
    // `displayOpen` turns false when the backend closes the display: an image released after
    // that (its last holder outlived the backend) only lets go of this process's memory.
    explicit X11PixelImage(std::shared_ptr<const bool> displayOpen = nullptr)
        : m_displayOpen(std::move(displayOpen)) {}
    ~X11PixelImage();
    X11PixelImage(const X11PixelImage&) = delete;
    X11PixelImage& operator=(const X11PixelImage&) = delete;

    // Allocates a zeroed (black) width x height buffer of 0x00RRGGBB words: the image itself when
    // the visual is 24/32-bit xRGB, else a buffer of ours converted to the visual's layout.
    // With *useSharedMemory set it first tries a shared segment; when the server refuses to
    // attach one (a remote display) it clears *useSharedMemory so the caller stops trying, and
    // falls back to plain memory. False only when no memory could be had at all.
    bool Allocate(Display* display, Visual* visual, int depth, int width, int height,
                  bool* useSharedMemory);
    void Release();
    // Lets go of the memory without a word to the server, whose connection is gone.
    void Abandon();

    bool empty() const { return m_image == nullptr; }
    bool usesSharedMemory() const { return m_shared; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelBuffer buffer() const;

    // Copies the part of `rect` that lies inside the buffer to the same place in `drawable`.
    // The request is only queued; with shared memory the caller must sync before drawing into
    // the buffer again.
    void Put(Drawable drawable, GC gc, const BRect& rect) const;

private:
    bool AllocateShared(Visual* visual, int depth, bool* attachRefused);
    bool AllocatePlain(Visual* visual, int depth);

    std::shared_ptr<const bool> m_displayOpen;
    Display* m_display = nullptr;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_segment{};
    bool m_shared = false;
    std::unique_ptr<std::uint32_t[]> m_plainPixels;
    std::unique_ptr<PixelConverter> m_converter;  // set when the visual's layout differs
    std::vector<std::uint32_t> m_client;          // the buffer drawn into, when converting
    int m_width = 0;
    int m_height = 0;
};

}  // namespace backend::x11

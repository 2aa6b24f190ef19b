// X11 backend: allocation of window pixel buffers in shared or plain memory and their upload.
// A shared segment is marked for removal as soon as this process has attached it, so it can
// never outlive the process, however the process ends.
#include "platform/backend/x11/X11PixelImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <new>

#include "platform/backend/x11/X11ErrorTrap.h"

namespace backend::x11 {

X11PixelImage::~X11PixelImage() {
    if (m_displayOpen && !*m_displayOpen) {
        Abandon();
    } else {
        Release();
    }
}

bool X11PixelImage::Allocate(Display* display, Visual* visual, int depth, int width, int height,
                             bool* useSharedMemory) {
    Release();
    m_display = display;
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    bool allocated = false;
    if (*useSharedMemory) {
        bool attachRefused = false;
        allocated = AllocateShared(visual, depth, &attachRefused);
        if (!allocated && attachRefused) {
            *useSharedMemory = false;
        }
    }
    allocated = allocated || AllocatePlain(visual, depth);
    if (!allocated) {
        m_width = m_height = 0;
        return false;
    }
    if (!PixelConverter::IsNativeLayout(m_image)) {
        // Another layout (16 or 30 bits, other masks): the program draws into 0x00RRGGBB words
        // of our own, converted into the image rectangle by rectangle as they are put.
        m_converter = std::make_unique<PixelConverter>(m_image->red_mask, m_image->green_mask,
                                                       m_image->blue_mask);
        m_client.assign(std::size_t(m_width) * std::size_t(m_height), 0);
    }
    return true;
}

bool X11PixelImage::AllocateShared(Visual* visual, int depth, bool* attachRefused) {
    XImage* image = XShmCreateImage(m_display, visual, unsigned(depth), ZPixmap, nullptr,
                                    &m_segment, unsigned(m_width), unsigned(m_height));
    if (image == nullptr) {
        return false;
    }
    const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(m_height);
    m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* address = shmat(m_segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    // Marked for removal while we hold it: it goes when the last side detaches, even if the
    // process ends inside the attach below (the server dying there ends it at once). Linux lets
    // the server attach a segment in this state.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    m_segment.shmaddr = static_cast<char*>(address);
    m_segment.readOnly = False;
    image->data = m_segment.shmaddr;

    ErrorTrap trap(m_display);
    const Bool sent = XShmAttach(m_display, &m_segment);
    const int error = trap.Sync();
    if (!sent || error != 0) {
        *attachRefused = true;
        shmdt(m_segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        m_segment = {};
        return false;
    }
    // A new segment comes zero-filled from the kernel: the buffer starts black.
    m_image = image;
    m_shared = true;
    return true;
}

bool X11PixelImage::AllocatePlain(Visual* visual, int depth) {
    // Xlib works out the server's layout for the depth (bits per pixel, line length).
    XImage* image = XCreateImage(m_display, visual, unsigned(depth), ZPixmap, 0, nullptr,
                                 unsigned(m_width), unsigned(m_height), 32, 0);
    if (image == nullptr) {
        return false;
    }
    if (image->bits_per_pixel == 32) {
        // 32-bit pixels are written as native words; Xlib swaps them if the server's order
        // differs.
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    }
    const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(m_height);
    m_plainPixels.reset(new (std::nothrow) std::uint32_t[(bytes + 3) / 4]());
    if (!m_plainPixels) {
        XDestroyImage(image);
        return false;
    }
    image->data = reinterpret_cast<char*>(m_plainPixels.get());
    m_image = image;
    m_shared = false;
    return true;
}

void X11PixelImage::Release() {
    if (m_image == nullptr) {
        return;
    }
    if (m_shared) {
        // The detach request is ordered after every put from this segment, so the server
        // finishes reading before it lets go; our own mapping is not needed for that.
        XShmDetach(m_display, &m_segment);
        shmdt(m_segment.shmaddr);
        m_segment = {};
    }
    m_image->data = nullptr;  // the memory is ours, not Xlib's
    XDestroyImage(m_image);
    m_image = nullptr;
    m_plainPixels.reset();
    m_converter.reset();
    m_client.clear();
    m_client.shrink_to_fit();
    m_shared = false;
    m_width = m_height = 0;
}

void X11PixelImage::Abandon() {
    if (m_image == nullptr) return;
    if (m_shared) shmdt(m_segment.shmaddr);
    m_segment = {};
    m_image->data = nullptr;
    XDestroyImage(m_image);  // client-side memory only
    m_image = nullptr;
    m_plainPixels.reset();
    m_shared = false;
    m_width = m_height = 0;
}

PixelBuffer X11PixelImage::buffer() const {
    if (m_image == nullptr) {
        return {};
    }
    PixelBuffer result;
    result.width = m_width;
    result.height = m_height;
    if (m_converter) {
        result.pixels = const_cast<std::uint32_t*>(m_client.data());
        result.stride = m_width;
    } else {
        result.pixels = reinterpret_cast<std::uint32_t*>(m_image->data);
        result.stride = m_image->bytes_per_line / 4;
    }
    return result;
}

void X11PixelImage::Put(Drawable drawable, GC gc, const BRect& rect) const {
    if (m_image == nullptr) {
        return;
    }
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = int(std::min<long>(long(rect.x) + rect.w, m_width));
    const int bottom = int(std::min<long>(long(rect.y) + rect.h, m_height));
    if (right <= left || bottom <= top) {
        return;
    }
    const unsigned w = unsigned(right - left);
    const unsigned h = unsigned(bottom - top);
    if (m_converter) {
        m_converter->Convert(m_client.data(), m_width, m_image, BRect{left, top, int(w), int(h)});
    }
    if (m_shared) {
        XShmPutImage(m_display, drawable, gc, m_image, left, top, left, top, w, h, False);
    } else {
        XPutImage(m_display, drawable, gc, m_image, left, top, left, top, w, h);
    }
}

}  // namespace backend::x11

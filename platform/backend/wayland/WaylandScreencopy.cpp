#include "platform/backend/wayland/WaylandScreencopy.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace backend::wayland {

namespace {

std::uint32_t Word32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// A channel of `bits` bits at `shift` in `word`, widened to eight bits with rounding.
std::uint32_t Channel(std::uint32_t word, int shift, int bits) {
    const std::uint32_t max = (1u << bits) - 1;
    return (((word >> shift) & max) * 255 + max / 2) / max;
}

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r << 16 | g << 8 | b;
}

// One pixel of `format` at `p` as 0x00RRGGBB.
std::uint32_t PixelToRgb(std::uint32_t format, const std::uint8_t* p) {
    using namespace shm_format;
    switch (format) {
        case kArgb8888:
        case kXrgb8888:
            return Word32(p) & 0xFFFFFF;
        case kAbgr8888:
        case kXbgr8888:
            return Rgb(p[0], p[1], p[2]);
        case kRgba8888:
        case kRgbx8888:
            return Rgb(p[3], p[2], p[1]);
        case kBgra8888:
        case kBgrx8888:
            return Rgb(p[1], p[2], p[3]);
        case kRgb888:
            return Rgb(p[2], p[1], p[0]);
        case kBgr888:
            return Rgb(p[0], p[1], p[2]);
        case kRgb565: {
            const std::uint32_t word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
            return Rgb(Channel(word, 11, 5), Channel(word, 5, 6), Channel(word, 0, 5));
        }
        case kXrgb2101010:
        case kArgb2101010: {
            const std::uint32_t word = Word32(p);
            return Rgb(Channel(word, 20, 10), Channel(word, 10, 10), Channel(word, 0, 10));
        }
        case kXbgr2101010:
        case kAbgr2101010: {
            const std::uint32_t word = Word32(p);
            return Rgb(Channel(word, 0, 10), Channel(word, 10, 10), Channel(word, 20, 10));
        }
        default:
            return 0;
    }
}

}  // namespace

int ShmBytesPerPixel(std::uint32_t format) {
    using namespace shm_format;
    switch (format) {
        case kArgb8888:
        case kXrgb8888:
        case kAbgr8888:
        case kXbgr8888:
        case kRgba8888:
        case kRgbx8888:
        case kBgra8888:
        case kBgrx8888:
        case kXrgb2101010:
        case kArgb2101010:
        case kXbgr2101010:
        case kAbgr2101010:
            return 4;
        case kRgb888:
        case kBgr888:
            return 3;
        case kRgb565:
            return 2;
        default:
            return 0;
    }
}

bool CopyShmRectangle(const ShmPicture& picture, int x, int y, int width, int height,
                      std::uint32_t* out) {
    const int bytes = ShmBytesPerPixel(picture.format);
    if (bytes == 0 || width < 0 || height < 0 || picture.width < 0 || picture.height < 0 ||
        (picture.height > 0 && picture.pixels == nullptr) ||
        static_cast<long long>(picture.width) * bytes > picture.stride) {
        return false;
    }
    for (int row = 0; row < height; ++row) {
        std::uint32_t* target = out + std::size_t(row) * std::size_t(width);
        const int sourceRow = y + row;
        if (sourceRow < 0 || sourceRow >= picture.height) {
            std::fill(target, target + width, 0u);
            continue;
        }
        const int memoryRow = picture.yInverted ? picture.height - 1 - sourceRow : sourceRow;
        const std::uint8_t* line = picture.pixels + std::size_t(memoryRow) * picture.stride;
        for (int column = 0; column < width; ++column) {
            const int sourceColumn = x + column;
            target[column] =
                sourceColumn < 0 || sourceColumn >= picture.width
                    ? 0u
                    : PixelToRgb(picture.format, line + std::size_t(sourceColumn) * bytes);
        }
    }
    return true;
}

const char* ScreencopyResultText(ScreencopyResult result) {
    switch (result) {
        case ScreencopyResult::kCopied:
            return "copied";
        case ScreencopyResult::kNoDisplay:
            return "no Wayland display";
        case ScreencopyResult::kNoScreencopy:
            return "the compositor offers no screen copy";
        case ScreencopyResult::kNoSuchOutput:
            return "no such output";
        case ScreencopyResult::kFailed:
            return "the compositor did not copy the output";
    }
    return "unknown";
}

namespace {

// The compositor gets this long to answer each step of a copy.
constexpr int kAnswerTimeoutMs = 5000;

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::string name;
};

// One copy's connection, globals and frame; everything goes with it.
class ScreencopySession {
public:
    ~ScreencopySession() {
        if (m_frame != nullptr) zwlr_screencopy_frame_v1_destroy(m_frame);
        if (m_buffer != nullptr) wl_buffer_destroy(m_buffer);
        if (m_mapping != MAP_FAILED) munmap(m_mapping, m_mappingSize);
        for (const std::unique_ptr<Output>& output : m_outputs) {
            if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
            if (output->output != nullptr) wl_output_destroy(output->output);
        }
        if (m_xdgOutputManager != nullptr) zxdg_output_manager_v1_destroy(m_xdgOutputManager);
        if (m_manager != nullptr) zwlr_screencopy_manager_v1_destroy(m_manager);
        if (m_shm != nullptr) wl_shm_destroy(m_shm);
        if (m_registry != nullptr) wl_registry_destroy(m_registry);
        if (m_display != nullptr) wl_display_disconnect(m_display);
    }

    ScreencopyResult Copy(const char* display, const std::string& outputName, int x, int y,
                          int width, int height, std::uint32_t* out) {
        m_display = wl_display_connect(display);
        if (m_display == nullptr) return ScreencopyResult::kNoDisplay;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &kRegistryListener, this);
        if (wl_display_roundtrip(m_display) < 0) return ScreencopyResult::kFailed;
        if (m_manager == nullptr || m_shm == nullptr) return ScreencopyResult::kNoScreencopy;
        if (m_xdgOutputManager != nullptr) {
            for (const std::unique_ptr<Output>& output : m_outputs) {
                output->xdgOutput =
                    zxdg_output_manager_v1_get_xdg_output(m_xdgOutputManager, output->output);
                zxdg_output_v1_add_listener(output->xdgOutput, &kXdgOutputListener, output.get());
            }
        }
        if (wl_display_roundtrip(m_display) < 0) return ScreencopyResult::kFailed;
        wl_output* chosen = nullptr;
        for (const std::unique_ptr<Output>& output : m_outputs) {
            if (outputName.empty() || output->name == outputName) {
                chosen = output->output;
                break;
            }
        }
        if (chosen == nullptr) return ScreencopyResult::kNoSuchOutput;

        m_frame = zwlr_screencopy_manager_v1_capture_output(m_manager, 0, chosen);
        zwlr_screencopy_frame_v1_add_listener(m_frame, &kFrameListener, this);
        // Before version 3 the buffer events are all there is; since then buffer_done ends them.
        const bool announcesEnd = m_managerVersion >= 3;
        if (!DispatchUntil(
                [&] { return m_failed || (announcesEnd ? m_bufferDone : m_haveBuffer); })) {
            return ScreencopyResult::kFailed;
        }
        if (m_failed || !m_haveBuffer) return ScreencopyResult::kFailed;
        if (!CreateBuffer()) return ScreencopyResult::kFailed;
        zwlr_screencopy_frame_v1_copy(m_frame, m_buffer);
        if (!DispatchUntil([&] { return m_failed || m_ready; }) || m_failed) {
            return ScreencopyResult::kFailed;
        }
        ShmPicture picture;
        picture.format = m_format;
        picture.width = int(m_width);
        picture.height = int(m_height);
        picture.stride = int(m_stride);
        picture.yInverted = m_yInverted;
        picture.pixels = static_cast<const std::uint8_t*>(m_mapping);
        return CopyShmRectangle(picture, x, y, width, height, out) ? ScreencopyResult::kCopied
                                                                   : ScreencopyResult::kFailed;
    }

private:
    // Dispatches the connection's events until `done` holds; false on a lost connection or when
    // the compositor does not answer in time.
    bool DispatchUntil(const std::function<bool()>& done) {
        while (!done()) {
            while (wl_display_prepare_read(m_display) != 0) {
                if (wl_display_dispatch_pending(m_display) < 0) return false;
            }
            if (done()) {
                wl_display_cancel_read(m_display);
                return true;
            }
            while (wl_display_flush(m_display) < 0 && errno == EAGAIN) {
                pollfd writable{wl_display_get_fd(m_display), POLLOUT, 0};
                poll(&writable, 1, kAnswerTimeoutMs);
            }
            pollfd readable{wl_display_get_fd(m_display), POLLIN, 0};
            int ready = 0;
            do {
                ready = poll(&readable, 1, kAnswerTimeoutMs);
            } while (ready < 0 && errno == EINTR);
            if (ready <= 0) {
                wl_display_cancel_read(m_display);
                return false;
            }
            if (wl_display_read_events(m_display) < 0) return false;
            if (wl_display_dispatch_pending(m_display) < 0) return false;
        }
        return true;
    }

    bool CreateBuffer() {
        const std::size_t size = std::size_t(m_stride) * m_height;
        // A pool's size is a 32-bit signed number.
        if (size == 0 || size > std::size_t(INT32_MAX)) return false;
        const int fd = memfd_create("orvandel-screencopy", MFD_CLOEXEC);
        if (fd < 0) return false;
        if (ftruncate(fd, off_t(size)) != 0) {
            close(fd);
            return false;
        }
        m_mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m_mapping == MAP_FAILED) {
            close(fd);
            return false;
        }
        m_mappingSize = size;
        wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, int(size));
        m_buffer = wl_shm_pool_create_buffer(pool, 0, int(m_width), int(m_height), int(m_stride),
                                             m_format);
        wl_shm_pool_destroy(pool);
        close(fd);
        return m_buffer != nullptr;
    }

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<ScreencopySession*>(data);
        if (std::strcmp(interface, wl_shm_interface.name) == 0 && self->m_shm == nullptr) {
            self->m_shm =
                static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 &&
                   self->m_manager == nullptr) {
            self->m_managerVersion = std::min(version, 3u);
            self->m_manager = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
                registry, name, &zwlr_screencopy_manager_v1_interface, self->m_managerVersion));
        } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 &&
                   self->m_xdgOutputManager == nullptr && version >= 2) {
            self->m_xdgOutputManager = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 2));
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            auto output = std::make_unique<Output>();
            output->output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 4u)));
            wl_output_add_listener(output->output, &kOutputListener, output.get());
            self->m_outputs.push_back(std::move(output));
        }
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

    // The output's name arrives from wl_output (version 4) or xdg-output (version 2).
    static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    }
    static void OutputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t,
                           std::int32_t) {}
    static void OutputDone(void*, wl_output*) {}
    static void OutputScale(void*, wl_output*, std::int32_t) {}
    static void OutputName(void* data, wl_output*, const char* name) {
        static_cast<Output*>(data)->name = name;
    }
    static void OutputDescription(void*, wl_output*, const char*) {}
    static void XdgOutputName(void* data, zxdg_output_v1*, const char* name) {
        static_cast<Output*>(data)->name = name;
    }
    static void XdgOutputPosition(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
    static void XdgOutputSize(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
    static void XdgOutputDone(void*, zxdg_output_v1*) {}
    static void XdgOutputDescription(void*, zxdg_output_v1*, const char*) {}

    static void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format,
                            std::uint32_t width, std::uint32_t height, std::uint32_t stride) {
        auto* self = static_cast<ScreencopySession*>(data);
        // The first format the conversion knows is taken.
        if (self->m_haveBuffer || ShmBytesPerPixel(format) == 0) return;
        self->m_haveBuffer = true;
        self->m_format = format;
        self->m_width = width;
        self->m_height = height;
        self->m_stride = stride;
    }
    static void FrameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
        static_cast<ScreencopySession*>(data)->m_yInverted =
            (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
    }
    static void FrameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                           std::uint32_t) {
        static_cast<ScreencopySession*>(data)->m_ready = true;
    }
    static void FrameFailed(void* data, zwlr_screencopy_frame_v1*) {
        static_cast<ScreencopySession*>(data)->m_failed = true;
    }
    static void FrameDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t) {}
    static void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                            std::uint32_t) {}
    static void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*) {
        static_cast<ScreencopySession*>(data)->m_bufferDone = true;
    }

    static constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};
    static constexpr wl_output_listener kOutputListener{
        OutputGeometry, OutputMode, OutputDone, OutputScale, OutputName, OutputDescription};
    static constexpr zxdg_output_v1_listener kXdgOutputListener{
        XdgOutputPosition, XdgOutputSize, XdgOutputDone, XdgOutputName, XdgOutputDescription};
    static constexpr zwlr_screencopy_frame_v1_listener kFrameListener{
        FrameBuffer, FrameFlags,  FrameReady,     FrameFailed,
        FrameDamage, FrameDmabuf, FrameBufferDone};

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_shm* m_shm = nullptr;
    zwlr_screencopy_manager_v1* m_manager = nullptr;
    std::uint32_t m_managerVersion = 0;
    zxdg_output_manager_v1* m_xdgOutputManager = nullptr;
    std::vector<std::unique_ptr<Output>> m_outputs;

    zwlr_screencopy_frame_v1* m_frame = nullptr;
    wl_buffer* m_buffer = nullptr;
    void* m_mapping = MAP_FAILED;
    std::size_t m_mappingSize = 0;
    bool m_haveBuffer = false, m_bufferDone = false, m_ready = false, m_failed = false;
    bool m_yInverted = false;
    std::uint32_t m_format = 0, m_width = 0, m_height = 0, m_stride = 0;
};

}  // namespace

ScreencopyResult CopyOutput(const char* display, const std::string& outputName, int x, int y,
                            int width, int height, std::uint32_t* out) {
    ScreencopySession session;
    return session.Copy(display, outputName, x, y, width, height, out);
}

}  // namespace backend::wayland

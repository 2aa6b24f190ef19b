// Wayland backend: the connection and its globals, the outputs, presenting pixels and the event
// loop. Windows are in WaylandWindows.cpp, the seat's input in WaylandSeat.cpp.
#include "platform/backend/wayland/WaylandBackend.h"

#include <poll.h>
#include <sys/mman.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/StopSignals.h"
#include "platform/backend/wayland/WaylandDamage.h"
#include "platform/backend/wayland/WaylandScreencopy.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace backend {

std::unique_ptr<Backend> CreateWaylandBackend(std::string* error) {
    return wayland::WaylandBackend::Open(error);
}

}  // namespace backend

namespace backend::wayland {

namespace {

// How long a bitmap's pixels wait, once, for a compositor that keeps its buffer past the next
// commit to let go of them: a few of its frames.
constexpr long long kLongestWaitForReleaseMs = 100;

WaylandBackend* Self(void* data) { return static_cast<WaylandBackend*>(data); }

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) { Self(data)->OnGlobal(registry, name, interface, version); },
    .global_remove = [](void* data, wl_registry*,
                        std::uint32_t name) { Self(data)->OnGlobalRemove(name); },
};

const xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void* data, xdg_wm_base*, std::uint32_t serial) { Self(data)->Ping(serial); },
};

Output* AsOutput(void* data) { return static_cast<Output*>(data); }

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode =
        [](void* data, wl_output*, std::uint32_t flags, int32_t width, int32_t height, int32_t) {
            if (flags & WL_OUTPUT_MODE_CURRENT) {
                AsOutput(data)->width = width;
                AsOutput(data)->height = height;
            }
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void* data, wl_output*,
                int32_t factor) { AsOutput(data)->scale = std::max(1, int(factor)); },
    .name =
        [](void* data, wl_output*, const char* name) {
            if (AsOutput(data)->name.empty()) AsOutput(data)->name = name;
        },
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kXdgOutputListener = {
    .logical_position = [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    .logical_size = [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void* data, zxdg_output_v1*, const char* name) { AsOutput(data)->name = name; },
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

void DescribeOutput(zxdg_output_manager_v1* manager, Output* output) {
    if (!manager || output->xdgOutput) return;
    output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager, output->output);
    zxdg_output_v1_add_listener(output->xdgOutput, &kXdgOutputListener, output);
}

std::uint32_t Lower(std::uint32_t offered, std::uint32_t wanted) {
    return std::min(offered, wanted);
}

// Ends an object with its own request where the bound version has one, else locally.
template <typename Object>
void Release(Object* object, std::uint32_t since, void (*request)(Object*)) {
    wl_proxy* proxy = reinterpret_cast<wl_proxy*>(object);
    if (wl_proxy_get_version(proxy) >= since) {
        request(object);
    } else {
        wl_proxy_destroy(proxy);
    }
}

}  // namespace

std::unique_ptr<WaylandBackend> WaylandBackend::Open(std::string* error) {
    std::unique_ptr<WaylandBackend> self(new WaylandBackend);
    if (!self->Connect(error)) return nullptr;
    return self;
}

bool WaylandBackend::Connect(std::string* error) {
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        *error = std::string("no Wayland display \"") + (name ? name : "wayland-0") + "\"";
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The globals, then what the outputs and the seat say about themselves.
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
        *error = "the Wayland display closed the connection";
        return false;
    }
    if (!compositor_ || !shm_ || !wmBase_) {
        *error = "the Wayland compositor offers no wl_compositor, wl_shm or xdg_wm_base";
        return false;
    }
    if (outputs_.empty()) {
        *error = "the Wayland compositor has no output";
        return false;
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        if (outputs_[i]->name.empty()) outputs_[i]->name = "output-" + std::to_string(i + 1);
    }
    if (const char* wanted = std::getenv(kOutputVariable); wanted && *wanted && !ShownOutput()) {
        *error = std::string("no Wayland output named \"") + wanted + "\"";
        return false;
    }
    cursorTheme_ = wl_cursor_theme_load(nullptr, 24 * ShownOutput()->scale, shm_);
    cursorSurface_ = wl_compositor_create_surface(compositor_);
    return true;
}

WaylandBackend::~WaylandBackend() {
    if (!display_) return;
    // Every object goes before the connection (after a lost one too: destroying an object is
    // local then), windows first, the globals after.
    std::vector<NativeId> ids;
    for (const auto& [id, w] : windows_) ids.push_back(id);
    for (NativeId id : ids) DestroyWindow(id);
    // Bitmaps' shared pixels may outlive the connection: their buffers go now.
    for (WaylandSharedPixels* pixels : shared_) pixels->Orphan();
    shared_.clear();
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    // The requests that say so exist from these versions on; before, the object just goes.
    if (pointer_) Release(pointer_, WL_POINTER_RELEASE_SINCE_VERSION, wl_pointer_release);
    if (keyboard_) Release(keyboard_, WL_KEYBOARD_RELEASE_SINCE_VERSION, wl_keyboard_release);
    if (seat_) Release(seat_, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release);
    for (auto& output : outputs_) {
        if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
        if (output->output)
            Release(output->output, WL_OUTPUT_RELEASE_SINCE_VERSION, wl_output_release);
    }
    if (outputManager_) zxdg_output_manager_v1_destroy(outputManager_);
    if (decorations_) zxdg_decoration_manager_v1_destroy(decorations_);
    if (layerShell_)
        Release(layerShell_, ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION,
                zwlr_layer_shell_v1_destroy);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    if (!lost_) wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void WaylandBackend::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                              std::uint32_t version) {
    const std::string kind = interface;
    if (kind == wl_compositor_interface.name) {
        compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, Lower(version, 4)));
    } else if (kind == wl_shm_interface.name) {
        shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (kind == wl_seat_interface.name && !seat_) {
        seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, Lower(version, 5)));
        static const wl_seat_listener listener = {
            .capabilities = [](void* data, wl_seat*,
                               std::uint32_t caps) { Self(data)->OnSeatCapabilities(caps); },
            .name = [](void*, wl_seat*, const char*) {},
        };
        wl_seat_add_listener(seat_, &listener, this);
    } else if (kind == xdg_wm_base_interface.name) {
        wmBase_ = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, Lower(version, 2)));
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
    } else if (kind == zwlr_layer_shell_v1_interface.name) {
        layerShell_ = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, Lower(version, 4)));
    } else if (kind == zxdg_decoration_manager_v1_interface.name) {
        decorations_ = static_cast<zxdg_decoration_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
    } else if (kind == zxdg_output_manager_v1_interface.name) {
        outputManager_ = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, Lower(version, 3)));
        for (auto& output : outputs_) DescribeOutput(outputManager_, output.get());
    } else if (kind == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->globalName = name;
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, Lower(version, 4)));
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        DescribeOutput(outputManager_, output.get());
        outputs_.push_back(std::move(output));
    }
}

void WaylandBackend::OnGlobalRemove(std::uint32_t name) {
    // An output that goes keeps its record: a window on it is closed by the compositor.
    (void)name;
}

void WaylandBackend::Ping(std::uint32_t serial) { xdg_wm_base_pong(wmBase_, serial); }

const Output* WaylandBackend::ShownOutput() const {
    if (outputs_.empty()) return nullptr;
    const char* wanted = std::getenv(kOutputVariable);
    if (!wanted || !*wanted) return outputs_.front().get();
    for (const auto& output : outputs_)
        if (output->name == wanted) return output.get();
    return nullptr;
}

int WaylandBackend::ScreenWidth() {
    const Output* output = ShownOutput();
    return output && output->width > 0 ? output->width : 1;
}

int WaylandBackend::ScreenHeight() {
    const Output* output = ShownOutput();
    return output && output->height > 0 ? output->height : 1;
}

int WaylandBackend::SystemDpi() {
    // Dialogs are drawn at the largest scale of the desktop's outputs, so that on the sharpest
    // one they are not stretched; a compositor scales them down on the others.
    int scale = 1;
    for (const auto& output : outputs_) scale = std::max(scale, output->scale);
    return 96 * scale;
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint32_t WaylandBackend::TickCount() {
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool WaylandBackend::CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) {
    const Output* output = ShownOutput();
    if (!output || width <= 0 || height <= 0 || !out) return false;
    // The copy comes through a connection of its own, so that its events never reach this one.
    const ScreencopyResult result = CopyOutput(nullptr, output->name, x, y, width, height, out);
    if (result == ScreencopyResult::kCopied) return true;
    static bool said = false;
    if (!said) {
        std::fprintf(stderr, "orvandel: the desktop cannot be copied (%s); it is shown black\n",
                     ScreencopyResultText(result));
        said = true;
    }
    return false;
}

WaylandBackend::NativeWindow* WaylandBackend::Find(NativeId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

WaylandBackend::NativeWindow* WaylandBackend::FindSurface(wl_surface* surface) {
    if (!surface) return nullptr;
    for (auto& [id, w] : windows_)
        if (w->surface == surface) return w.get();
    return nullptr;
}

OwnPixels::OwnPixels(std::size_t n) {
    const std::size_t bytes = std::max<std::size_t>(n, 1) * sizeof(std::uint32_t);
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    data = static_cast<std::uint32_t*>(memory);
    count = n;
    bytes_ = bytes;
}

OwnPixels::~OwnPixels() {
    if (data) munmap(data, bytes_);
}

PixelBuffer WaylandBackend::WindowBuffer(NativeId id) {
    PixelBuffer buffer;
    NativeWindow* w = Find(id);
    if (!w || !w->pixels) return buffer;
    const int stride = w->width;
    buffer.pixels = w->pixels->data + std::size_t(w->barHeight) * std::size_t(stride);
    buffer.width = w->width;
    buffer.height = w->height;
    buffer.stride = stride;
    buffer.owner = w->pixels;
    return buffer;
}

std::shared_ptr<SharedPixels> WaylandBackend::AllocateSharedPixels(int width, int height) {
    if (width <= 0 || height <= 0 || !shm_ || lost_) return nullptr;
    auto shared = WaylandSharedPixels::Create(
        shm_, width, height, [this](WaylandSharedPixels* gone) { OnSharedPixelsGone(gone); });
    if (!shared) return nullptr;
    shared_.push_back(shared.get());
    return shared;
}

WaylandSharedPixels* WaylandBackend::FindShared(const SharedPixels* pixels) const {
    for (WaylandSharedPixels* s : shared_)
        if (s == pixels) return s;
    return nullptr;
}

void WaylandBackend::OnSharedPixelsGone(WaylandSharedPixels* pixels) {
    shared_.erase(std::remove(shared_.begin(), shared_.end(), pixels), shared_.end());
    for (auto& [id, w] : windows_) {
        if (w->mirror != pixels) continue;
        w->mirror = nullptr;
        if (w->ring) w->ring->ForgetExternal(pixels->pixels);
    }
}

void WaylandBackend::AddPending(NativeWindow& w, const std::vector<BRect>& rects,
                                const SharedPixels* shared, const std::uint32_t* source,
                                int stride) {
    std::vector<BRect> onSurface;
    for (const BRect& r : rects) {
        NativeWindow::Pending p;
        p.piece.rect = BRect{r.x, r.y + w.barHeight, r.w, r.h};
        p.piece.topLeft = source + std::size_t(r.y) * std::size_t(stride) + std::size_t(r.x);
        p.piece.stride = stride;
        p.shared = shared != nullptr;
        p.from = shared;
        w.pending.push_back(p);
        onSurface.push_back(p.piece.rect);
    }
    AddAreas(&w.damage, onSurface, BufferRing::kStaleLimit);
    presented_ = presented_ || !onSurface.empty();
}

void WaylandBackend::Present(NativeId id, const BRect* rects, int count) {
    NativeWindow* w = Find(id);
    if (!w || lost_ || !w->pixels) return;
    const std::uint32_t* client =
        w->pixels->data + std::size_t(w->barHeight) * std::size_t(w->width);
    AddPending(*w, ClipToSurface(rects, count, w->width, w->height), nullptr, client, w->width);
}

void WaylandBackend::PresentShared(NativeId id, const SharedPixels& source, const BRect* rects,
                                   int count) {
    NativeWindow* w = Find(id);
    if (!w || lost_ || !source.pixels) return;
    // The shared pixels are at the window's coordinates: only what both hold is presented.
    AddPending(*w,
               ClipToSurface(rects, count, std::min(w->width, source.width),
                             std::min(w->height, source.height)),
               &source, source.pixels, source.stride);
}

void WaylandBackend::KeepPendingPixels(NativeWindow& w) {
    // A buffer the compositor does not hold keeps the frame until its commit (a surface not yet
    // configured): the window's own pixels, a whole window's worth, stay untouched.
    if (const int index = w.ring ? w.ring->FreeBuffer() : -1; index >= 0) {
        std::vector<FramePiece> frame;
        frame.reserve(w.pending.size());
        for (const NativeWindow::Pending& p : w.pending) frame.push_back(p.piece);
        if (w.ring->Stage(index, w.pixels->data, w.width, frame) >= 0) {
            w.pending.clear();
            return;
        }
    }
    // Every buffer held. A compositor that holds them for long (a hidden output) must not make
    // the list grow without end: beyond the bound, the pieces become one, of the surface as
    // composed.
    std::vector<std::uint32_t> kept;
    if (w.pending.size() > BufferRing::kStaleLimit) {
        const std::vector<std::uint32_t> composed = Composed(w);
        std::vector<BRect> rects;
        for (const NativeWindow::Pending& p : w.pending) rects.push_back(p.piece.rect);
        const BRect box = BoundingBox(rects);
        kept.resize(std::size_t(box.w) * std::size_t(box.h));
        CopyRect(BRect{0, 0, box.w, box.h},
                 composed.data() + std::size_t(box.y) * std::size_t(w.width) + std::size_t(box.x),
                 w.width, kept.data(), box.w);
        NativeWindow::Pending one;
        one.piece = FramePiece{box, kept.data(), box.w};
        one.kept = true;
        w.pending.assign(1, one);
        w.kept.swap(kept);
        return;
    }
    // The pieces read from shared pixels, which may change once the Flush returns, and those
    // kept at an earlier Flush are packed into memory of their own, as small as they are: the
    // window's own pixels, a whole window's worth, stay untouched.
    std::size_t total = 0;
    for (const NativeWindow::Pending& p : w.pending)
        if (p.shared || p.kept) total += std::size_t(p.piece.rect.w) * std::size_t(p.piece.rect.h);
    kept.resize(total);
    std::size_t at = 0;
    for (NativeWindow::Pending& p : w.pending) {
        if (!p.shared && !p.kept) continue;
        const BRect& r = p.piece.rect;
        CopyRect(BRect{0, 0, r.w, r.h}, p.piece.topLeft, p.piece.stride, kept.data() + at, r.w);
        p.piece.topLeft = kept.data() + at;
        p.piece.stride = r.w;
        p.shared = false;
        p.from = nullptr;
        p.kept = true;
        at += std::size_t(r.w) * std::size_t(r.h);
    }
    w.kept.swap(kept);  // the pieces' pointers move with the memory
}

std::vector<std::uint32_t> WaylandBackend::Composed(const NativeWindow& w) const {
    const int height = SurfaceHeight(w);
    std::vector<std::uint32_t> out(std::size_t(w.width) * std::size_t(height));
    const std::uint32_t* latest = w.ring ? w.ring->LatestPixels() : nullptr;
    const std::uint32_t* whole = latest ? latest : w.pixels->data;
    const int stride = latest ? w.ring->LatestStride() : w.width;
    CopyRect(BRect{0, 0, w.width, height}, whole, stride, out.data(), w.width);
    for (const NativeWindow::Pending& p : w.pending)
        CopyRect(p.piece.rect, p.piece.topLeft, p.piece.stride, out.data(), w.width);
    return out;
}

bool WaylandBackend::CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) {
    NativeWindow* w = Find(id);
    if (!w || !w->pixels || !out || width <= 0 || height <= 0) return false;
    const std::vector<std::uint32_t> composed = Composed(*w);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x < w->width && y < w->height;
            out[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                inside ? composed[std::size_t(y + w->barHeight) * std::size_t(w->width) +
                                  std::size_t(x)] &
                             0xFFFFFFu
                       : 0;
        }
    }
    return true;
}

int WaylandBackend::WritableBuffer(NativeWindow& w) {
    if (w.ring->FreeBuffer() < 0) {
        // A release the compositor has sent already frees a buffer without a round trip.
        if (!ReadSent()) {
            Lose();
            return -1;
        }
        if (!w.ring) return -1;
    }
    if (w.ring->NeedsAnotherBuffer()) {
        // The compositor may have let go of the buffer already: a round trip brings the release
        // of one that copies buffers at their commit, so that such a compositor keeps one.
        if (wl_display_roundtrip(display_) < 0) {
            Lose();
            return -1;
        }
        if (!w.ring) return -1;
        if (w.ring->NeedsAnotherBuffer() && w.buffers->Add())
            w.ring->AddBuffer(w.buffers->Pixels(w.buffers->Count() - 1), w.buffers->Stride());
    }
    return w.ring->FreeBuffer();
}

WaylandSharedPixels* WaylandBackend::DirectSource(const NativeWindow& w) const {
    if (w.pending.empty() || w.barHeight != 0) return nullptr;
    const SharedPixels* from = w.pending.front().from;
    bool whole = false;
    for (const NativeWindow::Pending& p : w.pending) {
        if (!p.shared || p.from != from) return nullptr;
        const BRect& r = p.piece.rect;
        whole = whole || (r.x == 0 && r.y == 0 && r.w == w.width && r.h == w.height);
    }
    WaylandSharedPixels* source = FindShared(from);
    if (!source || source->attachRefused || !source->Buffer() || source->width != w.width ||
        source->height != w.height)
        return nullptr;
    // A frame staged in a ring buffer may hold pieces of other pictures: only a whole frame from
    // the bitmap supersedes it.
    if (!whole && (w.mirror != source || w.ring->Staged() >= 0)) return nullptr;
    // One surface per bitmap buffer: its release must mean one thing.
    for (const auto& [id, other] : windows_)
        if (other.get() != &w && other->mirror == source) return nullptr;
    return source;
}

void WaylandBackend::CommitDirect(NativeWindow& w, WaylandSharedPixels& source) {
    std::vector<BRect> changed;
    changed.reserve(w.pending.size());
    for (const NativeWindow::Pending& p : w.pending) changed.push_back(p.piece.rect);
    const bool first = w.mirror != &source;
    w.ring->ShowExternal(source.pixels, source.stride, changed, first);
    wl_surface_attach(w.surface, source.Buffer(), 0, 0);
    source.MarkAttached();
    w.mirror = &source;
    if (first)
        for (int i = 0; i < w.ring->Count(); ++i) DiscardUnusedBuffer(w, i);
}

bool WaylandBackend::Commit(NativeWindow& w) {
    if (!w.shown || !w.configured || !w.ring ||
        (w.pending.empty() && !w.damageAll && w.ring->Staged() < 0))
        return true;
    // The surface maps with its first buffer: only once the program has drawn a frame, never
    // with the blank pixels of a window not painted yet (a flash of black before the scene).
    if (!w.committedOnce && w.pending.empty() && w.ring->Staged() < 0) return true;
    if (WaylandSharedPixels* source = DirectSource(w)) {
        // The bitmap's own buffer: nothing is copied.
        CommitDirect(w, *source);
    } else {
        const int index = WritableBuffer(w);
        if (index < 0) return false;
        std::vector<FramePiece> frame;
        frame.reserve(w.pending.size());
        for (const NativeWindow::Pending& p : w.pending) frame.push_back(p.piece);
        w.ring->Write(index, w.pixels->data, w.width, frame);
        wl_surface_attach(w.surface, w.buffers->Buffer(index), 0, 0);
        w.mirror = nullptr;
    }
    if (w.damageAll) {
        wl_surface_damage_buffer(w.surface, 0, 0, w.width, SurfaceHeight(w));
    } else {
        for (const BRect& r : w.damage) wl_surface_damage_buffer(w.surface, r.x, r.y, r.w, r.h);
    }
    wl_surface_commit(w.surface);
    w.committedOnce = true;
    w.pending.clear();
    std::vector<std::uint32_t>().swap(w.kept);
    w.damage.clear();
    w.damageAll = false;
    return true;
}

void WaylandBackend::ShowFromRing(NativeWindow& w) {
    if (!w.shown || !w.configured || !w.ring || lost_) return;
    const int index = WritableBuffer(w);
    if (index < 0 || !w.ring) return;
    // Its areas behind come from the bitmap, as it is now: the same picture.
    w.ring->Write(index, w.pixels->data, w.width, {});
    wl_surface_attach(w.surface, w.buffers->Buffer(index), 0, 0);
    // Without damage, a compositor that reads buffers in place (wlroots' pixman renderer) keeps
    // the old buffer; one pixel of it, the same picture, lets it go.
    wl_surface_damage_buffer(w.surface, 0, 0, 1, 1);
    wl_surface_commit(w.surface);
}

void WaylandBackend::TakeBackSharedPixels(const SharedPixels& pixels) {
    WaylandSharedPixels* source = FindShared(&pixels);
    if (!source || !source->Held() || lost_) return;
    // A release sent already; then, where the compositor copies a buffer at its commit, the
    // release that a round trip brings.
    if (!ReadSent()) return Lose();
    if (!source->Held()) return;
    if (!source->keptUntilNextCommit) {
        if (wl_display_roundtrip(display_) < 0) return Lose();
        if (!source->Held()) return;
        source->keptUntilNextCommit = true;
    }
    // Where it reads a buffer until the next commit, the surfaces showing the bitmap move to a
    // ring buffer with the same picture, and the compositor lets go of the bitmap's.
    for (auto& [id, w] : windows_)
        if (w->mirror == source) ShowFromRing(*w);
    for (int tries = 0; tries < 3 && source->Held() && !lost_; ++tries)
        if (wl_display_roundtrip(display_) < 0) return Lose();
    if (!source->Held()) return;
    // A compositor that keeps a buffer until it has drawn a later one (KWin): waiting for that
    // on every frame would cost frames, so from now on this bitmap goes through the ring, once
    // the compositor has let go of it this time.
    source->attachRefused = true;
    const long long deadline = NowMs() + kLongestWaitForReleaseMs;
    while (source->Held() && !lost_) {
        const long long left = deadline - NowMs();
        if (left <= 0) break;
        if (!ReadSent(int(left))) return Lose();
    }
}

bool WaylandBackend::HasFrame(const NativeWindow& w) const {
    return (!w.pending.empty() || w.damageAll || (w.ring && w.ring->Staged() >= 0)) && w.shown &&
           w.configured;
}

void WaylandBackend::CommitWaiting() {
    bool sent = false;
    for (auto& [id, w] : windows_) {
        const bool had = HasFrame(*w);
        if (Commit(*w) && had) sent = true;
    }
    if (sent) frames_.Count();  // frames that waited for a release reach the screen now
}

void WaylandBackend::Flush() {
    if (lost_) return;
    bool sent = false;
    for (auto& [id, w] : windows_) {
        const bool had = HasFrame(*w);
        if (Commit(*w) && had) sent = true;
        // What could not go out yet (every buffer held, or not shown) waits, kept.
        if (!w->pending.empty()) KeepPendingPixels(*w);
    }
    if (sent) frames_.Count();
    presented_ = false;
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) Lose();
}

void WaylandBackend::OnBufferReleased(NativeWindow* window, int index) {
    if (!window->ring) return;
    window->ring->Release(index);
    DiscardUnusedBuffer(*window, index);
}

void WaylandBackend::DiscardUnusedBuffer(NativeWindow& w, int index) {
    // A surface showing a bitmap's own buffer may never need the ring again (a compositor that
    // copies at commit): a buffer whose picture is wholly out of date gives its memory back.
    if (w.mirror && !w.ring->Held(index) && w.ring->WhollyStale(index)) w.buffers->Discard(index);
}

void WaylandBackend::Lose() {
    if (lost_) return;
    lost_ = true;
    Event event;
    event.type = EventType::ConnectionLost;
    Push(event);
}

bool WaylandBackend::Dispatch(int timeoutMs) {
    if (lost_) return false;
    // The events already read are dispatched first; then, with nothing queued, the socket and
    // the stop signals are waited on together.
    if (wl_display_dispatch_pending(display_) < 0) return false;
    if (!queue_.empty()) return true;
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        return false;
    }
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {StopSignalDescriptor(), POLLIN, 0}};
    const int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (n <= 0) {
        wl_display_cancel_read(display_);
        return n == 0 || errno == EINTR;
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        wl_display_cancel_read(display_);
    }
    if (fds[1].fd >= 0 && (fds[1].revents & POLLIN) && TakeStopRequest()) {
        Event event;
        event.type = EventType::StopRequested;
        Push(event);
    }
    return wl_display_dispatch_pending(display_) >= 0;
}

bool WaylandBackend::ReadSent(int timeoutMs) {
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        return false;
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN)) {
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        wl_display_cancel_read(display_);
    }
    return wl_display_dispatch_pending(display_) >= 0;
}

bool WaylandBackend::NextEvent(Event* event, int timeoutMs) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    for (;;) {
        if (!queue_.empty()) {
            *event = queue_.front();
            queue_.pop_front();
            return true;
        }
        if (lost_) return false;
        int wait = timeoutMs;
        if (timeoutMs >= 0) {
            const long long spent =
                duration_cast<milliseconds>(steady_clock::now() - start).count();
            wait = int(std::max<long long>(0, timeoutMs - spent));
        }
        if (const int repeat = UntilRepeat(); repeat >= 0 && (wait < 0 || repeat < wait))
            wait = repeat;
        if (!Dispatch(wait)) {
            Lose();
            continue;
        }
        RepeatDueKey();
        CommitWaiting();  // a buffer released may let a frame waiting for one go out
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) Lose();
        if (queue_.empty() && timeoutMs >= 0 &&
            duration_cast<milliseconds>(steady_clock::now() - start).count() >= timeoutMs)
            return false;
    }
}

bool WaylandBackend::GetPointer(int* x, int* y) {
    // Where the pointer was last seen over one of our windows: a client learns nothing of it
    // elsewhere, and a pointer that left (or whose device went) has not moved for us since.
    if (!pointerKnown_) return false;
    *x = pointerRootX_;
    *y = pointerRootY_;
    return true;
}

}  // namespace backend::wayland

// Wayland backend: native windows. The full-screen window is a layer-shell overlay on its output
// with the keyboard to itself, or where there is no layer shell an xdg toplevel set full screen
// on that output; other windows are fixed-size xdg toplevels with their parent, decorated by the
// compositor when it offers to, else with a title bar of ours (a close box, dragged to move).
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend/wayland/WaylandBackend.h"
#include "platform/backend/wayland/WaylandDamage.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace backend::wayland {

namespace {

using NativeWindow = WaylandBackend::NativeWindow;

// The listeners get the window as their data; the process has one backend, which this names.
WaylandBackend* g_backend = nullptr;

NativeWindow* Win(void* data) { return static_cast<NativeWindow*>(data); }

const xdg_surface_listener kXdgSurfaceListener = {
    .configure = [](void* data, xdg_surface*,
                    std::uint32_t serial) { g_backend->OnSurfaceConfigure(Win(data), serial); },
};

const xdg_toplevel_listener kToplevelListener = {
    .configure = [](void* data, xdg_toplevel*, int32_t width, int32_t height,
                    wl_array*) { g_backend->OnConfigure(Win(data), width, height); },
    .close = [](void* data, xdg_toplevel*) { g_backend->OnClose(Win(data)); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
           std::uint32_t height) {
            zwlr_layer_surface_v1_ack_configure(surface, serial);
            g_backend->OnConfigure(Win(data), int(width), int(height));
            g_backend->OnSurfaceConfigure(Win(data), 0);
        },
    .closed = [](void* data, zwlr_layer_surface_v1*) { g_backend->OnClose(Win(data)); },
};

const zxdg_toplevel_decoration_v1_listener kDecorationListener = {
    .configure = [](void* data, zxdg_toplevel_decoration_v1*,
                    std::uint32_t mode) { g_backend->OnDecorationMode(Win(data), mode); },
};

constexpr int kTitleBarHeight = 24;  // in the program's pixels
constexpr std::uint32_t kBarColour = 0x2F4F7F;
constexpr std::uint32_t kCloseBoxColour = 0x8C2F2F;
constexpr std::uint32_t kCrossColour = 0xFFFFFF;

// At most two buffers per surface: where the compositor reads one in place, the next frame goes
// into the other. A third gave the saver no more frames on sway and cost its size again in
// memory. The second is made only when a compositor still holds the first at the next frame.
constexpr int kMostBuffers = 2;

}  // namespace

NativeId WaylandBackend::CreateWindow(const WindowSpec& request) {
    if (lost_ || request.foreignParent) return 0;  // no foreign windows on Wayland
    g_backend = this;
    auto w = std::make_unique<NativeWindow>();
    w->id = nextId_++;
    w->fullScreen = request.fullScreen;
    w->blankCursor = request.blankCursor || request.fullScreen;
    w->title = request.title;
    w->parent = request.transientFor;
    if (w->fullScreen) {
        const Output* output = ShownOutput();
        w->width = ScreenWidth();
        w->height = ScreenHeight();
        w->scale = output ? output->scale : 1;
    } else {
        w->x = request.x;
        w->y = request.y;
        w->width = std::max(1, request.width);
        w->height = std::max(1, request.height);
        w->scale = std::max(1, request.deviceScale);
    }
    // A buffer's size must be a whole number of the surface's scale.
    if (w->width % w->scale != 0 || w->height % w->scale != 0) w->scale = 1;
    w->surface = wl_compositor_create_surface(compositor_);
    if (!w->surface) return 0;
    wl_surface_set_buffer_scale(w->surface, w->scale);
    NativeWindow* window = w.get();
    windows_[window->id] = std::move(w);
    GiveRole(*window);
    if (!AllocatePixels(*window)) {
        DestroyWindow(window->id);
        return 0;
    }
    return window->id;
}

void WaylandBackend::GiveRole(NativeWindow& w) {
    w.configured = false;
    w.committedOnce = false;
    const Output* output = ShownOutput();
    if (w.fullScreen && layerShell_) {
        w.layerSurface = zwlr_layer_shell_v1_get_layer_surface(
            layerShell_, w.surface, output ? output->output : nullptr,
            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "orvandel");
        zwlr_layer_surface_v1_add_listener(w.layerSurface, &kLayerListener, &w);
        zwlr_layer_surface_v1_set_anchor(w.layerSurface, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(w.layerSurface, 0, 0);
        zwlr_layer_surface_v1_set_exclusive_zone(w.layerSurface, -1);         // over panels too
        zwlr_layer_surface_v1_set_keyboard_interactivity(w.layerSurface, 1);  // exclusive
    } else {
        w.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, w.surface);
        xdg_surface_add_listener(w.xdgSurface, &kXdgSurfaceListener, &w);
        w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
        xdg_toplevel_add_listener(w.toplevel, &kToplevelListener, &w);
        xdg_toplevel_set_title(w.toplevel, w.title.c_str());
        xdg_toplevel_set_app_id(w.toplevel, "orvandel");
        if (w.fullScreen) {
            xdg_toplevel_set_fullscreen(w.toplevel, output ? output->output : nullptr);
        } else {
            if (NativeWindow* parent = Find(w.parent); parent && parent->toplevel)
                xdg_toplevel_set_parent(w.toplevel, parent->toplevel);
            if (decorations_) {
                w.decoration =
                    zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, w.toplevel);
                zxdg_toplevel_decoration_v1_add_listener(w.decoration, &kDecorationListener, &w);
                zxdg_toplevel_decoration_v1_set_mode(w.decoration,
                                                     ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
            } else {
                w.titleBar = true;
            }
        }
    }
    wl_surface_commit(w.surface);
    // The compositor answers the first commit with the window's configuration (and, with
    // decorations, who draws them) before anything may be shown.
    if (wl_display_roundtrip(display_) < 0) Lose();
}

void WaylandBackend::DropRole(NativeWindow& w) {
    if (w.decoration) zxdg_toplevel_decoration_v1_destroy(w.decoration);
    if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
    if (w.xdgSurface) xdg_surface_destroy(w.xdgSurface);
    if (w.layerSurface) zwlr_layer_surface_v1_destroy(w.layerSurface);
    w.decoration = nullptr;
    w.toplevel = nullptr;
    w.xdgSurface = nullptr;
    w.layerSurface = nullptr;
    w.configured = false;
    w.committedOnce = false;
}

bool WaylandBackend::AllocatePixels(NativeWindow& w) {
    w.barHeight = w.titleBar ? kTitleBarHeight * w.scale : 0;
    const int height = SurfaceHeight(w);
    auto pixels = std::make_shared<OwnPixels>(std::size_t(w.width) * std::size_t(height));
    if (!pixels->data) return false;
    NativeWindow* window = &w;
    auto buffers = ShmBuffers::Create(
        shm_, w.width, height, [this, window](int index) { OnBufferReleased(window, index); });
    if (!buffers || !buffers->Add()) return false;
    auto ring = std::make_unique<BufferRing>(w.width, height, kMostBuffers);
    ring->AddBuffer(buffers->Pixels(0), buffers->Stride());
    w.pixels = std::move(pixels);
    w.buffers = std::move(buffers);
    w.ring = std::move(ring);
    w.pending.clear();  // they read the pixels this replaces
    w.kept.clear();
    w.mirror = nullptr;  // a new ring knows nothing of it
    w.damage.clear();
    w.damageAll = true;
    if (w.toplevel && !w.fullScreen) {
        const int logicalWidth = w.width / w.scale, logicalHeight = height / w.scale;
        xdg_toplevel_set_min_size(w.toplevel, logicalWidth, logicalHeight);
        xdg_toplevel_set_max_size(w.toplevel, logicalWidth, logicalHeight);
    }
    if (w.titleBar) DrawTitleBar(w);
    return true;
}

void WaylandBackend::DrawTitleBar(NativeWindow& w) {
    std::uint32_t* pixels = w.pixels->data;
    const int bar = w.barHeight;
    for (int y = 0; y < bar; ++y)
        std::fill_n(pixels + std::size_t(y) * std::size_t(w.width), w.width, kBarColour);
    // The close box: a square at the right end with a cross in it.
    const int box = bar;
    const int left = std::max(0, w.width - box);
    const int inset = box / 4;
    for (int y = 0; y < bar; ++y) {
        std::uint32_t* row = pixels + std::size_t(y) * std::size_t(w.width);
        for (int x = left; x < w.width; ++x) {
            const int bx = x - left;
            const bool inside = bx >= inset && bx < box - inset && y >= inset && y < box - inset;
            const int thickness = std::max(1, w.scale);
            const bool cross = inside && (std::abs(bx - y) < thickness ||
                                          std::abs(bx - (box - 1 - y)) < thickness);
            row[x] = cross ? kCrossColour : kCloseBoxColour;
        }
    }
    PendTitleBar(w);
    AskForCaption(w);
}

void WaylandBackend::AskForCaption(const NativeWindow& w) {
    // The caption is the window layer's to paint: it has the fonts.
    Event event;
    event.type = EventType::CaptionExpose;
    event.window = w.id;
    Push(event);
}

void WaylandBackend::PendTitleBar(NativeWindow& w) {
    NativeWindow::Pending piece;
    piece.piece = FramePiece{BRect{0, 0, w.width, w.barHeight}, w.pixels->data, w.width};
    w.pending.push_back(piece);
    AddAreas(&w.damage, {piece.piece.rect}, BufferRing::kStaleLimit);
}

PixelBuffer WaylandBackend::TitleBarCaption(NativeId id) {
    NativeWindow* w = Find(id);
    if (!w || !w->titleBar || !w->pixels || w->barHeight <= 0) return {};
    // Everything left of the close box.
    const int width = std::max(0, w->width - w->barHeight);
    for (int y = 0; y < w->barHeight; ++y)
        std::fill_n(w->pixels->data + std::size_t(y) * std::size_t(w->width), width, kBarColour);
    PixelBuffer buffer;
    buffer.pixels = w->pixels->data;
    buffer.width = width;
    buffer.height = w->barHeight;
    buffer.stride = w->width;
    buffer.owner = w->pixels;
    return buffer;
}

void WaylandBackend::PresentTitleBar(NativeId id) {
    NativeWindow* w = Find(id);
    if (!w || lost_ || !w->titleBar || !w->pixels) return;
    PendTitleBar(*w);
}

bool WaylandBackend::TitleBarPress(NativeWindow& w, std::uint32_t serial) {
    if (!w.titleBar) return false;
    if (pointerX_ >= w.width - w.barHeight) {
        Event event;
        event.type = EventType::CloseRequest;
        event.window = w.id;
        Push(event);
    } else if (w.toplevel && seat_) {
        xdg_toplevel_move(w.toplevel, seat_, serial);
    }
    return true;
}

void WaylandBackend::OnConfigure(NativeWindow*, int, int) {
    // The saver's size is its output's and a dialog's is fixed: a suggested size changes nothing.
}

void WaylandBackend::OnSurfaceConfigure(NativeWindow* w, std::uint32_t serial) {
    if (w->xdgSurface) xdg_surface_ack_configure(w->xdgSurface, serial);
    if (!w->configured) {
        w->configured = true;
        w->damageAll = true;
        if (w->shown) Commit(*w);
    }
}

void WaylandBackend::OnDecorationMode(NativeWindow* w, std::uint32_t mode) {
    const bool ours = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
    if (ours == w->titleBar) return;
    w->titleBar = ours;
    // Only while the window is being created (the first configure): its pixels are new then.
    if (w->pixels && !w->committedOnce) AllocatePixels(*w);
}

void WaylandBackend::OnClose(NativeWindow* w) {
    Event event;
    event.type = EventType::CloseRequest;
    event.window = w->id;
    Push(event);
}

void WaylandBackend::DestroyWindow(NativeId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    NativeWindow& w = *it->second;
    if (pointerWindow_ == &w) pointerWindow_ = nullptr;
    if (keyboardWindow_ == &w) keyboardWindow_ = nullptr;
    for (auto& [otherId, other] : windows_)
        if (other->parent == id) other->parent = 0;
    w.buffers.reset();
    w.ring.reset();
    DropRole(w);
    if (w.surface) wl_surface_destroy(w.surface);
    windows_.erase(it);
    if (!lost_) wl_display_flush(display_);  // nothing more of it on the screen
}

void WaylandBackend::ShowWindow(NativeId id, bool show) {
    NativeWindow* w = Find(id);
    if (!w || lost_ || w->shown == show) return;
    w->shown = show;
    if (show) {
        if (!w->layerSurface && !w->xdgSurface) GiveRole(*w);
        w->damageAll = true;
        Commit(*w);
    } else {
        // An unmapped surface takes its role again to be shown.
        DropRole(*w);
        wl_surface_attach(w->surface, nullptr, 0, 0);
        wl_surface_commit(w->surface);
    }
    wl_display_flush(display_);
}

void WaylandBackend::MoveWindow(NativeId id, int x, int y, int width, int height) {
    NativeWindow* w = Find(id);
    if (!w || w->fullScreen) return;
    w->x = x;
    w->y = y;
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == w->width && height == w->height) return;
    std::shared_ptr<OwnPixels> old = w->pixels;
    const int oldWidth = w->width, oldHeight = w->height, bar = w->barHeight;
    w->width = width;
    w->height = height;
    if (w->width % w->scale != 0 || w->height % w->scale != 0) {
        w->scale = 1;
        wl_surface_set_buffer_scale(w->surface, 1);
    }
    if (!AllocatePixels(*w)) return;
    // What was drawn stays where the new size still holds it.
    const int rows = std::min(oldHeight, height), columns = std::min(oldWidth, width);
    for (int row = 0; row < rows; ++row) {
        std::memcpy(w->pixels->data + std::size_t(row + w->barHeight) * std::size_t(width),
                    old->data + std::size_t(row + bar) * std::size_t(oldWidth),
                    std::size_t(columns) * sizeof(std::uint32_t));
    }
}

void WaylandBackend::SetTitle(NativeId id, const std::string& title) {
    NativeWindow* w = Find(id);
    if (!w) return;
    w->title = title;
    if (w->toplevel) xdg_toplevel_set_title(w->toplevel, title.c_str());
    if (w->titleBar) AskForCaption(*w);
}

void WaylandBackend::SetBlankCursor(NativeId id, bool blank) {
    NativeWindow* w = Find(id);
    if (!w) return;
    w->blankCursor = blank || w->fullScreen;
    if (pointerWindow_ == w) SetCursor(pointerSerial_, w);
}

}  // namespace backend::wayland

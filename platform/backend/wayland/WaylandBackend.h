// Wayland backend: the Backend interface over libwayland-client. The full-screen window is a
// wlr-layer-shell overlay on one output where the compositor offers it, else an xdg-shell
// toplevel set full screen on that output; dialogs are xdg toplevels with their parent and
// server-side decorations, or a title bar drawn here. Pixels go through a ring of wl_shm buffers
// per surface; input comes from the seat's pointer and keyboard. One process shows one output:
// the full-screen run on a desktop of several starts one copy per output (WaylandOutputRuns).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/FrameCountFile.h"
#include "platform/backend/wayland/WaylandBufferRing.h"
#include "platform/backend/wayland/WaylandKeymap.h"
#include "platform/backend/wayland/WaylandSharedPixels.h"
#include "platform/backend/wayland/WaylandShm.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_output;
struct wl_surface;
struct wl_cursor_theme;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace backend::wayland {

// The environment variable that names the output a copy of the program shows (the full-screen run
// per output); without it the first output.
constexpr const char* kOutputVariable = "ORVANDEL_WAYLAND_OUTPUT";

// Milliseconds of the monotonic clock.
long long NowMs();

// Zero-filled pixel memory mapped straight from the system, never from malloc's heap (which,
// once a large block has been freed, serves the next one from memory it must clear): pages never
// written are never made resident (a window whose pixels come from a bitmap's shared pixels never
// writes its own).
struct OwnPixels {
    explicit OwnPixels(std::size_t count);
    ~OwnPixels();
    OwnPixels(const OwnPixels&) = delete;
    OwnPixels& operator=(const OwnPixels&) = delete;
    std::uint32_t* data = nullptr;
    std::size_t count = 0;

private:
    std::size_t bytes_ = 0;
};

struct Output {
    std::uint32_t globalName = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::string name;  // "HEADLESS-1", "DP-2": xdg-output's name, or wl_output's (version 4)
    int width = 0, height = 0;  // the current mode, in device pixels
    int scale = 1;
};

class WaylandBackend final : public Backend {
public:
    static std::unique_ptr<WaylandBackend> Open(std::string* error);
    ~WaylandBackend() override;

    const char* Name() const override { return "wayland"; }
    int ScreenWidth() override;
    int ScreenHeight() override;

    NativeId CreateWindow(const WindowSpec& request) override;
    void DestroyWindow(NativeId id) override;
    void ShowWindow(NativeId id, bool show) override;
    void MoveWindow(NativeId id, int x, int y, int width, int height) override;
    void SetTitle(NativeId id, const std::string& title) override;
    void SetBlankCursor(NativeId id, bool blank) override;
    void Activate(NativeId) override {}  // a client cannot take the focus on Wayland

    bool QueryForeignWindow(NativeId, int*, int*) override { return false; }

    PixelBuffer WindowBuffer(NativeId id) override;
    void Present(NativeId id, const BRect* rects, int count) override;
    void Flush() override;
    std::shared_ptr<SharedPixels> AllocateSharedPixels(int width, int height) override;
    void PresentShared(NativeId id, const SharedPixels& source, const BRect* rects,
                       int count) override;
    void TakeBackSharedPixels(const SharedPixels& pixels) override;
    PixelBuffer TitleBarCaption(NativeId id) override;
    void PresentTitleBar(NativeId id) override;

    bool NextEvent(Event* event, int timeoutMs) override;
    bool GetPointer(int* x, int* y) override;
    void SetPointer(int, int) override {}  // clients cannot move the pointer on Wayland

    bool CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) override;
    // Our own windows only: what the surface shows, with what was presented since.
    bool CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) override;

    int SystemDpi() override;
    int RunFullScreenPerOutput(const std::vector<std::string>& arguments) override;
    std::uint64_t OutputKey() override;
    std::uint32_t TickCount() override;

    // The outputs, in the order the compositor announced them.
    const std::vector<std::unique_ptr<Output>>& Outputs() const { return outputs_; }
    // The output this process shows: the one the environment names, else the first.
    const Output* ShownOutput() const;
    bool HasLayerShell() const { return layerShell_ != nullptr; }

    // Listener entry points (WaylandBackend.cpp, WaylandSeat.cpp, WaylandWindows.cpp).
    struct NativeWindow;
    void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
    void OnGlobalRemove(std::uint32_t name);
    void OnSeatCapabilities(std::uint32_t capabilities);
    void OnPointerEnter(std::uint32_t serial, wl_surface* surface, double x, double y);
    void OnPointerLeave(wl_surface* surface);
    void OnPointerMotion(double x, double y);
    void OnPointerButton(std::uint32_t serial, std::uint32_t button, bool pressed);
    void OnKeymap(int fd, std::uint32_t size);
    void OnKeyboardEnter(wl_surface* surface);
    void OnKeyboardLeave(wl_surface* surface);
    void OnKey(std::uint32_t serial, std::uint32_t key, bool pressed);
    void OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                     std::uint32_t group);
    void OnRepeatInfo(int rate, int delay);
    void OnConfigure(NativeWindow* window, int width, int height);
    void OnSurfaceConfigure(NativeWindow* window, std::uint32_t serial);
    void OnClose(NativeWindow* window);
    void OnBufferReleased(NativeWindow* window, int index);
    void Ping(std::uint32_t serial);
    void OnDecorationMode(NativeWindow* window, std::uint32_t mode);

    struct NativeWindow {
        NativeId id = 0;
        wl_surface* surface = nullptr;
        xdg_surface* xdgSurface = nullptr;
        xdg_toplevel* toplevel = nullptr;
        zwlr_layer_surface_v1* layerSurface = nullptr;
        zxdg_toplevel_decoration_v1* decoration = nullptr;
        bool fullScreen = false;
        bool blankCursor = false;
        bool shown = false;
        bool configured = false;     // the first configure was acknowledged
        bool titleBar = false;       // a bar of ours above the client area (no decorations)
        bool committedOnce = false;  // a buffer was attached since the role was given
        int x = 0, y = 0;            // where the program placed it, for screen coordinates
        int width = 0, height = 0;   // the client area in device pixels
        int scale = 1;               // buffer scale
        int barHeight = 0;           // device pixels of our title bar (0 without one)
        NativeId parent = 0;
        std::string title;
        // The window's own pixels, the whole surface (our title bar, then the client area);
        // shared with the window layer through PixelBuffer::owner.
        std::shared_ptr<OwnPixels> pixels;
        std::unique_ptr<ShmBuffers> buffers;
        std::unique_ptr<BufferRing> ring;
        // Presented since the last commit, in order, with where their pixels are (the own
        // pixels, or a bitmap's shared pixels until the Flush that sends them).
        struct Pending {
            FramePiece piece;
            bool shared = false;
            const SharedPixels* from = nullptr;  // the shared pixels, while `shared`
            bool kept = false;                   // in `kept`
        };
        std::vector<Pending> pending;
        // The pixels of pending pieces that a Flush could not send, packed.
        std::vector<std::uint32_t> kept;
        std::vector<BRect> damage;  // the commit's damage, surface coordinates
        bool damageAll = false;     // the whole surface (a new role, a new size)
        // The bitmap whose own buffer the surface shows, attached directly (a window that shows
        // nothing but that bitmap), or whose picture a ring buffer shows while the compositor
        // lets go of it.
        WaylandSharedPixels* mirror = nullptr;
    };

private:
    WaylandBackend() = default;
    bool Connect(std::string* error);

    NativeWindow* Find(NativeId id);
    NativeWindow* FindSurface(wl_surface* surface);
    int SurfaceHeight(const NativeWindow& w) const { return w.height + w.barHeight; }
    bool AllocatePixels(NativeWindow& w);
    void GiveRole(NativeWindow& w);
    void DropRole(NativeWindow& w);
    // Draws our title bar (its colour and the close box) into the own pixels, for the next
    // commit, and asks the window layer for the caption.
    void DrawTitleBar(NativeWindow& w);
    void PendTitleBar(NativeWindow& w);  // the bar goes with the next commit
    void AskForCaption(const NativeWindow& w);
    // Attaches the freshest free buffer with the window's damage and commits; false when every
    // buffer is held (the damage waits for a release).
    bool Commit(NativeWindow& w);
    void CommitWaiting();
    // Something to commit: presented pieces, a whole new surface, or a staged frame, on a
    // surface that is shown and configured.
    bool HasFrame(const NativeWindow& w) const;
    // A buffer of the ring to write the next frame into: a free one, else one the compositor
    // has let go of by now, else a new one while there may be more; -1 when none.
    int WritableBuffer(NativeWindow& w);
    // The bitmap whose own buffer this commit can attach instead of a ring buffer: every piece
    // from it, it is the surface's size, and the surface shows it already (or the pieces cover
    // it whole). Null otherwise.
    WaylandSharedPixels* DirectSource(const NativeWindow& w) const;
    void CommitDirect(NativeWindow& w, WaylandSharedPixels& source);
    // Moves a surface that shows a bitmap's own buffer onto a ring buffer with the same picture
    // (a commit without damage), so that the compositor lets go of the bitmap's.
    void ShowFromRing(NativeWindow& w);
    void OnSharedPixelsGone(WaylandSharedPixels* pixels);
    void DiscardUnusedBuffer(NativeWindow& w, int index);
    // Ours, still held by someone; null for any other (or freed) pixels.
    WaylandSharedPixels* FindShared(const SharedPixels* pixels) const;
    // Adds pieces to the next commit: `rects` in client coordinates, read from `source` (a row
    // `stride` pixels), which is `shared`'s pixels or, when that is null, the window's own.
    void AddPending(NativeWindow& w, const std::vector<BRect>& rects, const SharedPixels* shared,
                    const std::uint32_t* source, int stride);
    // What a Flush could not send: staged in a buffer the compositor does not hold, or, with
    // every buffer held, the pieces read from shared pixels (which may change once the Flush
    // returns) copied into memory of the window's that stays.
    void KeepPendingPixels(NativeWindow& w);
    // The whole surface as it is to show: the buffer committed last (or the own pixels before
    // one was), with the pending pieces over it.
    std::vector<std::uint32_t> Composed(const NativeWindow& w) const;
    void Push(const Event& event) { queue_.push_back(event); }
    void Lose();
    // Reads and dispatches what the compositor sent, waiting up to timeoutMs; false when the
    // connection went.
    bool Dispatch(int timeoutMs);
    // Reads and dispatches what the compositor has sent already, or sends within timeoutMs.
    bool ReadSent(int timeoutMs = 0);
    void SetCursor(std::uint32_t serial, const NativeWindow* w);
    // Held keys repeat as presses, timed here (the compositor sends one press): the milliseconds
    // until the next repeat is due (negative: none held), and the repeat itself once it is.
    int UntilRepeat() const;
    void RepeatDueKey();
    int PointerToDevice(double v, const NativeWindow& w) const;
    bool TitleBarPress(NativeWindow& w, std::uint32_t serial);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    zxdg_output_manager_v1* outputManager_ = nullptr;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::unordered_map<NativeId, std::unique_ptr<NativeWindow>> windows_;
    std::vector<WaylandSharedPixels*> shared_;  // every bitmap's shared pixels still held
    NativeId nextId_ = 1;
    std::deque<Event> queue_;
    std::unique_ptr<WaylandKeymap> keymap_;
    NativeWindow* pointerWindow_ = nullptr;
    NativeWindow* keyboardWindow_ = nullptr;
    std::uint32_t pointerSerial_ = 0;
    int pointerX_ = 0, pointerY_ = 0;          // window coordinates, device pixels
    int pointerRootX_ = 0, pointerRootY_ = 0;  // screen coordinates of the last position seen
    bool pointerKnown_ = false;
    struct HeldKey {
        std::uint32_t key = 0;
        NativeId window = 0;
        long long due = -1;  // monotonic ms of the next repeat; -1 when no key repeats
    } held_;
    int repeatInterval_ = 40;  // ms between repeats (25 a second)
    int repeatDelay_ = 600;    // ms before the first
    bool lost_ = false;
    bool presented_ = false;
    FrameCountFile frames_;
};

}  // namespace backend::wayland

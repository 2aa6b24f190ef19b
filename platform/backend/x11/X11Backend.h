// X11 backend: the Backend interface over Xlib. Native windows (top-level, full-screen with
// input grabs, child of a foreign window), pixel presentation, input events, pointer, capture.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/Backend.h"
#include "platform/backend/FrameCountFile.h"
#include "platform/backend/x11/X11Headers.h"
#include "platform/backend/x11/X11ImageReader.h"
#include "platform/backend/x11/X11InputGrab.h"
#include "platform/backend/x11/X11PixelImage.h"
#include "platform/backend/x11/X11WindowProperties.h"

namespace backend::x11 {

class X11Backend final : public Backend {
public:
    // Opens `displayName` (DISPLAY when empty); null with a reason when it cannot be used.
    static std::unique_ptr<X11Backend> Open(const std::string& displayName, bool allowSharedMemory,
                                            std::string* error);
    ~X11Backend() override;

    bool usesSharedMemory() const { return m_sharedMemory; }

    const char* Name() const override { return "x11"; }
    int ScreenWidth() override;
    int ScreenHeight() override;

    NativeId CreateWindow(const WindowSpec& request) override;
    void DestroyWindow(NativeId id) override;
    void ShowWindow(NativeId id, bool show) override;
    void MoveWindow(NativeId id, int x, int y, int width, int height) override;
    void SetTitle(NativeId id, const std::string& title) override;
    void SetBlankCursor(NativeId id, bool blank) override;
    void Activate(NativeId id) override;

    bool QueryForeignWindow(NativeId id, int* width, int* height) override;

    PixelBuffer WindowBuffer(NativeId id) override;
    void Present(NativeId id, const BRect* rects, int count) override;
    void Flush() override;
    std::shared_ptr<SharedPixels> AllocateSharedPixels(int width, int height) override;
    void PresentShared(NativeId id, const SharedPixels& source, const BRect* rects,
                       int count) override;

    bool NextEvent(Event* event, int timeoutMs) override;
    bool GetPointer(int* x, int* y) override;
    void SetPointer(int x, int y) override;

    bool CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) override;
    bool CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) override;

    std::uint32_t TickCount() override;
    std::string DesktopResources() override;

    NativeId RootWindowId() override;
    bool CaptureHostScreenshot(NativeId id, int width, int height, std::uint32_t* out) override;

private:
    struct NativeWindow {
        Window id = None;
        Window foreignParent = None;  // set for a child of a foreign window
        bool fullScreen = false;
        bool topLevel = false;  // managed by the window manager
        bool fixedSize = true;
        bool mapped = false;       // MapNotify seen and no UnmapNotify since
        bool focusWanted = false;  // Activate came before the window was mapped
        X11InputGrab grab;         // full-screen windows only
        int x = 0, y = 0;
        // Shared with the window layer through PixelBuffer::owner: the pixels stay valid for
        // a window layer still tearing the window down after the backend let go of it.
        std::shared_ptr<X11PixelImage> image;
    };

    explicit X11Backend(Display* display);
    bool Initialise(bool allowSharedMemory, std::string* error);

    NativeWindow* Find(NativeId id);
    bool AllocateImage(NativeWindow& window, int width, int height);
    void GrabInput(NativeWindow& window);
    void ReleaseInput(NativeWindow& window);
    // Retries the grabs that are due; returns the earlier of `deadline` and the next attempt.
    long long RetryDueGrabs(long long deadline);
    void WatchForeignParent(Window parent);
    void UnwatchForeignParent(Window parent);

    // Waits for the connection to have input until `deadline` (monotonic ms); false on timeout.
    bool WaitForInput(long long deadline);
    bool ConnectionClosed() const;
    bool Translate(XEvent& xevent, Event* event);
    bool TranslateFocus(const XFocusChangeEvent& focus, Event* event);
    bool TranslateDestroy(const XDestroyWindowEvent& destroy, Event* event);

    // What a capture reads: a window or pixmap, its depth, the part of it that can be read (in
    // its own coordinates) and how its pixels are laid out.
    struct CaptureSource {
        Drawable drawable = None;
        bool isWindow = false;
        int depth = 0;
        BRect bounds;
        ChannelMasks masks;
    };
    // Reads the part of (x, y, width, height) of the source that lies in its bounds into out,
    // black elsewhere.
    bool CaptureDrawable(const CaptureSource& source, int x, int y, int width, int height,
                         std::uint32_t* out);
    // A pixmap holding what `area` of the window shows now, or None when none can be made.
    Pixmap SnapshotWindowArea(Drawable window, int depth, const BRect& area);
    // The channel masks of pixels of `depth`: the default visual's at its depth, else those of a
    // true-colour visual of that depth, else the usual layout of the depth.
    ChannelMasks MasksOfDepth(int depth) const;

    Display* m_display;
    int m_screen = 0;
    Window m_root = None;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    Colormap m_colormap = None;
    GC m_gc = nullptr;
    Cursor m_blankCursor = None;
    WindowAtoms m_atoms;
    bool m_sharedMemory = false;
    bool m_presented = false;  // something was put since the last Flush
    FrameCountFile m_frames;   // the flushes that sent pictures, for measuring tools
    bool m_lost = false;       // the server connection ended; no Xlib call may follow
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // false once closed
    std::unordered_map<Window, std::unique_ptr<NativeWindow>> m_windows;
    std::unordered_map<Window, int> m_watchedParents;  // foreign parent -> our children in it
};

}  // namespace backend::x11

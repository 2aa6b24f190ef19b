// The headless backend: an in-memory screen for tests and display-less runs.
// Implements Backend with scripted input, readable pixels (what each window has presented, and
// the composed screen), foreign windows made on request, and an optional fake clock.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend/Backend.h"

namespace backend {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int screenWidth = 1024, int screenHeight = 768);

    // ---- Scripting, for tests ----
    void PushEvent(const Event& event);
    // A window of another program, shown on the screen with a solid colour.
    NativeId CreateForeignWindow(int x, int y, int width, int height, std::uint32_t colour);
    void DestroyForeignWindow(NativeId id);  // also queues EventType::Destroyed for it
    void ResizeForeignWindow(NativeId id, int width, int height);  // queues EventType::Resized
    std::vector<std::uint32_t>& Desktop() { return m_desktop; }    // what lies under all windows

    // The fake clock: TickCount returns it, and a wait for events advances it instead of sleeping.
    void UseFakeClock(std::uint32_t start);
    void AdvanceClock(std::uint32_t ms) { m_fakeNow += ms; }
    // Makes every TickCount read advance the fake clock by `ms` afterwards, so that code spinning
    // on the tick count (a busy wait) finishes; 0 turns it off. `tickReads` counts the reads.
    void SetClockStepPerRead(std::uint32_t ms) { m_stepPerRead = ms; }
    int tickReads = 0;

    // What a window shows: only rectangles that were presented (and flushed) change it.
    struct WindowState {
        WindowSpec request;
        bool visible = false;
        bool foreign = false;
        bool blankCursor = false;
        // Drawn by the program; a window layer may hold it past a resize or the window's end.
        std::shared_ptr<std::vector<std::uint32_t>> buffer;
        std::vector<std::uint32_t> shown;  // presented to the screen
        std::uint32_t colour = 0;          // foreign windows
    };
    const WindowState* Window(NativeId id) const;
    std::vector<NativeId> WindowIds() const;
    NativeId ActiveWindow() const { return m_active; }
    // The screen as a person would see it: the desktop, then each visible window in creation order.
    std::vector<std::uint32_t> Screenshot() const;
    std::uint32_t ShownPixel(NativeId id, int x, int y) const;

    bool offersSharedPixels = true;  // false: a display that has none, as X11 without MIT-SHM
    int sharedAllocations = 0;       // AllocateSharedPixels calls
    int presentCalls = 0;
    int sharedPresentCalls = 0;  // of them, presents straight from shared pixels
    int flushCalls = 0;
    std::vector<BRect> presentedSinceFlush;
    std::vector<BRect> lastFlushRects;

    // ---- Backend ----
    const char* Name() const override { return "headless"; }
    int ScreenWidth() override { return m_width; }
    int ScreenHeight() override { return m_height; }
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
    std::string DesktopResources() override { return desktopResources; }
    int SystemDpi() override { return systemDpi; }
    NativeId ForegroundWindow() override { return foregroundWindow; }

    std::string desktopResources;   // what DesktopResources answers
    int systemDpi = 0;              // what SystemDpi answers
    NativeId foregroundWindow = 0;  // what ForegroundWindow answers

private:
    struct Pending {
        NativeId id;
        BRect rect;
        const SharedPixels* source;  // null: the window's own buffer
    };
    WindowState* Find(NativeId id);

    int m_width, m_height;
    std::vector<std::uint32_t> m_desktop;
    std::map<NativeId, WindowState> m_windows;
    std::vector<NativeId> m_order;
    std::vector<Pending> m_pending;
    std::deque<Event> m_events;
    NativeId m_next = 0x100;
    NativeId m_active = 0;
    int m_pointerX = 0, m_pointerY = 0;
    bool m_fakeClock = false;
    std::uint32_t m_fakeNow = 0;
    std::uint32_t m_stepPerRead = 0;
};

// The installed backend as the headless one, or null when another is in use.
HeadlessBackend* Headless();

}  // namespace backend

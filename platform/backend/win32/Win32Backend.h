// Win32 backend: the Backend interface over USER32 and GDI32. Native windows (top-level dialogs
// with their owner, the full-screen saver over the whole virtual screen, a child of a foreign
// window), pixels in DIB sections, input from the window procedure, pointer, capture, tick.
// The layer above sees the virtual screen with its top-left corner at (0, 0).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/Backend.h"
#include "platform/backend/win32/Win32Headers.h"
#include "platform/backend/win32/Win32Pixels.h"
#include "platform/backend/win32/Win32PointerFilter.h"

namespace backend::win32 {

class Win32Backend final : public Backend {
public:
    // Registers the window class; null with a reason when that fails.
    static std::unique_ptr<Win32Backend> Open(std::string* error);
    ~Win32Backend() override;

    const char* Name() const override { return "win32"; }
    int ScreenWidth() override;
    int ScreenHeight() override;
    int SystemDpi() override;
    NativeId ForegroundWindow() override;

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

    // The window procedure's way in.
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct NativeWindow {
        HWND hwnd = nullptr;
        HWND foreignParent = nullptr;  // a preview's host window
        HWND foreignOwner = nullptr;   // another program's window, disabled while we exist
        bool ownerWasEnabled = false;
        bool fullScreen = false;
        bool blankCursor = false;
        bool destroying = false;  // DestroyWindow of ours is under way
        bool parentGone = false;  // the foreign parent's end is reported
        DWORD style = 0, exStyle = 0;
        // Shared with whoever holds the window's buffer: it outlives the window if need be.
        std::shared_ptr<DibPixels> pixels = std::make_shared<DibPixels>();
    };

    Win32Backend() = default;
    bool Initialise(std::string* error);

    NativeWindow* Find(NativeId id);
    NativeWindow* Find(HWND hwnd);
    void Queue(const Event& event) { m_events.push_back(event); }
    // Native frame size around a client area of the given size.
    RECT OuterRect(const NativeWindow& window, int x, int y, int width, int height) const;
    bool Reallocate(NativeWindow& window, int width, int height);
    void TakeInput(NativeWindow& window);
    void Forget(HWND hwnd);

    // Messages that become events.
    void PointerMessage(NativeWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
    void KeyMessage(const MSG& msg);
    // Foreign parents that went away, found by looking.
    void CheckForeignParents();

    HINSTANCE m_instance = nullptr;
    ATOM m_class = 0;
    HCURSOR m_arrow = nullptr;
    int m_originX = 0, m_originY = 0;  // the virtual screen's top-left corner
    LARGE_INTEGER m_frequency{};
    bool m_timerPeriod = false;
    bool m_presented = false;
    PointerFilter m_pointer;
    std::deque<Event> m_events;
    std::unordered_map<HWND, std::unique_ptr<NativeWindow>> m_windows;
};

}  // namespace backend::win32

// Win32 backend: opening, the screen, pixels (present, shared pixels, capture), pointer and tick.
// Windows are in Win32Windows.cpp, messages and events in Win32Events.cpp.
#include "platform/backend/win32/Win32Backend.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstring>

namespace backend::win32 {

namespace {

Win32Backend* g_backend = nullptr;

constexpr wchar_t kClassName[] = L"OrvandelNativeWindow";
constexpr int kProgramIcon = 128;  // the resource script's icon group

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_backend) return g_backend->Handle(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HICON ProgramIcon(HINSTANCE instance, int metricX, int metricY) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR));
}

}  // namespace

std::unique_ptr<Win32Backend> Win32Backend::Open(std::string* error) {
    std::unique_ptr<Win32Backend> backend(new Win32Backend);
    if (!backend->Initialise(error)) return nullptr;
    return backend;
}

bool Win32Backend::Initialise(std::string* error) {
    // Device pixels: the system never stretches what the program draws (the manifest says the
    // same to systems that read it).
    SetProcessDPIAware();
    m_instance = GetModuleHandleW(nullptr);
    m_arrow = LoadCursorW(nullptr, IDC_ARROW);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // No DC of its own per window: a cached one is taken for each present, so that no DC is
    // held across a window's moves and resizes.
    windowClass.style = 0;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = m_instance;
    windowClass.hIcon = ProgramIcon(m_instance, SM_CXICON, SM_CYICON);
    windowClass.hIconSm = ProgramIcon(m_instance, SM_CXSMICON, SM_CYSMICON);
    windowClass.lpszClassName = kClassName;
    m_class = RegisterClassExW(&windowClass);
    if (!m_class) {
        if (error)
            *error =
                "cannot register a window class (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    QueryPerformanceFrequency(&m_frequency);
    // Timers and waits as fine as a millisecond, as on Linux, instead of the 15.6 ms default.
    m_timerPeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
    m_originX = GetSystemMetrics(SM_XVIRTUALSCREEN);
    m_originY = GetSystemMetrics(SM_YVIRTUALSCREEN);
    POINT pointer{};
    if (GetCursorPos(&pointer)) m_pointer.Reset(pointer.x - m_originX, pointer.y - m_originY);
    g_backend = this;
    return true;
}

Win32Backend::~Win32Backend() {
    std::vector<HWND> windows;
    for (auto& [hwnd, window] : m_windows) windows.push_back(hwnd);
    for (HWND hwnd : windows) DestroyWindow(NativeId(reinterpret_cast<std::uintptr_t>(hwnd)));
    g_backend = nullptr;
    if (m_class) UnregisterClassW(kClassName, m_instance);
    if (m_timerPeriod) timeEndPeriod(1);
}

int Win32Backend::ScreenWidth() { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }

int Win32Backend::ScreenHeight() { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

int Win32Backend::SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

NativeId Win32Backend::ForegroundWindow() {
    HWND foreground = GetForegroundWindow();
    // The desktop and the shell's own window are nobody's settings host.
    if (!foreground || Find(foreground) || !IsWindowVisible(foreground) ||
        foreground == GetDesktopWindow() || foreground == GetShellWindow())
        return 0;
    return NativeId(reinterpret_cast<std::uintptr_t>(foreground));
}

Win32Backend::NativeWindow* Win32Backend::Find(HWND hwnd) {
    auto found = m_windows.find(hwnd);
    return found != m_windows.end() ? found->second.get() : nullptr;
}

Win32Backend::NativeWindow* Win32Backend::Find(NativeId id) {
    return Find(reinterpret_cast<HWND>(std::uintptr_t(id)));
}

PixelBuffer Win32Backend::WindowBuffer(NativeId id) {
    NativeWindow* window = Find(id);
    if (!window) return {};
    PixelBuffer buffer = window->pixels->buffer();
    buffer.owner = window->pixels;
    return buffer;
}

void Win32Backend::Present(NativeId id, const BRect* rects, int count) {
    NativeWindow* window = Find(id);
    if (!window || !rects || count <= 0) return;
    HDC dc = GetDC(window->hwnd);
    if (!dc) return;
    for (int i = 0; i < count; ++i) window->pixels->CopyTo(dc, rects[i]);
    ReleaseDC(window->hwnd, dc);
    m_presented = true;
}

std::shared_ptr<SharedPixels> Win32Backend::AllocateSharedPixels(int width, int height) {
    auto shared = std::make_shared<Win32SharedPixels>();
    if (!shared->dib.Allocate(width, height)) return nullptr;
    const PixelBuffer buffer = shared->dib.buffer();
    shared->pixels = buffer.pixels;
    shared->width = buffer.width;
    shared->height = buffer.height;
    shared->stride = buffer.stride;
    return shared;
}

void Win32Backend::PresentShared(NativeId id, const SharedPixels& source, const BRect* rects,
                                 int count) {
    NativeWindow* window = Find(id);
    const auto* shared = dynamic_cast<const Win32SharedPixels*>(&source);
    if (!window || !shared || !rects || count <= 0) return;
    HDC dc = GetDC(window->hwnd);
    if (!dc) return;
    for (int i = 0; i < count; ++i) shared->dib.CopyTo(dc, rects[i]);
    ReleaseDC(window->hwnd, dc);
    m_presented = true;
}

void Win32Backend::Flush() {
    // GDI batches the copies of this thread; once flushed, the system has read every buffer
    // and the caller may draw into them again.
    if (m_presented) GdiFlush();
    m_presented = false;
}

bool Win32Backend::CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) {
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    // Parts outside the virtual screen cannot be read and come back black.
    const RECT bounds{m_originX, m_originY, m_originX + ScreenWidth(), m_originY + ScreenHeight()};
    const bool read = ReadPixels(screen, x + m_originX, y + m_originY, width, height, bounds, out);
    ReleaseDC(nullptr, screen);
    return read;
}

bool Win32Backend::CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) {
    HWND hwnd = reinterpret_cast<HWND>(std::uintptr_t(id));
    if (!id || !IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
    RECT client{};
    POINT corner{0, 0};
    if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &corner)) return false;
    // Only the part of the window that is inside it and on the screen can be read.
    RECT onScreen{m_originX - corner.x, m_originY - corner.y, m_originX + ScreenWidth() - corner.x,
                  m_originY + ScreenHeight() - corner.y};
    RECT bounds{};
    if (!IntersectRect(&bounds, &client, &onScreen)) return false;
    HDC dc = GetDC(hwnd);
    if (!dc) return false;
    const bool read = ReadPixels(dc, 0, 0, width, height, bounds, out);
    ReleaseDC(hwnd, dc);
    return read;
}

bool Win32Backend::GetPointer(int* x, int* y) {
    POINT pointer{};
    if (!GetCursorPos(&pointer)) return false;
    if (x) *x = pointer.x - m_originX;
    if (y) *y = pointer.y - m_originY;
    return true;
}

void Win32Backend::SetPointer(int x, int y) { SetCursorPos(x + m_originX, y + m_originY); }

std::uint32_t Win32Backend::TickCount() {
    // The performance counter, not GetTickCount: that one moves in steps of the system's
    // timer, 15.6 ms by default, too coarse for 10 ms timers.
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const long long frequency = m_frequency.QuadPart > 0 ? m_frequency.QuadPart : 1000;
    const long long ms =
        now.QuadPart / frequency * 1000 + now.QuadPart % frequency * 1000 / frequency;
    return std::uint32_t(ms);
}

}  // namespace backend::win32

namespace backend {

std::unique_ptr<Backend> CreateWin32Backend(std::string* error) {
    return win32::Win32Backend::Open(error);
}

}  // namespace backend

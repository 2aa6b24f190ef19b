// The headless backend: windows are pixel buffers in memory; presenting copies rectangles to
// what the window shows; input comes from a script; the clock may be driven by hand.
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/backend/StopSignals.h"

namespace backend {

namespace {

BRect Clip(const BRect& r, int width, int height) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return BRect{0, 0, 0, 0};
    return BRect{x0, y0, x1 - x0, y1 - y0};
}

// A recognisable desktop: a diagonal two-tone pattern, so a copy of it is easy to check.
std::uint32_t DesktopPixel(int x, int y) {
    return ((x / 16 + y / 16) % 2) ? 0x00336699u : 0x00C0C0C0u;
}

// A fresh buffer of one colour: whoever holds the old one keeps it.
std::shared_ptr<std::vector<std::uint32_t>> NewPixels(int width, int height, std::uint32_t colour) {
    return std::make_shared<std::vector<std::uint32_t>>(std::size_t(width) * std::size_t(height),
                                                        colour);
}

}  // namespace

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight)
    : m_width(screenWidth),
      m_height(screenHeight),
      m_desktop(std::size_t(screenWidth) * std::size_t(screenHeight)) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_desktop[std::size_t(y) * m_width + x] = DesktopPixel(x, y);
}

void HeadlessBackend::PushEvent(const Event& event) {
    if (event.type == EventType::MouseMove || event.type == EventType::ButtonDown ||
        event.type == EventType::ButtonUp) {
        m_pointerX = event.rootX;
        m_pointerY = event.rootY;
    }
    m_events.push_back(event);
}

NativeId HeadlessBackend::CreateForeignWindow(int x, int y, int width, int height,
                                              std::uint32_t colour) {
    NativeId id = m_next++;
    WindowState& w = m_windows[id];
    w.request.x = x;
    w.request.y = y;
    w.request.width = width;
    w.request.height = height;
    w.visible = true;
    w.foreign = true;
    w.colour = colour;
    w.buffer = NewPixels(width, height, colour);
    w.shown = *w.buffer;
    m_order.push_back(id);
    return id;
}

void HeadlessBackend::DestroyForeignWindow(NativeId id) {
    if (!Find(id)) return;
    // Children of ours inside it go with it, as on a real display.
    std::vector<NativeId> gone{id};
    for (auto& [childId, state] : m_windows)
        if (state.request.foreignParent == id) gone.push_back(childId);
    for (NativeId g : gone) {
        m_windows.erase(g);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), g), m_order.end());
    }
    Event ev;
    ev.type = EventType::Destroyed;
    ev.window = id;
    m_events.push_back(ev);
}

void HeadlessBackend::ResizeForeignWindow(NativeId id, int width, int height) {
    WindowState* w = Find(id);
    if (!w || !w->foreign) return;
    w->request.width = width;
    w->request.height = height;
    w->buffer = NewPixels(width, height, w->colour);
    w->shown = *w->buffer;
    Event ev;
    ev.type = EventType::Resized;
    ev.window = id;
    ev.rect = BRect{0, 0, width, height};
    m_events.push_back(ev);
}

void HeadlessBackend::UseFakeClock(std::uint32_t start) {
    m_fakeClock = true;
    m_fakeNow = start;
}

const HeadlessBackend::WindowState* HeadlessBackend::Window(NativeId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

HeadlessBackend::WindowState* HeadlessBackend::Find(NativeId id) {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

std::vector<NativeId> HeadlessBackend::WindowIds() const { return m_order; }

std::vector<std::uint32_t> HeadlessBackend::Screenshot() const {
    std::vector<std::uint32_t> screen = m_desktop;
    for (NativeId id : m_order) {
        const WindowState& w = m_windows.at(id);
        if (!w.visible) continue;
        int ox = w.request.x, oy = w.request.y;
        if (w.request.foreignParent) {
            const WindowState* parent = Window(w.request.foreignParent);
            if (!parent || !parent->visible) continue;
            ox += parent->request.x;
            oy += parent->request.y;
        }
        for (int y = 0; y < w.request.height; ++y) {
            int sy = oy + y;
            if (sy < 0 || sy >= m_height) continue;
            for (int x = 0; x < w.request.width; ++x) {
                int sx = ox + x;
                if (sx < 0 || sx >= m_width) continue;
                screen[std::size_t(sy) * m_width + sx] =
                    w.shown[std::size_t(y) * w.request.width + x];
            }
        }
    }
    return screen;
}

std::uint32_t HeadlessBackend::ShownPixel(NativeId id, int x, int y) const {
    const WindowState* w = Window(id);
    if (!w || x < 0 || y < 0 || x >= w->request.width || y >= w->request.height) return 0;
    return w->shown[std::size_t(y) * w->request.width + x];
}

NativeId HeadlessBackend::CreateWindow(const WindowSpec& request) {
    if (request.foreignParent && !Find(request.foreignParent)) return 0;
    NativeId id = m_next++;
    WindowState& w = m_windows[id];
    w.request = request;
    if (request.fullScreen) {
        w.request.x = 0;
        w.request.y = 0;
        w.request.width = m_width;
        w.request.height = m_height;
    }
    w.blankCursor = request.blankCursor;
    w.buffer = NewPixels(w.request.width, w.request.height, 0);
    w.shown = *w.buffer;
    m_order.push_back(id);
    return id;
}

void HeadlessBackend::DestroyWindow(NativeId id) {
    m_windows.erase(id);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const Pending& p) { return p.id == id; }),
                    m_pending.end());
    if (m_active == id) m_active = 0;
}

void HeadlessBackend::ShowWindow(NativeId id, bool show) {
    if (WindowState* w = Find(id)) w->visible = show;
}

void HeadlessBackend::MoveWindow(NativeId id, int x, int y, int width, int height) {
    WindowState* w = Find(id);
    if (!w) return;
    w->request.x = x;
    w->request.y = y;
    if (width != w->request.width || height != w->request.height) {
        w->request.width = width;
        w->request.height = height;
        w->buffer = NewPixels(width, height, 0);
        w->shown = *w->buffer;
    }
}

void HeadlessBackend::SetTitle(NativeId id, const std::string& title) {
    if (WindowState* w = Find(id)) w->request.title = title;
}

void HeadlessBackend::SetBlankCursor(NativeId id, bool blank) {
    if (WindowState* w = Find(id)) w->blankCursor = blank;
}

void HeadlessBackend::Activate(NativeId id) {
    if (Find(id)) m_active = id;
}

bool HeadlessBackend::QueryForeignWindow(NativeId id, int* width, int* height) {
    WindowState* w = Find(id);
    if (!w) return false;
    *width = w->request.width;
    *height = w->request.height;
    return true;
}

PixelBuffer HeadlessBackend::WindowBuffer(NativeId id) {
    WindowState* w = Find(id);
    if (!w || w->foreign) return PixelBuffer{};
    return PixelBuffer{w->buffer->data(), w->request.width, w->request.height, w->request.width,
                       w->buffer};
}

void HeadlessBackend::Present(NativeId id, const BRect* rects, int count) {
    ++presentCalls;
    for (int i = 0; i < count; ++i) {
        m_pending.push_back(Pending{id, rects[i], nullptr});
        presentedSinceFlush.push_back(rects[i]);
    }
}

void HeadlessBackend::Flush() {
    ++flushCalls;
    for (const Pending& p : m_pending) {
        WindowState* w = Find(p.id);
        if (!w) continue;
        BRect r = Clip(p.rect, w->request.width, w->request.height);
        if (p.source) r = Clip(r, p.source->width, p.source->height);
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::size_t row = std::size_t(y) * w->request.width;
            const std::uint32_t* from =
                p.source ? p.source->pixels + std::size_t(y) * std::size_t(p.source->stride)
                         : w->buffer->data() + row;
            std::copy(from + r.x, from + r.x + r.w, w->shown.begin() + row + r.x);
        }
    }
    m_pending.clear();
    lastFlushRects = presentedSinceFlush;
    presentedSinceFlush.clear();
}

namespace {

class HeadlessSharedPixels : public SharedPixels {
public:
    HeadlessSharedPixels(int w, int h) : m_memory(std::size_t(w) * std::size_t(h)) {
        pixels = m_memory.data();
        width = w;
        height = h;
        stride = w;
    }

private:
    std::vector<std::uint32_t> m_memory;
};

}  // namespace

std::shared_ptr<SharedPixels> HeadlessBackend::AllocateSharedPixels(int width, int height) {
    ++sharedAllocations;
    if (!offersSharedPixels || width <= 0 || height <= 0) return nullptr;
    return std::make_shared<HeadlessSharedPixels>(width, height);
}

void HeadlessBackend::PresentShared(NativeId id, const SharedPixels& source, const BRect* rects,
                                    int count) {
    ++presentCalls;
    ++sharedPresentCalls;
    for (int i = 0; i < count; ++i) {
        m_pending.push_back(Pending{id, rects[i], &source});
        presentedSinceFlush.push_back(rects[i]);
    }
}

bool HeadlessBackend::NextEvent(Event* event, int timeoutMs) {
    if (TakeStopRequest()) {
        *event = Event{};
        event->type = EventType::StopRequested;
        return true;
    }
    if (!m_events.empty()) {
        *event = m_events.front();
        m_events.pop_front();
        return true;
    }
    if (timeoutMs == 0) return false;
    if (m_fakeClock) {
        // Time passes at once: a test never waits for a timer.
        if (timeoutMs > 0) m_fakeNow += std::uint32_t(timeoutMs);
        return false;
    }
    int ms = timeoutMs < 0 ? 100 : std::min(timeoutMs, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return false;
}

bool HeadlessBackend::GetPointer(int* x, int* y) {
    *x = m_pointerX;
    *y = m_pointerY;
    return true;
}

void HeadlessBackend::SetPointer(int x, int y) {
    m_pointerX = std::clamp(x, 0, m_width - 1);
    m_pointerY = std::clamp(y, 0, m_height - 1);
}

bool HeadlessBackend::CaptureScreen(int x, int y, int width, int height, std::uint32_t* out) {
    std::vector<std::uint32_t> screen = Screenshot();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            int sx = x + col, sy = y + row;
            bool inside = sx >= 0 && sy >= 0 && sx < m_width && sy < m_height;
            out[std::size_t(row) * width + col] =
                inside ? screen[std::size_t(sy) * m_width + sx] : 0;
        }
    }
    return true;
}

bool HeadlessBackend::CaptureWindow(NativeId id, int width, int height, std::uint32_t* out) {
    WindowState* w = Find(id);
    if (!w) return false;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            out[std::size_t(row) * width + col] =
                (row < w->request.height && col < w->request.width)
                    ? w->shown[std::size_t(row) * w->request.width + col]
                    : 0;
    return true;
}

std::uint32_t HeadlessBackend::TickCount() {
    ++tickReads;
    if (m_fakeClock) {
        std::uint32_t now = m_fakeNow;
        m_fakeNow += m_stepPerRead;
        return now;
    }
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::unique_ptr<Backend> CreateHeadlessBackend() {
    int width = 1024, height = 768;
    if (const char* size = std::getenv("ORVANDEL_HEADLESS_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
            width = w;
            height = h;
        }
    }
    return std::make_unique<HeadlessBackend>(width, height);
}

HeadlessBackend* Headless() {
    if (!IsOpen()) return nullptr;
    return dynamic_cast<HeadlessBackend*>(&Current());
}

}  // namespace backend

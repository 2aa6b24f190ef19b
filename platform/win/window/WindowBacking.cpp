// Windows backed by bitmaps: the list of backed windows, and the rule of WindowBacking.h.
#include "platform/win/window/WindowBacking.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/WinRect.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

// Native windows with an active backing. Short: the saver has one.
std::vector<HWND>& BackedWindows() {
    static std::vector<HWND> windows;
    return windows;
}

void Forget(HWND h) {
    std::vector<HWND>& list = BackedWindows();
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// Copies the parts of `backed` from the bitmap's memory into `pixels`, the native window's own.
void CopyBacked(const DirtyRegion& backed, const backend::SharedPixels* from,
                gfx::Surface& pixels) {
    if (!from) return;
    for (const RECT& r : backed) {
        const int l = std::max<int>(r.left, 0), t = std::max<int>(r.top, 0);
        const int rr = std::min({int(r.right), from->width, pixels.width()});
        const int b = std::min({int(r.bottom), from->height, pixels.height()});
        for (int y = t; y < b && l < rr; ++y)
            std::memcpy(pixels.Row32(y) + l, from->pixels + std::size_t(y) * from->stride + l,
                        std::size_t(rr - l) * 4);
    }
}

}  // namespace

bool CanBackWindow(HWND hwnd, int width, int height) {
    Window* w = WindowTable::Get().Find(hwnd);
    return w && w->native && w->native->pixels.format() == gfx::PixelFormat::Rgb32 &&
           w->native->pixels.width() == width && w->native->pixels.height() == height;
}

bool BackWindowByBitmap(HWND hwnd, HBITMAP hbm,
                        const std::shared_ptr<backend::SharedPixels>& pixels, const RECT& rect) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!pixels || !CanBackWindow(hwnd, pixels->width, pixels->height)) return false;
    WindowBacking& b = w->native->backing;
    if (b.active() && b.bitmap != hbm) ResolveWindowBacking(w);
    if (!b.active()) BackedWindows().push_back(hwnd);
    b.bitmap = hbm;
    b.m_pixels = pixels;
    b.backed.Add(rect);
    w->native->dirty.Add(rect);
    return true;
}

void ResolveWindowBacking(Window* native) {
    if (!native || !native->native || !native->native->backing.active()) return;
    NativeSurface& ns = *native->native;
    gfx::Surface& pixels = ns.pixels.m_surface;
    if (ns.backing.heldByScreen && backend::IsOpen()) {
        // What the screen shows is what the window's pixels are.
        const int width = ns.pixels.width(), height = ns.pixels.height();
        std::vector<std::uint32_t> shown(std::size_t(width) * std::size_t(height));
        if (backend::Current().CaptureWindow(ns.id, width, height, shown.data())) {
            for (int y = 0; y < height; ++y)
                std::memcpy(pixels.Row32(y), &shown[std::size_t(y) * width],
                            std::size_t(width) * 4);
        }
    }
    CopyBacked(ns.backing.backed, ns.backing.m_pixels.get(), pixels);
    DropWindowBacking(native);
}

void ResolveWindowBacking(HWND hwnd) {
    if (BackedWindows().empty()) return;
    WindowTable& table = WindowTable::Get();
    int ox = 0, oy = 0;
    Window* w = table.Find(hwnd);
    ResolveWindowBacking(w ? table.NativeAncestor(w, &ox, &oy) : nullptr);
}

void ReleaseBitmapBacking(HBITMAP hbm) {
    std::vector<HWND>& list = BackedWindows();
    if (list.empty()) return;
    WindowTable& table = WindowTable::Get();
    for (std::size_t i = 0; i < list.size();) {
        Window* w = table.Find(list[i]);
        if (!w || !w->native) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            continue;
        }
        WindowBacking& b = w->native->backing;
        if (b.bitmap != hbm || b.backed.empty()) {
            ++i;
            continue;
        }
        if (!w->native->dirty.empty()) {
            ResolveWindowBacking(w);  // drawing waits to be presented: keep it exact
            continue;                 // the list lost this entry
        }
        // Everything backed was presented: the screen holds it now.
        b.backed.Clear();
        b.heldByScreen = true;
        ++i;
    }
}

void DropWindowBacking(Window* native) {
    if (!native || !native->native) return;
    WindowBacking& b = native->native->backing;
    b.backed.Clear();
    b.heldByScreen = false;
    b.bitmap = nullptr;
    b.m_pixels.reset();
    Forget(native->handle);
}

}  // namespace win

// Update regions, WM_PAINT, BeginPaint/EndPaint, and the path from a window's device context to
// the display: drawn rectangles are collected per native window and presented before the thread
// waits, all with one flush.
#include "platform/win/window/Painting.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gfx/Display.h"
#include "gfx/IndexedToRgb.h"
#include "platform/backend/Backend.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinRect.h"
#include "platform/win/window/HostWindow.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/WindowDrawTarget.h"

namespace win {

namespace {

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r;
    IntersectRect(&r, &a, &b);
    return r;
}

RECT Union(const RECT& a, const RECT& b) {
    RECT r;
    UnionRect(&r, &a, &b);
    return r;
}

// Adds `rect` (client coordinates of w) to w's update and to every descendant it covers: a parent
// paints over its children, so they must paint again after it.
void Invalidate(Window* w, const RECT& rect, bool erase) {
    WindowTable& table = WindowTable::Get();
    RECT client{0, 0, Width(w->rect), Height(w->rect)};
    RECT r = Intersect(rect, client);
    if (IsRectEmpty(&r)) return;
    w->update = w->hasUpdate ? Union(w->update, r) : r;
    w->hasUpdate = true;
    w->updateErase = w->updateErase || erase;
    for (HWND h : w->children) {
        Window* c = table.Find(h);
        if (!c || c->native || !c->visible) continue;
        RECT inChild{r.left - c->rect.left, r.top - c->rect.top, r.right - c->rect.left,
                     r.bottom - c->rect.top};
        Invalidate(c, inChild, erase);
    }
}

HWND FindIn(Window* w) {
    WindowTable& table = WindowTable::Get();
    if (!w || !w->visible || w->foreign) return nullptr;
    if (w->hasUpdate) return w->handle;
    for (HWND h : w->children) {
        Window* c = table.Find(h);
        if (HWND found = FindIn(c)) return found;
    }
    return nullptr;
}

}  // namespace

HWND FindWindowNeedingPaint(HWND within) {
    WindowTable& table = WindowTable::Get();
    if (within) return FindIn(table.Find(within));
    // Kept between calls: the message loop asks before every wait.
    static std::vector<HWND> tops;
    table.CollectTopLevels(&tops);
    for (HWND h : tops) {
        if (HWND found = FindIn(table.Find(h))) return found;
    }
    return nullptr;
}

void AttachNativeSurface(Window* w) {
    backend::PixelBuffer buf = backend::Current().WindowBuffer(w->native->id);
    if (gfx::Display::Depth() == 8) {
        w->native->pixels.m_surface =
            gfx::Surface(buf.width, buf.height, gfx::PixelFormat::Indexed8);
    } else {
        w->native->pixels.m_surface =
            gfx::Surface::Wrap(buf.pixels, buf.width, buf.height, buf.stride * 4);
    }
    w->native->pixelOwner = std::move(buf.owner);
    w->native->dirty.Clear();
    DropWindowBacking(w);  // a new buffer: the window paints it whole again
}

void RepresentAll(Window* nativeWindow) {
    if (!nativeWindow || !nativeWindow->native) return;
    NativeSurface& ns = *nativeWindow->native;
    ns.dirty.Clear();
    ns.dirty.Add(RECT{0, 0, ns.pixels.width(), ns.pixels.height()});
}

void PresentPending() {
    if (!backend::IsOpen()) return;
    backend::Backend& be = backend::Current();
    WindowTable& table = WindowTable::Get();
    bool any = false;
    // Kept between calls: presenting a frame allocates nothing once warmed up.
    static std::vector<backend::BRect> rects;
    static std::vector<backend::BRect> sharedRects;
    static std::vector<std::pair<HWND, RECT>> repaint;
    static std::vector<HWND> tops;
    table.CollectTopLevels(&tops);
    for (HWND h : tops) {
        Window* w = table.Find(h);
        if (!w || !w->native || w->native->dirty.empty()) continue;
        NativeSurface& ns = *w->native;
        rects.clear();
        sharedRects.clear();
        backend::PixelBuffer buf = be.WindowBuffer(ns.id);
        for (const RECT& d : ns.dirty) {
            RECT r = Intersect(d, RECT{0, 0, buf.width, buf.height});
            if (IsRectEmpty(&r)) continue;
            if (ns.backing.active()) {
                // Backed parts go straight from the bitmap, after whatever the buffer sends for
                // the same place; a part the buffer no longer holds is painted again.
                long long covered = 0;
                for (const RECT& b : ns.backing.backed) {
                    // Inline: every dirty rectangle meets every backed one here, most apart.
                    const RECT part{std::max(r.left, b.left), std::max(r.top, b.top),
                                    std::min(r.right, b.right), std::min(r.bottom, b.bottom)};
                    if (part.left >= part.right || part.top >= part.bottom) continue;
                    covered += (long long)Width(part) * Height(part);
                    sharedRects.push_back(
                        backend::BRect{part.left, part.top, Width(part), Height(part)});
                }
                if (covered == (long long)Width(r) * Height(r)) continue;
                if (ns.backing.heldByScreen) {
                    repaint.push_back(std::pair(h, r));
                    continue;
                }
            }
            if (ns.pixels.format() == gfx::PixelFormat::Indexed8) {
                // The 8-bit display shows palette indices through the system palette.
                gfx::ConvertIndexedToRgb32(ns.pixels.m_surface, r.left, r.top, Width(r), Height(r),
                                           gfx::Display::SystemPaletteRgb(),
                                           buf.pixels + std::ptrdiff_t(r.top) * buf.stride + r.left,
                                           buf.stride * 4);
            }
            rects.push_back(backend::BRect{r.left, r.top, Width(r), Height(r)});
        }
        ns.dirty.Clear();
        if (!rects.empty()) {
            be.Present(ns.id, rects.data(), int(rects.size()));
            any = true;
        }
        if (!sharedRects.empty()) {
            be.PresentShared(ns.id, *ns.backing.m_pixels, sharedRects.data(),
                             int(sharedRects.size()));
            any = true;
        }
    }
    if (any) be.Flush();
    for (const auto& [h, r] : repaint) {
        if (Window* w = table.Find(h)) Invalidate(w, r, false);
    }
    repaint.clear();
}

bool GetWindowDrawTarget(HWND hwnd, WindowDrawTarget* target) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w || w->foreign) return false;
    int ox = 0, oy = 0;
    Window* native = table.NativeAncestor(w, &ox, &oy);
    if (!native || !native->native || native->native->pixels.empty()) return false;
    target->pixels = &native->native->pixels;
    target->originX = ox;
    target->originY = oy;
    target->visible = table.VisibleClientRect(w);
    target->scale = native->native->scale;
    return true;
}

void MarkWindowDirty(HWND hwnd, const RECT& clientRect) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w) return;
    int ox = 0, oy = 0;
    Window* native = table.NativeAncestor(w, &ox, &oy);
    if (!native || !native->native) return;
    const int s = native->native->scale;
    RECT r{(clientRect.left + ox) * s, (clientRect.top + oy) * s, (clientRect.right + ox) * s,
           (clientRect.bottom + oy) * s};
    if (!IsRectEmpty(&r)) native->native->dirty.Add(r);
}

void NotifySystemPaletteChanged(HWND causer) {
    WindowTable& table = WindowTable::Get();
    // Every native window shows new colours for its indices.
    std::vector<HWND> tops = table.TopLevels();
    for (HWND h : tops) RepresentAll(table.Find(h));
    for (HWND h : tops) {
        if (table.Find(h)) SendMessage(h, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(causer), 0);
    }
}

bool CaptureWindowPixels(HWND hwnd, gfx::Surface* out) {
    WindowTable& table = WindowTable::Get();
    backend::Backend& be = backend::Current();
    if (!hwnd || hwnd == table.Desktop()) {
        if (CaptureHostDesktop(out)) return true;  // hack mode: never the host's own window
        int w = be.ScreenWidth(), h = be.ScreenHeight();
        *out = gfx::Surface(w, h, gfx::PixelFormat::Rgb32);
        return be.CaptureScreen(0, 0, w, h, out->Row32(0));
    }
    Window* w = table.Find(hwnd);
    if (!w || !w->foreign) return false;
    int width = 0, height = 0;
    if (!be.QueryForeignWindow(backend::NativeId(reinterpret_cast<std::uintptr_t>(hwnd)), &width,
                               &height))
        return false;
    *out = gfx::Surface(width, height, gfx::PixelFormat::Rgb32);
    return be.CaptureWindow(backend::NativeId(reinterpret_cast<std::uintptr_t>(hwnd)), width,
                            height, out->Row32(0));
}

}  // namespace win

using win::Window;
using win::WindowTable;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || w->foreign) return FALSE;
    RECT all{0, 0, win::Width(w->rect), win::Height(w->rect)};
    win::Invalidate(w, rect ? *rect : all, erase != FALSE);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    // Paints the window and its children now, parents first, without waiting for the queue.
    for (int guard = 0; guard < 10000; ++guard) {
        HWND target = win::FindWindowNeedingPaint(hwnd);
        if (!target) break;
        MSG msg{target, WM_PAINT, 0, 0, 0, {0, 0}};
        DispatchMessage(&msg);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = WindowTable::Get().Find(hwnd);
    if (!w || !ps) return nullptr;
    ps->rcPaint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    w->beganPaint = true;
    bool erase = w->updateErase;
    w->hasUpdate = false;
    w->updateErase = false;
    ps->hdc = GetDC(hwnd);
    ps->fErase = FALSE;
    if (erase)
        ps->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL GdiFlush() {
    win::PresentPending();
    return TRUE;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

// The table of classes and windows behind the platform's handles.
#include "platform/win/window/WindowTable.h"

#include <algorithm>
#include <cctype>

namespace win {

namespace {

std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

WindowTable& WindowTable::Get() {
    static WindowTable table;
    return table;
}

WindowTable::WindowTable() {
    // The desktop window stands for the whole screen; it is never drawn by the program.
    Window* desktop = Create();
    desktop->foreign = true;
    desktop->visible = true;
    desktop->style = WS_VISIBLE;
    m_desktop = desktop->handle;
}

ATOM WindowTable::Register(const WNDCLASS& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) return 0;
    std::string key = Lower(wc.lpszClassName);
    if (m_classes.count(key)) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    m_classes[key] = std::move(cls);
    return ATOM(m_classes.size());
}

const WindowClass* WindowTable::FindClass(const char* name) const {
    auto it = m_classes.find(Lower(name));
    return it == m_classes.end() ? nullptr : it->second.get();
}

Window* WindowTable::Find(HWND hwnd) {
    if (hwnd && hwnd == m_lastFound.handle) return m_lastFound.window;
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == m_windows.end()) return nullptr;
    m_lastFound = {hwnd, it->second.get()};
    return it->second.get();
}

Window* WindowTable::Create() {
    auto w = std::make_unique<Window>();
    std::uintptr_t key = kOwnHandleBase | m_nextSerial++;
    w->handle = reinterpret_cast<HWND>(key);
    Window* raw = w.get();
    m_windows[key] = std::move(w);
    m_order.push_back(raw->handle);
    return raw;
}

Window* WindowTable::AdoptForeign(HWND hwnd) {
    if (Window* known = Find(hwnd)) return known;
    auto key = reinterpret_cast<std::uintptr_t>(hwnd);
    if (key == 0 || key >= kOwnHandleBase) return nullptr;
    int width = 0, height = 0;
    if (!backend::Current().QueryForeignWindow(backend::NativeId(key), &width, &height))
        return nullptr;
    auto w = std::make_unique<Window>();
    w->handle = hwnd;
    w->foreign = true;
    w->visible = true;
    w->style = WS_VISIBLE;
    w->rect = RECT{0, 0, width, height};
    Window* raw = w.get();
    m_windows[key] = std::move(w);
    return raw;
}

void WindowTable::Remove(HWND hwnd) {
    if (hwnd == m_lastFound.handle) m_lastFound = {};
    m_windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
    m_order.erase(std::remove(m_order.begin(), m_order.end(), hwnd), m_order.end());
}

std::vector<HWND> WindowTable::TopLevels() const {
    std::vector<HWND> out;
    CollectTopLevels(&out);
    return out;
}

void WindowTable::CollectTopLevels(std::vector<HWND>* out) const {
    out->clear();
    for (HWND h : m_order) {
        auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(h));
        if (it == m_windows.end()) continue;
        const Window& w = *it->second;
        if (w.foreign || w.handle == m_desktop) continue;
        if (!w.parent || w.native) out->push_back(h);
    }
}

Window* WindowTable::NativeAncestor(Window* w, int* originX, int* originY) {
    int x = 0, y = 0;
    while (w && !w->native) {
        if (w->foreign || !w->parent) return nullptr;
        x += w->rect.left;
        y += w->rect.top;
        w = Find(w->parent);
    }
    if (originX) *originX = x;
    if (originY) *originY = y;
    return w;
}

bool WindowTable::IsShown(Window* w) {
    while (w) {
        if (!w->visible) return false;
        if (w->native) return true;
        if (!w->parent) return true;
        w = Find(w->parent);
    }
    return false;
}

RECT WindowTable::VisibleClientRect(Window* w) {
    if (!IsShown(w)) return RECT{0, 0, 0, 0};
    RECT visible{0, 0, Width(w->rect), Height(w->rect)};
    // Clip by each ancestor's client area, expressed in w's client coordinates.
    int dx = 0, dy = 0;
    Window* cur = w;
    while (cur && !cur->native && cur->parent) {
        dx -= cur->rect.left;
        dy -= cur->rect.top;
        Window* parent = Find(cur->parent);
        if (!parent || parent->foreign) break;
        RECT parentClient{dx, dy, dx + Width(parent->rect), dy + Height(parent->rect)};
        IntersectRect(&visible, &visible, &parentClient);
        cur = parent;
    }
    return visible;
}

Window* WindowTable::ChildAt(Window* w, POINT pt) {
    for (HWND h : w->children) {
        Window* c = Find(h);
        if (!c || !c->visible || c->native) continue;
        if (pt.x >= c->rect.left && pt.x < c->rect.right && pt.y >= c->rect.top &&
            pt.y < c->rect.bottom) {
            // Group boxes do not take the pointer from the controls they frame.
            bool groupBox = c->windowClass && Lower(c->windowClass->name.c_str()) == "button" &&
                            (c->style & 0xF) == 7;
            if (groupBox || !c->enabled) continue;
            POINT inner{pt.x - c->rect.left, pt.y - c->rect.top};
            return ChildAt(c, inner);
        }
    }
    return w;
}

}  // namespace win

// LoadCursor and SetCursor over the backend's two pointer looks: visible or blank.
#include "platform/win/window/Cursor.h"

#include <map>

#include "platform/backend/Backend.h"
#include "platform/win/WinResource.h"
#include "platform/win/WinUser.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

struct CursorEntry {
    bool blank = false;
};

constexpr std::uintptr_t kArrow = 32512;
constexpr std::uintptr_t kIBeam = 32513;

std::map<std::uintptr_t, CursorEntry>& Cursors() {
    static std::map<std::uintptr_t, CursorEntry> cursors{{kArrow, {}}, {kIBeam, {}}};
    return cursors;
}

HCURSOR g_current = reinterpret_cast<HCURSOR>(kArrow);

}  // namespace

bool IsBlankCursor(HCURSOR cursor) {
    auto it = Cursors().find(reinterpret_cast<std::uintptr_t>(cursor));
    return it != Cursors().end() && it->second.blank;
}

}  // namespace win

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    auto id = reinterpret_cast<std::uintptr_t>(name);
    if (!instance) {
        return (id == win::kArrow || id == win::kIBeam) ? reinterpret_cast<HCURSOR>(id) : nullptr;
    }
    win::CursorImage image;
    if (!win::LoadCursorImage(UINT(id), &image)) return nullptr;
    bool blank = true;
    for (std::size_t i = 0; i < image.andMask.size() && blank; ++i)
        blank = image.andMask[i] == 1 && image.xorMask[i] == 0;
    // Loaded cursors get handles of their own above the standard ids.
    std::uintptr_t handle = 0x10000 + id;
    win::Cursors()[handle] = win::CursorEntry{blank};
    return reinterpret_cast<HCURSOR>(handle);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = win::g_current;
    win::g_current = cursor;
    if (!backend::IsOpen()) return old;
    // The pointer shape belongs to the native window under it; all of ours share one look.
    bool blank = !cursor || win::IsBlankCursor(cursor);
    win::WindowTable& table = win::WindowTable::Get();
    for (HWND h : table.TopLevels()) {
        win::Window* w = table.Find(h);
        if (w && w->native) backend::Current().SetBlankCursor(w->native->id, blank);
    }
    return old;
}

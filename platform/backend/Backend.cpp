// Chooses and holds the process's display backend.
#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace backend {

namespace {

// The system's own display: the backend a run uses unless ORVANDEL_BACKEND says otherwise.
#ifdef _WIN32
constexpr const char* kNames = "win32 or headless";
const char* NativeName() { return "win32"; }
std::unique_ptr<Backend> CreateNamed(const std::string&, std::string* error) {
    return CreateWin32Backend(error);
}
#else
constexpr const char* kNames = "x11, wayland or headless";
bool g_preferX11 = false;
// A Wayland session's own display, unless the run names X windows; X11 otherwise.
const char* NativeName() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland && !g_preferX11 ? "wayland" : "x11";
}
std::unique_ptr<Backend> CreateNamed(const std::string& name, std::string* error) {
    return name == "wayland" ? CreateWaylandBackend(error) : CreateX11Backend(error);
}
#endif

bool IsNativeName(const std::string& name) {
#ifdef _WIN32
    return name == "win32";
#else
    return name == "x11" || name == "wayland";
#endif
}

std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> current;
    return current;
}

}  // namespace

Backend& Current() {
    std::unique_ptr<Backend>& slot = Slot();
    if (slot) return *slot;
    const char* choice = std::getenv("ORVANDEL_BACKEND");
    const std::string name = choice && *choice ? choice : NativeName();
    if (name == "headless") {
        slot = CreateHeadlessBackend();
    } else if (!IsNativeName(name)) {
        std::fprintf(stderr, "orvandel: unknown ORVANDEL_BACKEND \"%s\" (use %s)\n", name.c_str(),
                     kNames);
        std::exit(1);
    } else {
        std::string error;
        slot = CreateNamed(name, &error);
        if (!slot) {
            std::fprintf(stderr, "orvandel: cannot open the display: %s\n", error.c_str());
            std::exit(1);
        }
    }
    return *slot;
}

void PreferX11() {
#ifndef _WIN32
    g_preferX11 = true;
#endif
}

bool IsOpen() { return Slot() != nullptr; }

std::unique_ptr<Backend> Install(std::unique_ptr<Backend> backend) {
    std::unique_ptr<Backend> old = std::move(Slot());
    Slot() = std::move(backend);
    return old;
}

}  // namespace backend

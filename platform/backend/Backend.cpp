// Chooses and holds the process's display backend.
#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace backend {

namespace {

#ifdef _WIN32
constexpr const char* kNames = "win32 or headless";
std::unique_ptr<Backend> CreateNamed(const std::string&, std::string* error) {
    return CreateWin32Backend(error);
}
#else
constexpr const char* kNames = "x11, wayland or headless";
std::unique_ptr<Backend> CreateNamed(const std::string& name, std::string* error) {
    return name == "wayland" ? CreateWaylandBackend(error) : CreateX11Backend(error);
}
#endif

bool g_preferX11 = false;

std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> current;
    return current;
}

}  // namespace

Backend& Current() {
    std::unique_ptr<Backend>& slot = Slot();
    if (slot) return *slot;
    const char* setting = std::getenv("ORVANDEL_BACKEND");
    const std::string name =
        ChooseBackendName(setting, std::getenv("WAYLAND_DISPLAY"), g_preferX11);
    if (name == "headless") {
        slot = CreateHeadlessBackend();
    } else if (name.empty()) {
        std::fprintf(stderr, "orvandel: unknown ORVANDEL_BACKEND \"%s\" (use %s)\n", setting,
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

std::string ChooseBackendName(const char* setting, const char* waylandDisplay, bool namesXWindows) {
    if (setting && *setting) {
        const std::string name = setting;
#ifdef _WIN32
        const bool known = name == "win32" || name == "headless";
#else
        const bool known = name == "x11" || name == "wayland" || name == "headless";
#endif
        return known ? name : std::string();
    }
#ifdef _WIN32
    (void)waylandDisplay;
    (void)namesXWindows;
    return "win32";
#else
    // A Wayland session's own display, unless the run names X windows; X11 otherwise.
    return waylandDisplay && *waylandDisplay && !namesXWindows ? "wayland" : "x11";
#endif
}

void PreferX11() { g_preferX11 = true; }

bool IsOpen() { return Slot() != nullptr; }

std::unique_ptr<Backend> Install(std::unique_ptr<Backend> backend) {
    std::unique_ptr<Backend> old = std::move(Slot());
    Slot() = std::move(backend);
    return old;
}

}  // namespace backend

// The device scale of dialog windows: from the system's DPI where it has one setting for it
// (Windows), else from the desktop's Xft.dpi resource or GDK_SCALE.
#include "platform/win/window/DeviceScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/backend/Backend.h"
#include "platform/win/window/WindowTable.h"

namespace win {

namespace {

int g_dialogScale = 0;  // 0: not read yet

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The value of resource `name` in the resource text, empty when absent. Lines are "name: value";
// a later line wins, as xrdb -merge leaves the newest one.
std::string ResourceValue(const std::string& resources, const std::string& name) {
    std::istringstream lines(resources);
    std::string line, value;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (Trim(line.substr(0, colon)) == name) value = Trim(line.substr(colon + 1));
    }
    return value;
}

// A positive number filling all of `text`; 0 otherwise.
double PositiveNumber(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || Trim(end).size() > 0 || !std::isfinite(value) || value <= 0)
        return 0;
    return value;
}

}  // namespace

int DeviceScaleFromSettings(const std::string& resources, const char* gdkScale) {
    int scale = 1;
    if (const double dpi = PositiveNumber(ResourceValue(resources, "Xft.dpi")); dpi > 0) {
        scale = int(std::lround(std::min(dpi / 96.0, double(kMaxDeviceScale))));
    } else if (gdkScale) {
        const double hint = PositiveNumber(gdkScale);
        if (hint >= 1 && hint == std::floor(hint))
            scale = int(std::min(hint, double(kMaxDeviceScale)));
    }
    return std::clamp(scale, 1, kMaxDeviceScale);
}

int DeviceScaleFromDpi(int dpi) {
    if (dpi <= 0) return 1;
    return std::clamp(int(std::lround(std::min(dpi / 96.0, double(kMaxDeviceScale)))), 1,
                      kMaxDeviceScale);
}

int DialogDeviceScale() {
    if (g_dialogScale == 0) {
        backend::Backend& display = backend::Current();
        // A system with one DPI setting says it; a Linux desktop says it in its resources.
        const int dpi = display.SystemDpi();
        g_dialogScale =
            dpi > 0 ? DeviceScaleFromDpi(dpi)
                    : DeviceScaleFromSettings(display.DesktopResources(), std::getenv("GDK_SCALE"));
    }
    return g_dialogScale;
}

void ResetDialogDeviceScale() { g_dialogScale = 0; }

int DeviceScaleForNewWindow(const WindowClass* windowClass, bool topLevel) {
    if (!topLevel || !windowClass || windowClass != WindowTable::Get().FindClass(WC_DIALOG))
        return 1;
    return DialogDeviceScale();
}

void ScaleWindowSpec(backend::WindowSpec* request, int scale) {
    if (scale <= 1) return;
    request->deviceScale = scale;
    request->x *= scale;
    request->y *= scale;
    request->width *= scale;
    request->height *= scale;
}

int WindowDeviceScale(HWND hwnd) {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (!w || w->foreign) return 1;
    int ox = 0, oy = 0;
    Window* native = table.NativeAncestor(w, &ox, &oy);
    return native && native->native ? native->native->scale : 1;
}

}  // namespace win

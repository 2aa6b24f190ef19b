// The tests' own Wayland input clients: what the virtual pointer and the virtual keyboard share.
// Each connects to WAYLAND_DISPLAY, binds the seat and its device manager, creates one device,
// carries out the commands of its command line in order (each sent and acknowledged by the
// compositor before the next), and destroys the device.
#pragma once

#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace test_input {

// The seat and one global of `Interface`, bound from the registry.
struct Globals {
    const wl_interface* managerInterface = nullptr;
    std::uint32_t managerVersion = 1;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    void* manager = nullptr;
};

inline void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, globals->managerInterface->name) == 0 &&
               globals->manager == nullptr) {
        const std::uint32_t bound =
            version < globals->managerVersion ? version : globals->managerVersion;
        globals->manager = wl_registry_bind(registry, name, globals->managerInterface, bound);
    }
}
inline void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

// Connects and binds the seat and the manager; exits with status 2 when either is missing.
inline wl_display* Connect(Globals* globals, const char* program) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot connect to the Wayland display\n", program);
        std::exit(2);
    }
    static const wl_registry_listener listener{Global, GlobalRemove};
    globals->registry = wl_display_get_registry(display);
    wl_registry_add_listener(globals->registry, &listener, globals);
    wl_display_roundtrip(display);
    if (globals->seat == nullptr || globals->manager == nullptr) {
        std::fprintf(stderr, "%s: the compositor offers no seat or no %s\n", program,
                     globals->managerInterface->name);
        std::exit(2);
    }
    return display;
}

// Lets go of the globals and the connection (the device is destroyed before).
inline void Disconnect(wl_display* display, Globals* globals) {
    wl_proxy_destroy(static_cast<wl_proxy*>(globals->manager));
    wl_seat_destroy(globals->seat);
    wl_registry_destroy(globals->registry);
    wl_display_disconnect(display);
}

// Milliseconds of the monotonic clock, the timestamps of the events sent.
inline std::uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Sends what was asked and waits for the compositor to have read it; exits with status 3 when
// the connection failed (a protocol error, or the compositor went away).
inline void Sync(wl_display* display, const char* program) {
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "%s: the connection failed\n", program);
        std::exit(3);
    }
}

inline int Integer(const char* text, const char* program) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "%s: not a number: %s\n", program, text);
        std::exit(1);
    }
    return int(value);
}

// How long a new device is given before its first event (see each client).
constexpr int kSettleMs = 200;

inline void SleepMs(int ms) { usleep(useconds_t(ms) * 1000); }

}  // namespace test_input

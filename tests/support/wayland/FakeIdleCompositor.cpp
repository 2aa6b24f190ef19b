// A stand-in for a compositor that offers ext-idle-notify-v1 (as KWin does), for the idle
// runner's tests: a Wayland server with one seat (no devices) and the idle notifier, on the socket
// named by its argument in XDG_RUNTIME_DIR. Each notification says "idled" once its timeout has
// passed without input and "resumed" at the next input; SIGUSR1 stands for input. Prints "ready"
// once the socket exists; SIGTERM ends it.
#include <signal.h>
#include <wayland-server.h>

#include <cstdint>
#include <cstdio>
#include <list>

#include "ext-idle-notify-v1-server-protocol.h"

namespace {

struct Notification {
    wl_resource* resource = nullptr;
    wl_event_source* timer = nullptr;
    std::uint32_t timeoutMs = 0;
    bool idle = false;
};

std::list<Notification> g_notifications;
wl_event_loop* g_loop = nullptr;

void DestroyResource(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

int TimerFired(void* data) {
    auto* n = static_cast<Notification*>(data);
    if (!n->idle) {
        n->idle = true;
        ext_idle_notification_v1_send_idled(n->resource);
        std::fprintf(stderr, "fake compositor: idled after %u ms\n", n->timeoutMs);
    }
    return 0;
}

int Input(int, void*) {
    for (Notification& n : g_notifications) {
        if (n.idle) {
            n.idle = false;
            ext_idle_notification_v1_send_resumed(n.resource);
        }
        wl_event_source_timer_update(n.timer, int(n.timeoutMs));
    }
    std::fprintf(stderr, "fake compositor: input\n");
    return 0;
}

int Terminate(int, void* display) {
    wl_display_terminate(static_cast<wl_display*>(display));
    return 0;
}

void NotificationGone(wl_resource* resource) {
    g_notifications.remove_if([&](Notification& n) {
        if (n.resource != resource) return false;
        wl_event_source_remove(n.timer);
        return true;
    });
}

const struct ext_idle_notification_v1_interface kNotificationImplementation = {DestroyResource};

void GetIdleNotification(wl_client* client, wl_resource* notifier, std::uint32_t id,
                         std::uint32_t timeout, wl_resource*) {
    wl_resource* resource = wl_resource_create(client, &ext_idle_notification_v1_interface,
                                               wl_resource_get_version(notifier), id);
    g_notifications.push_back({});
    Notification& n = g_notifications.back();
    n.resource = resource;
    n.timeoutMs = timeout;
    n.timer = wl_event_loop_add_timer(g_loop, TimerFired, &n);
    wl_event_source_timer_update(n.timer, int(timeout));
    wl_resource_set_implementation(resource, &kNotificationImplementation, &n, NotificationGone);
}

const struct ext_idle_notifier_v1_interface kNotifierImplementation = {DestroyResource,
                                                                       GetIdleNotification};

void BindNotifier(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &ext_idle_notifier_v1_interface, int(version), id);
    wl_resource_set_implementation(resource, &kNotifierImplementation, nullptr, nullptr);
}

void NoDevice(wl_client*, wl_resource*, std::uint32_t) {}
const struct wl_seat_interface kSeatImplementation = {NoDevice, NoDevice, NoDevice, nullptr};

void BindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &wl_seat_interface, int(version), id);
    wl_resource_set_implementation(resource, &kSeatImplementation, nullptr, nullptr);
    wl_seat_send_capabilities(resource, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_idle_compositor SOCKET-NAME\n");
        return 1;
    }
    wl_display* display = wl_display_create();
    if (wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "fake compositor: cannot make the socket %s\n", argv[1]);
        return 1;
    }
    g_loop = wl_display_get_event_loop(display);
    wl_global_create(display, &wl_seat_interface, 1, nullptr, BindSeat);
    wl_global_create(display, &ext_idle_notifier_v1_interface, 1, nullptr, BindNotifier);
    wl_event_loop_add_signal(g_loop, SIGUSR1, Input, nullptr);
    wl_event_loop_add_signal(g_loop, SIGTERM, Terminate, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy_clients(display);
    wl_display_destroy(display);
    return 0;
}

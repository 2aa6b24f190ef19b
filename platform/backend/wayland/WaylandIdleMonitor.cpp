// Idle periods of a Wayland session from the compositor, on a connection of the monitor's own:
// ext-idle-notify-v1 where it is offered, else KDE's org_kde_kwin_idle (wlroots compositors such
// as sway 1.7 offer only that one). Both say "idle" once the seat has had no input for the
// period and "resumed" at the next input.
#include <poll.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "platform/backend/IdleMonitor.h"

namespace backend {

namespace {

class WaylandIdleMonitor : public IdleMonitor {
public:
    explicit WaylandIdleMonitor(wl_display* display) : display_(display) {}
    ~WaylandIdleMonitor() override {
        if (notification_) ext_idle_notification_v1_destroy(notification_);
        if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
        if (kdeTimeout_) org_kde_kwin_idle_timeout_release(kdeTimeout_);
        if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
        if (seat_) wl_seat_destroy(seat_);
        if (registry_) wl_registry_destroy(registry_);
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }

    // Binds the globals and asks for notifications of periods of `idleMs`; false, with the
    // reason, when the compositor offers no idle protocol.
    bool Open(unsigned idleMs, std::string* why) {
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &kRegistryListener, this);
        if (wl_display_roundtrip(display_) < 0) {
            *why = "Wayland: the compositor closed the connection";
            return false;
        }
        if (!seat_) {
            *why = "Wayland: " + Name() + " has no seat";
            return false;
        }
        if (notifier_) {
            notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, idleMs, seat_);
            ext_idle_notification_v1_add_listener(notification_, &kNotificationListener, this);
            source_ = "ext-idle-notify-v1 on " + Name();
        } else if (kdeIdle_) {
            kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, idleMs);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kKdeTimeoutListener, this);
            source_ = "org_kde_kwin_idle on " + Name();
        } else {
            *why =
                "Wayland: " + Name() + " offers neither ext-idle-notify-v1 nor org_kde_kwin_idle";
            return false;
        }
        if (wl_display_roundtrip(display_) < 0) {
            *why = "Wayland: the compositor refused the idle notification";
            return false;
        }
        return true;
    }

    std::string Source() const override { return source_; }
    int Descriptor() const override { return wl_display_get_fd(display_); }
    int NextCheckMs() override { return -1; }

    bool Update(std::vector<IdleChange>* changes) override {
        // Reads only what has already arrived: the caller waits on the descriptor.
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0) return false;
        }
        wl_display_flush(display_);
        pollfd entry{wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&entry, 1, 0) > 0) {
            if (wl_display_read_events(display_) < 0) return false;
        } else {
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0) return false;
        changes->insert(changes->end(), pending_.begin(), pending_.end());
        pending_.clear();
        return wl_display_get_error(display_) == 0;
    }

private:
    static std::string Name() {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        return name && *name ? name : "wayland-0";
    }

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* self = static_cast<WaylandIdleMonitor*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
            self->seat_ =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
            self->notifier_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
            self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
        }
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Idled(void* data, ext_idle_notification_v1*) {
        static_cast<WaylandIdleMonitor*>(data)->pending_.push_back(IdleChange::WentIdle);
    }
    static void Resumed(void* data, ext_idle_notification_v1*) {
        static_cast<WaylandIdleMonitor*>(data)->pending_.push_back(IdleChange::BecameActive);
    }
    static void KdeIdle(void* data, org_kde_kwin_idle_timeout*) {
        static_cast<WaylandIdleMonitor*>(data)->pending_.push_back(IdleChange::WentIdle);
    }
    static void KdeResumed(void* data, org_kde_kwin_idle_timeout*) {
        static_cast<WaylandIdleMonitor*>(data)->pending_.push_back(IdleChange::BecameActive);
    }

    static constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};
    static constexpr ext_idle_notification_v1_listener kNotificationListener{Idled, Resumed};
    static constexpr org_kde_kwin_idle_timeout_listener kKdeTimeoutListener{KdeIdle, KdeResumed};

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    std::vector<IdleChange> pending_;
    std::string source_;
};

}  // namespace

std::unique_ptr<IdleMonitor> OpenWaylandIdleMonitor(unsigned idleMs, std::string* why) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        *why = std::string("Wayland: cannot connect to \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    auto monitor = std::make_unique<WaylandIdleMonitor>(display);
    if (!monitor->Open(idleMs, why)) return nullptr;
    return monitor;
}

}  // namespace backend

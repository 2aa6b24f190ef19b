// Idle periods of a GNOME session, whose compositor offers no Wayland idle protocol: the idle time
// of org.gnome.Mutter.IdleMonitor on the session bus (GetIdletime, in ms), asked on a private
// connection as the period would end and, once idle, often enough to see the next input. The
// connection is watched too, so that a bus that goes is seen at once.
#include <dbus/dbus.h>

#include <cstdint>

#include "platform/backend/IdleMonitor.h"
#include "platform/backend/PolledIdle.h"

namespace backend {

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kCorePath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr int kCallTimeoutMs = 5000;

// The idle time in ms, or false with the bus's reason.
bool GetIdletime(DBusConnection* bus, std::uint64_t* idleMs, std::string* why) {
    DBusMessage* call =
        dbus_message_new_method_call(kService, kCorePath, kInterface, "GetIdletime");
    if (!call) {
        *why = "out of memory";
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, kCallTimeoutMs, &error);
    dbus_message_unref(call);
    bool ok = false;
    if (reply) {
        dbus_uint64_t value = 0;
        ok = dbus_message_get_args(reply, &error, DBUS_TYPE_UINT64, &value, DBUS_TYPE_INVALID);
        if (ok) *idleMs = value;
        dbus_message_unref(reply);
    }
    if (!ok) *why = dbus_error_is_set(&error) ? error.message : "no answer";
    dbus_error_free(&error);
    return ok;
}

class MutterIdleMonitor : public IdleMonitor {
public:
    MutterIdleMonitor(DBusConnection* bus, unsigned idleMs)
        : bus_(bus), polled_(idleMs, IdleClockMs()) {}
    ~MutterIdleMonitor() override {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }

    std::string Source() const override { return std::string(kService) + " on the session bus"; }
    int Descriptor() const override {
        int fd = -1;
        return dbus_connection_get_unix_fd(bus_, &fd) ? fd : -1;
    }
    int NextCheckMs() override { return polled_.NextCheckMs(); }

    bool Update(std::vector<IdleChange>* changes) override {
        // Messages nobody asked for (the bus's own signals) are read and dropped.
        dbus_connection_read_write(bus_, 0);
        while (dbus_connection_dispatch(bus_) == DBUS_DISPATCH_DATA_REMAINS) {
        }
        if (!dbus_connection_get_is_connected(bus_)) return false;
        std::uint64_t idleMs = 0;
        std::string why;
        if (!GetIdletime(bus_, &idleMs, &why)) return false;
        polled_.Observe(idleMs, IdleClockMs(), changes);
        return true;
    }

private:
    DBusConnection* bus_;
    PolledIdle polled_;
};

}  // namespace

std::unique_ptr<IdleMonitor> OpenMutterIdleMonitor(unsigned idleMs, std::string* why) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus) {
        *why = std::string("GNOME: no session bus: ") +
               (dbus_error_is_set(&error) ? error.message : "cannot connect");
        dbus_error_free(&error);
        return nullptr;
    }
    // A bus that goes away ends the runner through its idle source, not through exit().
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    std::uint64_t idle = 0;
    std::string reason;
    if (!GetIdletime(bus, &idle, &reason)) {
        *why = std::string("GNOME: no ") + kService + " on the session bus (" + reason + ")";
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    auto monitor = std::make_unique<MutterIdleMonitor>(bus, idleMs);
    std::vector<IdleChange> none;
    monitor->Update(&none);
    return monitor;
}

}  // namespace backend

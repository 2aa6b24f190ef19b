// A stand-in for GNOME's idle monitor on a private session bus: owns org.gnome.Mutter.IdleMonitor
// and answers GetIdletime on /org/gnome/Mutter/IdleMonitor/Core with the milliseconds since the
// last input it was told of, as mutter does. The tests tell it of input with the method Input of
// the interface org.orvandel.FakeIdleMonitor (dbus-send). Prints "ready" once the name is its
// own; ends on SIGTERM or when the bus goes.
#include <dbus/dbus.h>
#include <time.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kTestInterface = "org.orvandel.FakeIdleMonitor";

long long g_lastInputMs = 0;

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

DBusHandlerResult Handle(DBusConnection* bus, DBusMessage* message, void*) {
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(message, kInterface, "GetIdletime")) {
        reply = dbus_message_new_method_return(message);
        const dbus_uint64_t idle = dbus_uint64_t(NowMs() - g_lastInputMs);
        dbus_message_append_args(reply, DBUS_TYPE_UINT64, &idle, DBUS_TYPE_INVALID);
    } else if (dbus_message_is_method_call(message, kTestInterface, "Input")) {
        g_lastInputMs = NowMs();
        std::fprintf(stderr, "fake idle monitor: input\n");
        reply = dbus_message_new_method_return(message);
    } else {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

int main() {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (!bus) {
        std::fprintf(stderr, "fake idle monitor: %s\n", error.message);
        return 1;
    }
    if (dbus_bus_request_name(bus, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
        DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "fake idle monitor: cannot own %s\n", kName);
        return 1;
    }
    static const DBusObjectPathVTable vtable{nullptr, Handle, nullptr, nullptr, nullptr, nullptr};
    if (!dbus_connection_register_object_path(bus, kPath, &vtable, nullptr)) return 1;
    g_lastInputMs = NowMs();
    std::printf("ready\n");
    std::fflush(stdout);
    while (dbus_connection_read_write_dispatch(bus, -1)) {
    }
    return 0;
}

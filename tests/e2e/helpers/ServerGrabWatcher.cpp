// A recorder of server grabs for the end-to-end tests: through the RECORD extension it watches
// every client's requests and prints "grab" for each GrabServer request, until SIGTERM, when it
// takes what the server still holds, prints "done" and ends.
//   server_grab_watcher
// Prints "watching" once the recording runs.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <signal.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnTerm(int) { g_stop = 1; }

void OnData(XPointer, XRecordInterceptData* data) {
    if (data->category == XRecordFromClient && data->data != nullptr &&
        data->data[0] == X_GrabServer) {
        std::printf("grab\n");
        std::fflush(stdout);
    }
    XRecordFreeData(data);
}

}  // namespace

int main() {
    std::signal(SIGTERM, OnTerm);
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    int major = 0, minor = 0;
    if (control == nullptr || data == nullptr || !XRecordQueryVersion(control, &major, &minor)) {
        std::fprintf(stderr, "server_grab_watcher: no display with the RECORD extension\n");
        return 1;
    }
    XRecordRange* range = XRecordAllocRange();
    range->core_requests.first = X_GrabServer;
    range->core_requests.last = X_GrabServer;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XSync(control, False);
    if (!XRecordEnableContextAsync(data, context, OnData, nullptr)) {
        std::fprintf(stderr, "server_grab_watcher: the recording did not start\n");
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    while (!g_stop) {
        pollfd descriptor{ConnectionNumber(data), POLLIN, 0};
        poll(&descriptor, 1, 100);
        XRecordProcessReplies(data);
    }
    // Ending the recording makes the server send what it still holds first.
    XRecordDisableContext(control, context);
    XSync(control, False);
    for (int i = 0; i < 20; ++i) {
        pollfd descriptor{ConnectionNumber(data), POLLIN, 0};
        if (poll(&descriptor, 1, 100) <= 0) break;
        XRecordProcessReplies(data);
    }
    std::printf("done\n");
    std::fflush(stdout);
    XRecordFreeContext(control, context);
    XFree(range);
    return 0;
}

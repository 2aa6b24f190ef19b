// Stop signals on POSIX: a self-pipe. The handler only sets a flag and writes one byte, both
// async-signal-safe; everything else happens on the program's thread.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/backend/StopSignals.h"

namespace backend {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_stopPending = 0;

void OnStopSignal(int) {
    const int savedErrno = errno;
    g_stopPending = 1;
    const char byte = 1;
    // A full pipe already wakes the reader; the byte may be dropped.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void CatchStopSignals() {
    if (g_pipe[0] >= 0) return;
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;  // the signals keep their default action: they still end the program
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signalNumber, &action, nullptr);
        sigaddset(&stopSignals, signalNumber);
    }
    // A parent may start us with them blocked (the mask survives exec): one already pending is
    // delivered here, to the handler, and later ones are not held back.
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
}

int StopSignalDescriptor() { return g_pipe[0]; }

bool TakeStopRequest() {
    if (!g_stopPending) return false;
    g_stopPending = 0;
    char buffer[64];
    while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    return true;
}

}  // namespace backend

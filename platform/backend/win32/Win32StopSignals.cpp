// Stop requests on Windows: Ctrl+C, Ctrl+Break and the closing of the console, for a saver run
// from a console. There is no descriptor to wait on; the event loop sees the request when it next
// asks.
#include <windows.h>

#include <atomic>

#include "platform/backend/StopSignals.h"

namespace backend {

namespace {

std::atomic<bool> g_caught{false};
std::atomic<bool> g_stopPending{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            g_stopPending = true;
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void CatchStopSignals() {
    if (g_caught.exchange(true)) return;
    if (!SetConsoleCtrlHandler(OnConsoleControl, TRUE)) g_caught = false;
}

int StopSignalDescriptor() { return -1; }

bool TakeStopRequest() { return g_stopPending.exchange(false); }

}  // namespace backend

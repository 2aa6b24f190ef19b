// Stop signals: SIGTERM, SIGINT and SIGHUP, once caught, reach the event loop through a
// self-pipe that the backends wait on beside their own input, so that a program waiting for
// events wakes at once and can end cleanly instead of being killed mid-draw. On Windows the
// console's Ctrl+C, Ctrl+Break and close events stand for them, with no descriptor.
#pragma once

namespace backend {

// Installs the handlers (once per process) and unblocks the signals. Before this call the
// signals keep their default action.
void CatchStopSignals();

// The read end of the self-pipe, or -1 while the signals are not caught.
int StopSignalDescriptor();

// True when a stop signal arrived since the last call; drains the pipe.
bool TakeStopRequest();

}  // namespace backend

// The idle runner, a Linux extension: stays in the background and runs the full-screen saver
// (this program's /s) each time the session has had no input for the period, until a stop signal
// (SIGTERM, SIGINT, SIGHUP), which also stops a running saver. The session's idle source is the
// Wayland compositor's idle protocol, GNOME's idle monitor or the X server's screen-saver
// extension, whichever the session offers; one line on standard error names it.
#pragma once

#include "platform/win/WinTypes.h"

// Runs until stopped, then returns the exit status: 0 after a stop signal, 1 when the session
// offers no idle source (with the reasons on standard error) or the source goes away.
int RunSaverWhenIdle(DWORD idleMs);

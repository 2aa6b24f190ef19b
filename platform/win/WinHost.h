// The host window: a native window the program draws in without owning the screen. A
// screen-saver host (XScreenSaver's window, the root window, a settings app's preview pane) or an
// ordinary titled window of our own for trying the saver out.
//
// While a host is set, a top-level window created without a parent becomes a native child of the
// host with the host's size, takes no input and shows the pointer of the host; SM_CXSCREEN and
// SM_CYSCREEN answer the host's size; a copy of the desktop is the picture the host left on its
// window (black when there is none); and stop signals (SIGTERM, SIGINT, SIGHUP), the host's
// destruction and its close box destroy our windows and end the message loop with status 0.
#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

// Makes the native window `host` (an X window id, as the command line names it) the host. FALSE
// when it names no window. Null ends hack mode for windows created afterwards.
BOOL SetHostWindow(HWND host);

// The screen's root window, as a host for "the whole screen"; null when there is none.
HWND GetRootHostWindow();

// Creates an ordinary titled, resizable top-level window of our own, shows it and makes it the
// host; its close box ends the program. Null when it cannot be created.
HWND CreateOwnHostWindow(LPCSTR title, int width, int height);

// Takes the stop signals now, ahead of the host: one that arrives while the program is still
// starting (or that was pending when it started) ends the run with status 0 as soon as the
// message loop runs, instead of killing the program. Hack mode calls it before anything else.
void TakeStopSignals();

// The host, or null outside hack mode.
HWND GetHostWindow();

// Called when a native window that holds one of ours (the host, a preview's parent) has changed
// size, with its new client size. Without a procedure nothing follows the change.
using HostResizeProc = void (*)(HWND host, int width, int height);
void SetHostResizeProc(HostResizeProc proc);

// Says, before the display opens, that this run names X windows (a preview's parent, a hack's
// host): on a Wayland desktop the run then uses X11 (XWayland).
void PreferXDisplay();

// The full-screen run on a desktop where each output takes a full-screen window, and a process,
// of its own (Wayland): with more than one output, runs the program's command line (argv[1] on)
// once per output in copies of the program and waits for them; the first to end (input on any
// output ends that one) stops the others, as does a stop signal. TRUE when it ran them, with the
// status the program ends with; FALSE when this process shows the saver itself.
BOOL RunFullScreenPerOutput(int argc, char** argv, int* exitStatus);

// In one output's copy of the full-screen run, a number that tells its output from the others'
// (the scene's seed mixes it in); 0 elsewhere.
UINT_PTR GetFullScreenOutputKey();

// X11 backend: the window-manager properties of top-level windows: titles (WM_NAME and
// _NET_WM_NAME), the close protocol, size hints, owner and window type, and what names the
// program (class hint, process id, machine).
#pragma once

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

// The atoms the backend needs, interned in one round trip.
struct WindowAtoms {
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    Atom netWmName = None;
    Atom utf8String = None;
    Atom netWmWindowType = None;
    Atom netWmWindowTypeDialog = None;
    Atom netWmWindowTypeNormal = None;
    Atom motifWmHints = None;
    Atom netWmIcon = None;
    Atom netWmPid = None;

    void Load(Display* display);
};

// WM_NAME gets the title in Latin-1 (characters outside it become '?'), _NET_WM_NAME the title
// as UTF-8. Invalid UTF-8 input is repaired (U+FFFD) rather than passed on to the window manager.
void SetWindowTitle(Display* display, Window window, const WindowAtoms& atoms,
                    const std::string& utf8Title);

// Program-specified position and size; minimum = maximum = the size when `fixedSize`.
void SetSizeHints(Display* display, Window window, int x, int y, int width, int height,
                  bool fixedSize);

// A fixed frame's title bar offers moving and the close box only, as a dialog's does: no
// maximise, minimise or resize (_MOTIF_WM_HINTS, honoured by most window managers).
void SetFixedFrameHints(Display* display, Window window, const WindowAtoms& atoms);

// The close box protocol, the class hint, and the owner with the dialog type when `owner` is
// set (the normal type otherwise).
void SetTopLevelProperties(Display* display, Window window, const WindowAtoms& atoms, Window owner);

// _NET_WM_ICON: the icon's images for the window manager's title bar and task list. Nothing
// when there are none.
void SetWindowIcon(Display* display, Window window, const WindowAtoms& atoms,
                   const std::vector<IconImage>& images);
// WM_CLASS ("orvandel", "Orvandel"), _NET_WM_PID and WM_CLIENT_MACHINE, which every window of
// ours outside another program's window carries (the full-screen one included), so that window
// managers and tools can tell whose it is.
void SetProgramProperties(Display* display, Window window, const WindowAtoms& atoms);

// The name of a window created without a title (the full-screen saver's).
inline constexpr const char* kUntitledWindowName = "Orvandel";

}  // namespace backend::x11

// The per-window state of a standard control, kept behind GWLP_USERDATA: made when the window is
// created and freed when it is destroyed, so that each control's procedure reaches its own data.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/WinUser.h"

namespace win::controls {

template <class State>
State* StateOf(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

// Handles the state's lifetime messages: WM_NCCREATE makes it, WM_NCDESTROY frees it. Returns the
// state for any other message (null before creation or after destruction).
template <class State>
State* TrackState(HWND hwnd, UINT message) {
    if (message == WM_NCCREATE) {
        delete StateOf<State>(hwnd);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State()));
    }
    State* state = StateOf<State>(hwnd);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        delete state;
        return nullptr;
    }
    return state;
}

// Tells the parent about a user action with WM_COMMAND (control id, code; the control's handle).
inline void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace win::controls

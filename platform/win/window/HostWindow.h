// The host window's internals for the rest of the window layer; the program's side is WinHost.h.
#pragma once

#include <cstdint>

#include "platform/win/WinHost.h"

namespace backend {
struct Event;
}
namespace gfx {
class Surface;
}

// Internal to platform/win.
namespace win {

struct Window;

// The host's client size; false outside hack mode.
bool HostSize(int* width, int* height);

// Sets up the native window request of `w` when it is to be a child of the host: true when it is.
bool PlaceInHost(Window* w, std::uint64_t* foreignParent);

// The desktop as the host hands it: its picture, or black at the host's size.
bool CaptureHostDesktop(gfx::Surface* out);

// Acts on the backend events that concern hosts (a resize, a stop signal, the host's close box
// or destruction); false for every other event, which the caller handles.
bool HandleHostEvent(const backend::Event& ev);

}  // namespace win

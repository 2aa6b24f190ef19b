// X11 backend: the one place that includes the X11 headers. Backend.h must come first: Xlib
// defines None, Expose, FocusIn and FocusOut as macros, which would break the EventType
// enumerators of the same names, so the aliases below are made before the macros exist.
#pragma once

// clang-format off
#include "platform/backend/Backend.h"

namespace backend::x11 {
inline constexpr EventType kExposeEvent = EventType::Expose;
inline constexpr EventType kFocusInEvent = EventType::FocusIn;
inline constexpr EventType kFocusOutEvent = EventType::FocusOut;
}  // namespace backend::x11

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xresource.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/scrnsaver.h>
// clang-format on

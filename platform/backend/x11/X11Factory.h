// X11 backend: how the rest of the program and the tests open it. This header names no Xlib
// type, so code outside backend/x11 can include it without seeing X11 headers.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/Backend.h"

namespace backend::x11 {

struct Options {
    std::string displayName;        // empty: the DISPLAY environment variable
    bool allowSharedMemory = true;  // false forces the plain XPutImage path
};

// Opens the display; null with a one-line reason on failure (no display, unsupported visual).
std::unique_ptr<Backend> Open(const Options& options, std::string* error);

// True when `backend` is an X11 backend presenting through MIT-SHM.
bool UsesSharedMemory(const Backend& backend);

}  // namespace backend::x11

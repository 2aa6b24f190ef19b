// The Windows headers, for the Win32 backend's own files only: <windows.h> defines macros (such
// as CreateWindow) that would rename the platform layer's functions anywhere else.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif

#include <windows.h>

// Backend::CreateWindow is a method of ours; the backend calls CreateWindowExW by its name.
#undef CreateWindow

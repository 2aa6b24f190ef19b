// Kernel services of the stand-in platform: the tick count and process-wide basics.
#pragma once

#include "platform/win/WinResource.h"
#include "platform/win/WinTypes.h"

// Milliseconds of a monotonic clock, wrapping at 32 bits (from the display backend, so that the
// headless backend can drive a fake clock).
DWORD GetTickCount();

// The running process's id.
DWORD GetCurrentProcessId();

// The program's own module; resources are looked up in it.
HINSTANCE GetModuleHandle(LPCSTR moduleName);

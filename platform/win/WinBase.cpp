// Kernel services of the stand-in platform (WinBase.h): the tick count and the module handle.
#include "platform/win/WinBase.h"

#include <cstdint>

#include "platform/backend/Backend.h"

DWORD GetTickCount() { return backend::Current().TickCount(); }

HINSTANCE GetModuleHandle(LPCSTR) { return reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000)); }

// Kernel services of the stand-in platform (WinBase.h): the tick count, the process id and the
// module handle.
#include "platform/win/WinBase.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdint>

#include "platform/backend/Backend.h"

DWORD GetTickCount() { return backend::Current().TickCount(); }

DWORD GetCurrentProcessId() {
#ifdef _WIN32
    return DWORD(_getpid());
#else
    return DWORD(getpid());
#endif
}

HINSTANCE GetModuleHandle(LPCSTR) { return reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000)); }

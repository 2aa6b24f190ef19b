// The idle runner lives below the window layer, beside the children it starts.
#include "platform/backend/IdleRunner.h"
#include "platform/win/WinIdle.h"

int RunSaverWhenIdle(DWORD idleMs) { return backend::RunSaverWhenIdle(unsigned(idleMs)); }

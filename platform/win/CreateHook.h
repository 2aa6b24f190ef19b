// A hook that CreateWindowEx calls for each new window before its first message, so that the
// framework can attach its window object to the handle from the start.
#pragma once

#include "platform/win/WinTypes.h"

namespace win {

using CreateHook = void (*)(HWND hwnd);
void SetCreateHook(CreateHook hook);
CreateHook GetCreateHook();

}  // namespace win

// UTF-8 to the UTF-16 that the system's wide calls take, for the Win32 services.
#pragma once

#include <string>

namespace backend::win32 {

// The UTF-16 form of a UTF-8 string; empty when it is not valid UTF-8.
std::wstring WideFromUtf8(const char* text);

}  // namespace backend::win32

// UTF-8 to UTF-16 with the system's converter, which refuses invalid input.
#include "platform/backend/win32/Win32Text.h"

#include <windows.h>

#include <cstring>

namespace backend::win32 {

std::wstring WideFromUtf8(const char* text) {
    if (text == nullptr || *text == '\0') return {};
    const int length = int(std::strlen(text));
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(std::size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, wide.data(), units);
    return wide;
}

}  // namespace backend::win32

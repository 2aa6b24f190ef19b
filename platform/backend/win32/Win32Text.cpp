// UTF-8 and UTF-16: names of files through the system's converter, which refuses invalid input;
// text through the backend's own codec, so that both systems treat ill-formed text alike.
#include "platform/backend/win32/Win32Text.h"

#include <windows.h>

#include <cstring>

#include "platform/backend/Utf8.h"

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

std::wstring WideText(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const char32_t c : DecodeUtf8(text)) {
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            out.push_back(wchar_t(0xD800 + (v >> 10)));
            out.push_back(wchar_t(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(wchar_t(c));
        }
    }
    return out;
}

std::string Utf8Text(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = char32_t(text[i]) & 0xFFFF;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacementCharacter;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace backend::win32

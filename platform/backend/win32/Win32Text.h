// UTF-8 and the UTF-16 that the system's wide calls take, for the Win32 backend and services.
#pragma once

#include <string>
#include <string_view>

namespace backend::win32 {

// The UTF-16 form of a UTF-8 string; empty when it is not valid UTF-8 (for names of files, where
// a changed name would be another file).
std::wstring WideFromUtf8(const char* text);

// Text to show or store: ill-formed UTF-8 becomes U+FFFD, as the window layer draws it; code
// points above U+FFFF become surrogate pairs.
std::wstring WideText(std::string_view text);
// The other way: unpaired surrogates become U+FFFD.
std::string Utf8Text(std::wstring_view text);

}  // namespace backend::win32

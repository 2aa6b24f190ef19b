// Win32 backend: UTF-8 and the system's UTF-16, both ways.
#pragma once

#include <string>
#include <string_view>

namespace backend::win32 {

// Ill-formed UTF-8 becomes U+FFFD; code points above U+FFFF become surrogate pairs.
std::wstring WideFromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace backend::win32

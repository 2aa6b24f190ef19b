// UTF-8 decoding and encoding for text: strings reach the text functions as bytes (CString holds
// bytes) and are drawn as Unicode code points.
#pragma once

#include <string>
#include <string_view>

namespace win::text {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of `bytes`. Each ill-formed part (a stray continuation byte, a truncated or
// overlong sequence, a surrogate, a value above U+10FFFF) becomes one U+FFFD, and decoding
// resumes at the first byte that cannot belong to it.
std::u32string DecodeUtf8(std::string_view bytes);

// Appends code point `cp` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The bytes a text function's (text, count) pair names: `count` bytes, or up to the terminating
// NUL when `count` is negative. Empty for a null pointer.
std::string_view TextBytes(const char* text, int count);

}  // namespace win::text

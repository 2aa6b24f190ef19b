// The one UTF-8 codec of the program: the window layer's text (CString holds bytes, drawn as
// code points) and the backends' strings (window titles) go through it. It sits at the backend
// level so that both layers can use it.
#pragma once

#include <string>
#include <string_view>

namespace backend {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of `bytes`. Each ill-formed part (a stray continuation byte, a truncated or
// overlong sequence, a surrogate, a value above U+10FFFF) becomes one U+FFFD, and decoding
// resumes at the first byte that cannot belong to it.
std::u32string DecodeUtf8(std::string_view bytes);

// Appends code point `cp` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace backend

// UTF-8 for text: strings reach the text functions as bytes (CString holds bytes) and are drawn
// as Unicode code points. The codec is the backend level's one (platform/backend/Utf8.h).
#pragma once

#include <string_view>

#include "platform/backend/Utf8.h"

namespace win {

using backend::AppendUtf8;
using backend::DecodeUtf8;
using backend::kReplacementCharacter;

// The bytes a text function's (text, count) pair names: `count` bytes, or up to the terminating
// NUL when `count` is negative. Empty for a null pointer.
std::string_view TextBytes(const char* text, int count);

}  // namespace win

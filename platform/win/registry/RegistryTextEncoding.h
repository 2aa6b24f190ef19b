// The two encodings a store file comes in: UTF-8 (with or without a byte-order mark, which the
// document keeps as part of its header line) and UTF-16LE with a byte-order mark, as the
// platform's registry editor exports. The document is always parsed and formatted as UTF-8; a
// file is written back in the encoding it was read in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::registry {

enum class RegistryEncoding { Utf8, Utf16Le };

// The file's text as UTF-8 and its encoding; nothing when UTF-16LE data is ill-formed (an odd
// number of bytes or an unpaired surrogate).
std::optional<std::string> DecodeRegistryText(std::string_view bytes, RegistryEncoding* encoding);

// The bytes of `text` (UTF-8) in `encoding`; nothing when text that must become UTF-16 is not
// well-formed UTF-8.
std::optional<std::string> EncodeRegistryText(std::string_view text, RegistryEncoding encoding);

}  // namespace win::registry

#include "platform/win/registry/RegistryTextEncoding.h"

#include "platform/win/TextUtf8.h"

namespace win::registry {

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

void AppendUnit(std::string& out, char16_t unit) {
    out += char(unit & 0xFF);
    out += char(unit >> 8);
}

}  // namespace

std::optional<std::string> DecodeRegistryText(std::string_view bytes, RegistryEncoding* encoding) {
    if (!bytes.starts_with(kUtf16LeBom)) {
        *encoding = RegistryEncoding::Utf8;
        return std::string(bytes);
    }
    *encoding = RegistryEncoding::Utf16Le;
    bytes.remove_prefix(kUtf16LeBom.size());
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t unit =
            char32_t(std::uint8_t(bytes[i])) | char32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (unit < 0xD800 || unit > 0xDFFF) {
            win::AppendUtf8(text, unit);
            continue;
        }
        // A high surrogate must be followed by a low one.
        if (unit > 0xDBFF || i + 3 >= bytes.size()) return std::nullopt;
        const char32_t low =
            char32_t(std::uint8_t(bytes[i + 2])) | char32_t(std::uint8_t(bytes[i + 3])) << 8;
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        win::AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
    }
    return text;
}

std::optional<std::string> EncodeRegistryText(std::string_view text, RegistryEncoding encoding) {
    if (encoding == RegistryEncoding::Utf8) return std::string(text);
    const std::u32string points = win::DecodeUtf8(text);
    std::string bytes(kUtf16LeBom);
    std::string check;
    check.reserve(text.size());
    for (char32_t cp : points) {
        win::AppendUtf8(check, cp);
        if (cp < 0x10000) {
            AppendUnit(bytes, char16_t(cp));
        } else {
            AppendUnit(bytes, char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            AppendUnit(bytes, char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    // The decoder replaces what is ill-formed; such text has no UTF-16 form.
    if (check != text) return std::nullopt;
    return bytes;
}

}  // namespace win::registry

// The bytes of a text function's (text, count) argument pair.
#include "platform/win/TextUtf8.h"

#include <cstring>

namespace win {

std::string_view TextBytes(const char* text, int count) {
    if (!text) return {};
    if (count < 0) return std::string_view(text, std::strlen(text));
    return std::string_view(text, std::size_t(count));
}

}  // namespace win

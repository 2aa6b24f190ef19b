// The preview parent's handle from the command line.
#include <cctype>
#include <climits>

#include "app/RunModes.h"

long ParsePreviewHandle(const char* text) {
    if (!text) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long value = 0;
    for (; std::isdigit(*p); ++p) {
        int digit = *p - '0';
        if (value > (LONG_MAX - digit) / 10) {
            value = LONG_MAX;  // saturate: no such window exists anyway
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Values of every type the settings store keeps, with the line each takes in the settings file.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/WinReg.h"

namespace registry_test {

struct StoredForm {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    std::string line;  // How the value appears in the file.
};

inline std::vector<BYTE> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

inline std::vector<BYTE> Counting(std::size_t n) {
    std::vector<BYTE> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = BYTE(i);
    return bytes;
}

inline std::vector<StoredForm> StoredForms() {
    return {
        StoredForm{"Dword", REG_DWORD, {0x0a, 0, 0, 0}, "\"V\"=dword:0000000a"},
        StoredForm{"DwordHighBit", REG_DWORD, {0x78, 0x56, 0x34, 0x92}, "\"V\"=dword:92345678"},
        StoredForm{"ShortDword", REG_DWORD, {1, 2, 3}, "\"V\"=hex(4):01,02,03"},
        StoredForm{"Text", REG_SZ, Bytes(std::string_view("a\\b\"c", 6)), "\"V\"=\"a\\\\b\\\"c\""},
        StoredForm{"EmptyText", REG_SZ, {0}, "\"V\"=\"\""},
        StoredForm{"TextOverTwoLines", REG_SZ, Bytes(std::string_view("a\nb", 4)),
                   "\"V\"=hex(1):61,0a,62,00"},
        StoredForm{"TextWithoutNul", REG_SZ, Bytes("ab"), "\"V\"=hex(1):61,62"},
        StoredForm{"EmptyBinary", REG_BINARY, {}, "\"V\"=hex:"},
        StoredForm{"MultiString", REG_MULTI_SZ, Bytes(std::string_view("a\0b\0\0", 5)),
                   "\"V\"=hex(7):61,00,62,00,00"},
        StoredForm{"LongBinary", REG_BINARY, Counting(30),
                   "\"V\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,"
                   "16,\\\n  17,18,19,1a,1b,1c,1d"},
    };
}

inline std::string FormName(const ::testing::TestParamInfo<StoredForm>& info) {
    return info.param.name;
}

}  // namespace registry_test

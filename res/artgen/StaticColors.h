// The twenty static colours of the platform's default system palette, which every 8-bit colour
// table of the program carries at entries 0-9 and 246-255.
#pragma once

#include "ColorTable.h"

namespace artgen {

inline constexpr Rgb8 kStaticLow[10] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
};
inline constexpr Rgb8 kStaticHigh[10] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};

inline constexpr int kFirstArtworkIndex = 10;
inline constexpr int kLastArtworkIndex = 245;
inline constexpr int kTransparentIndex = 255;  // white: the background of every sprite sheet
inline constexpr int kDialogFaceIndex = 7;     // light grey: the background of the dialog pictures

inline void PutStaticColors(ColorTable& table) {
    for (int i = 0; i < 10; ++i) {
        table.Set(i, kStaticLow[i]);
        table.Set(246 + i, kStaticHigh[i]);
    }
}

}  // namespace artgen

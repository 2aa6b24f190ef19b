// X11 backend: conversion of an image read back from the server (XGetImage) into the
// platform's 0x00RRGGBB pixels, for the desktop and foreign-window copies.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

struct ChannelMasks {
    unsigned long red = 0, green = 0, blue = 0;
};

// Writes image's width x height pixels to out, row after row `outStride` pixels apart. The
// channel masks come from the image, or from `fallback` when the image carries none. False for
// an image without colour channels (a palette or monochrome visual), which is left unwritten.
bool ReadImagePixels(XImage* image, const ChannelMasks& fallback, std::uint32_t* out,
                     int outStride);

}  // namespace backend::x11

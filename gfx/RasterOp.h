// The bitwise combinations of a source pixel S with a destination pixel D that blits perform.
// "Not" flips the bits of a format's pixel width only, so white stays all ones of that format.
#pragma once

#include <cstdint>

#include "gfx/Color.h"
#include "gfx/Surface.h"

namespace gfx {

enum class RasterOp {
    Copy,    // D = S
    And,     // D = S & D
    Erase,   // D = S & ~D
    Paint,   // D = S | D
    Invert,  // D = S ^ D
};

constexpr std::uint32_t WhiteOf(PixelFormat format) {
    return format == PixelFormat::Rgb32      ? kWhiteRgb32
           : format == PixelFormat::Indexed8 ? kWhiteIndexed8
                                             : kWhiteMono1;
}

constexpr std::uint32_t ApplyRasterOp(RasterOp op, std::uint32_t s, std::uint32_t d,
                                      std::uint32_t white) {
    switch (op) {
        case RasterOp::Copy:
            return s;
        case RasterOp::And:
            return s & d;
        case RasterOp::Erase:
            return s & (d ^ white);
        case RasterOp::Paint:
            return s | d;
        case RasterOp::Invert:
            return s ^ d;
    }
    return d;
}

}  // namespace gfx

// Fast paths. Each combination compiles to its own loop with the operation and the source
// expansion fixed at compile time; a Mono1 source expands 0 to 0 and 1 to the destination's
// white by negation, which vectorises where a branch would not.
//
// This file builds BlitFastPathPlain, for any processor; BlitFastPathsAvx2.cpp compiles it once
// more for AVX2 as BlitFastPathAvx2: twice the pixels per instruction, and a single instruction
// to widen mask bytes to words.
#include "gfx/BlitFastPaths.h"

#include <cstring>

#ifndef ORVANDEL_FAST_PATH_FUNCTION
#define ORVANDEL_FAST_PATH_FUNCTION BlitFastPathPlain
#endif

namespace gfx {

namespace {

template <RasterOp Op, typename T>
inline T Combine(T s, T d, T white) {
    if constexpr (Op == RasterOp::Copy)
        return s;
    else if constexpr (Op == RasterOp::And)
        return T(s & d);
    else if constexpr (Op == RasterOp::Erase)
        return T(s & (d ^ white));
    else if constexpr (Op == RasterOp::Paint)
        return T(s | d);
    else
        return T(s ^ d);
}

// Same format: rows of T combined with rows of T.
template <RasterOp Op, typename T>
void SameFormatRows(T* __restrict d, const T* __restrict s, int n, T white) {
    if constexpr (Op == RasterOp::Copy) {
        std::memcpy(d, s, std::size_t(n) * sizeof(T));
    } else {
        for (int i = 0; i < n; ++i) d[i] = Combine<Op, T>(s[i], d[i], white);
    }
}

// Mono1 source (bytes 0 or 1) onto rows of T.
template <RasterOp Op, typename T>
void MonoSourceRows(T* __restrict d, const std::uint8_t* __restrict m, int n, T white) {
    for (int i = 0; i < n; ++i) {
        const T s = T(T(0) - T(m[i] != 0)) & white;
        d[i] = Combine<Op, T>(s, d[i], white);
    }
}

template <typename T>
T* RowOf(Surface& s, int y, int x) {
    return reinterpret_cast<T*>(s.Row8(y)) + x;
}
template <typename T>
const T* RowOf(const Surface& s, int y, int x) {
    return reinterpret_cast<const T*>(s.Row8(y)) + x;
}

template <RasterOp Op, typename T, bool MonoSource>
void RunRows(Surface& dst, const IntRect& r, const Surface& src, int ox, int oy) {
    const T white = T(WhiteOf(dst.format()));
    const int n = r.width();
    const std::size_t dstBytes = std::size_t(n) * sizeof(T);
    const std::size_t srcBytes = MonoSource ? std::size_t(n) : dstBytes;
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows of a rectangle lie a whole surface row apart, too far for the hardware to guess:
        // ask for the row after next while this one is worked on.
        if (y + 2 < r.bottom) {
            const char* pd = reinterpret_cast<const char*>(RowOf<T>(dst, y + 2, r.left));
            for (std::size_t b = 0; b < dstBytes; b += 64) __builtin_prefetch(pd + b, 1);
            const char* ps =
                MonoSource ? reinterpret_cast<const char*>(
                                 RowOf<std::uint8_t>(src, y + 2 + oy, r.left + ox))
                           : reinterpret_cast<const char*>(RowOf<T>(src, y + 2 + oy, r.left + ox));
            for (std::size_t b = 0; b < srcBytes; b += 64) __builtin_prefetch(ps + b, 0);
        }
        T* d = RowOf<T>(dst, y, r.left);
        if constexpr (MonoSource)
            MonoSourceRows<Op, T>(d, RowOf<std::uint8_t>(src, y + oy, r.left + ox), n, white);
        else
            SameFormatRows<Op, T>(d, RowOf<T>(src, y + oy, r.left + ox), n, white);
    }
}

template <typename T, bool MonoSource>
void Dispatch(Surface& dst, const IntRect& r, const Surface& src, int ox, int oy, RasterOp op) {
    switch (op) {
        case RasterOp::Copy:
            RunRows<RasterOp::Copy, T, MonoSource>(dst, r, src, ox, oy);
            break;
        case RasterOp::And:
            RunRows<RasterOp::And, T, MonoSource>(dst, r, src, ox, oy);
            break;
        case RasterOp::Erase:
            RunRows<RasterOp::Erase, T, MonoSource>(dst, r, src, ox, oy);
            break;
        case RasterOp::Paint:
            RunRows<RasterOp::Paint, T, MonoSource>(dst, r, src, ox, oy);
            break;
        case RasterOp::Invert:
            RunRows<RasterOp::Invert, T, MonoSource>(dst, r, src, ox, oy);
            break;
    }
}

}  // namespace

bool ORVANDEL_FAST_PATH_FUNCTION(Surface& dst, const IntRect& rect, const Surface& src, int ox,
                                 int oy, RasterOp op) {
    const PixelFormat df = dst.format();
    const PixelFormat sf = src.format();
    if (df == PixelFormat::Rgb32) {
        if (sf == PixelFormat::Rgb32)
            Dispatch<std::uint32_t, false>(dst, rect, src, ox, oy, op);
        else if (sf == PixelFormat::Mono1)
            Dispatch<std::uint32_t, true>(dst, rect, src, ox, oy, op);
        else
            return false;
        return true;
    }
    // Indexed8 and Mono1 destinations are both one byte a pixel; Mono1 onto Mono1 is a same-format
    // blit whose white is 1.
    if (sf == df || sf == PixelFormat::Mono1) {
        if (sf == df)
            Dispatch<std::uint8_t, false>(dst, rect, src, ox, oy, op);
        else
            Dispatch<std::uint8_t, true>(dst, rect, src, ox, oy, op);
        return true;
    }
    return false;
}

}  // namespace gfx

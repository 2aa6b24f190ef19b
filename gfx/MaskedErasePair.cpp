// The one-pass mask-and-picture erase. Per pixel, with m the mask expanded to 0 or the format's
// white: D = S & ((D & m) | (m ^ white)), branch-free so that it vectorises; drawn over a copy
// not yet made, the copy's source stands in for D on the right.
#include "gfx/MaskedErasePair.h"

#include <cstdint>

#include "gfx/Avx2Variants.h"
#include "gfx/Blit.h"
#include "gfx/BlitFastPaths.h"
#include "gfx/RasterOp.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define ORV_ERASE_PAIR_AVX2 1
#include <immintrin.h>
#endif

namespace gfx {

namespace {

// What a blit of w x h from (sx, sy) of a source of `srcWidth` x `srcHeight` to (dx, dy) may
// write: the destination rectangle clipped to `clip`, the destination and the source's bounds.
IntRect Clipped(const Surface& dst, int dx, int dy, int srcWidth, int srcHeight, int sx, int sy,
                int w, int h, const IntRect& clip) {
    const std::int64_t shiftX = std::int64_t(dx) - sx, shiftY = std::int64_t(dy) - sy;
    std::int64_t l = std::max<std::int64_t>({dx, clip.left, 0, shiftX});
    std::int64_t t = std::max<std::int64_t>({dy, clip.top, 0, shiftY});
    std::int64_t r =
        std::min<std::int64_t>({std::int64_t(dx) + w, clip.right, dst.width(), shiftX + srcWidth});
    std::int64_t b = std::min<std::int64_t>(
        {std::int64_t(dy) + h, clip.bottom, dst.height(), shiftY + srcHeight});
    if (r <= l || b <= t) return {};
    return {int(l), int(t), int(r), int(b)};
}

// Where the destination's own pixels come from: the destination itself, or, for a pair drawn
// over a copy not yet made, the surface the copy would read, `ux`, `uy` pixels away.
struct Under {
    const Surface* surface = nullptr;
    int ux = 0, uy = 0;
};

// The generic select, inlined into a plain build and, where there are AVX2 variants, an AVX2
// one, which the compiler vectorises for that processor.
template <typename T, bool Over>
[[gnu::always_inline]] inline void SelectRowsLoop(Surface& dst, const IntRect& r,
                                                  const Surface& mask, int mox, int moy,
                                                  const Surface& image, int iox, int ioy,
                                                  Under under) {
    const T white = T(WhiteOf(dst.format()));
    const int n = r.width();
    for (int y = r.top; y < r.bottom; ++y) {
        T* __restrict d = reinterpret_cast<T*>(dst.Row8(y)) + r.left;
        const std::uint8_t* __restrict m = mask.Row8(y + moy) + (r.left + mox);
        const T* __restrict s = reinterpret_cast<const T*>(image.Row8(y + ioy)) + (r.left + iox);
        const T* u = d;
        if constexpr (Over)
            u = reinterpret_cast<const T*>(under.surface->Row8(y + under.uy)) + (r.left + under.ux);
        for (int i = 0; i < n; ++i) {
            const T mx = T(T(0) - T(m[i] != 0)) & white;
            d[i] = T(s[i] & ((u[i] & mx) | (mx ^ white)));
        }
    }
}

template <typename T, bool Over>
void SelectRows(Surface& dst, const IntRect& r, const Surface& mask, int mox, int moy,
                const Surface& image, int iox, int ioy, Under under) {
    SelectRowsLoop<T, Over>(dst, r, mask, mox, moy, image, iox, ioy, under);
}

#ifdef ORVANDEL_AVX2_VARIANTS
template <typename T, bool Over>
__attribute__((target("avx2"))) void SelectRowsAvx2(Surface& dst, const IntRect& r,
                                                    const Surface& mask, int mox, int moy,
                                                    const Surface& image, int iox, int ioy,
                                                    Under under) {
    SelectRowsLoop<T, Over>(dst, r, mask, mox, moy, image, iox, ioy, under);
}
#endif

#ifdef ORV_ERASE_PAIR_AVX2
// The 32-bit select by hand, eight pixels a step: with z all ones where the mask is black,
// D = S & white & (U | z), U the destination's own pixel (or the one a held copy would put
// there). A row's last step overlaps the one before rather than running a scalar tail: the
// select is idempotent (applied to its own result it writes the same) and the select over a
// copy reads nothing it writes, so pixels done twice end the same. Rows narrower than eight
// take the scalar loop.
__attribute__((target("avx2"))) inline void Select8(std::uint32_t* d, const std::uint8_t* m,
                                                    const std::uint32_t* s, const std::uint32_t* u,
                                                    __m256i white) {
    const __m256i mv = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)));
    const __m256i z = _mm256_cmpeq_epi32(mv, _mm256_setzero_si256());
    const __m256i uv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u));
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i out = _mm256_and_si256(_mm256_and_si256(sv, white), _mm256_or_si256(uv, z));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
}

template <bool Over>
__attribute__((target("avx2"))) void SelectRows32Avx2(Surface& dst, const IntRect& r,
                                                      const Surface& mask, int mox, int moy,
                                                      const Surface& image, int iox, int ioy,
                                                      Under under) {
    const std::uint32_t white = WhiteOf(dst.format());
    const __m256i w = _mm256_set1_epi32(int(white));
    const int n = r.width();
    // Row offsets stepped by the strides: the row setup is a cost of its own at sprite widths.
    std::uint8_t* const d0 = dst.Row8(r.top) + std::ptrdiff_t(r.left) * 4;
    const std::uint8_t* const m0 = mask.Row8(r.top + moy) + (r.left + mox);
    const std::uint8_t* const s0 = image.Row8(r.top + ioy) + std::ptrdiff_t(r.left + iox) * 4;
    const std::uint8_t* u0 = d0;
    std::ptrdiff_t uStride = dst.strideBytes();
    if constexpr (Over) {
        u0 = under.surface->Row8(r.top + under.uy) + std::ptrdiff_t(r.left + under.ux) * 4;
        uStride = under.surface->strideBytes();
    }
    const std::ptrdiff_t dStride = dst.strideBytes(), mStride = mask.strideBytes(),
                         sStride = image.strideBytes();
    std::ptrdiff_t dOff = 0, mOff = 0, sOff = 0, uOff = 0;
    for (int y = r.top; y < r.bottom;
         ++y, dOff += dStride, mOff += mStride, sOff += sStride, uOff += uStride) {
        auto* d32 = reinterpret_cast<std::uint32_t*>(d0 + dOff);
        const std::uint8_t* m = m0 + mOff;
        const auto* s32 = reinterpret_cast<const std::uint32_t*>(s0 + sOff);
        const auto* u32 = reinterpret_cast<const std::uint32_t*>(u0 + uOff);
        if (y + 2 < r.bottom) {
            // Rows lie a whole surface row apart, too far for the hardware to guess: ask for
            // the row after next of every surface now, the destination's for writing.
            const std::uint8_t* pu = u0 + uOff + 2 * uStride;
            const std::uint8_t* ps = s0 + sOff + 2 * sStride;
            for (int b = 0; b < n * 4; b += 64) {
                __builtin_prefetch(pu + b, 0);
                __builtin_prefetch(ps + b, 0);
                __builtin_prefetch(d0 + dOff + 2 * dStride + b, 1);
            }
            __builtin_prefetch(m0 + mOff + 2 * mStride, 0);
        }
        if (n < 8) {
            for (int i = 0; i < n; ++i) d32[i] = s32[i] & white & (m[i] ? u32[i] : ~0u);
            continue;
        }
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            Select8(d32 + i, m + i, s32 + i, u32 + i, w);
            Select8(d32 + i + 8, m + i + 8, s32 + i + 8, u32 + i + 8, w);
        }
        if (i + 8 <= n) {
            Select8(d32 + i, m + i, s32 + i, u32 + i, w);
            i += 8;
        }
        if (i < n) Select8(d32 + n - 8, m + n - 8, s32 + n - 8, u32 + n - 8, w);
    }
}

#endif

#if defined(ORV_ERASE_PAIR_AVX2) || defined(ORVANDEL_AVX2_VARIANTS)
// The processor's AVX2 loops, unless the plain ones were asked for.
bool UseAvx2() { return CurrentBlitLoops() == BlitLoops::Best && ProcessorHasAvx2(); }
#endif

// The one-pass select over `r`, reading the destination's own pixels from `under`.
template <bool Over>
void SelectPass(Surface& dst, const IntRect& r, const Surface& mask, int mox, int moy,
                const Surface& image, int iox, int ioy, Under under) {
    if (dst.format() == PixelFormat::Rgb32) {
#ifdef ORV_ERASE_PAIR_AVX2
        if (UseAvx2()) {
            SelectRows32Avx2<Over>(dst, r, mask, mox, moy, image, iox, ioy, under);
            return;
        }
#endif
        SelectRows<std::uint32_t, Over>(dst, r, mask, mox, moy, image, iox, ioy, under);
    } else {
#ifdef ORVANDEL_AVX2_VARIANTS
        if (UseAvx2()) {
            SelectRowsAvx2<std::uint8_t, Over>(dst, r, mask, mox, moy, image, iox, ioy, under);
            return;
        }
#endif
        SelectRows<std::uint8_t, Over>(dst, r, mask, mox, moy, image, iox, ioy, under);
    }
}

}  // namespace

std::optional<IntRect> MaskedErasePairOnePassRect(const Surface& dst, int dx, int dy,
                                                  const Surface& mask, int mx, int my,
                                                  const Surface& image, int ix, int iy, int w,
                                                  int h, const IntRect& clip) {
    if (w <= 0 || h <= 0 || dst.empty() || mask.empty() || image.empty()) return IntRect{};
    const IntRect viaMask = Clipped(dst, dx, dy, mask.width(), mask.height(), mx, my, w, h, clip);
    const IntRect viaImage =
        Clipped(dst, dx, dy, image.width(), image.height(), ix, iy, w, h, clip);
    const bool onePass = mask.format() == PixelFormat::Mono1 && image.format() == dst.format() &&
                         dst.format() != PixelFormat::Mono1 && viaMask == viaImage &&
                         !SharesMemory(dst, mask) && !SharesMemory(dst, image);
    if (!onePass) return std::nullopt;
    return viaMask;
}

IntRect BlitMaskedErasePair(Surface& dst, int dx, int dy, const Surface& mask, int mx, int my,
                            const Surface& image, int ix, int iy, int w, int h,
                            const IntRect& clip) {
    if (w <= 0 || h <= 0 || dst.empty() || mask.empty() || image.empty()) return {};
    const std::optional<IntRect> onePass =
        MaskedErasePairOnePassRect(dst, dx, dy, mask, mx, my, image, ix, iy, w, h, clip);
    if (!onePass) {
        const IntRect a = Blit(dst, dx, dy, mask, mx, my, w, h, RasterOp::Erase, clip);
        const IntRect b = Blit(dst, dx, dy, image, ix, iy, w, h, RasterOp::Erase, clip);
        if (a.empty()) return b;
        if (b.empty()) return a;
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }
    if (onePass->empty()) return {};
    // Source offsets from the destination; they fit an int because both ends lie in a surface.
    const int mox = int(std::int64_t(mx) - dx), moy = int(std::int64_t(my) - dy);
    const int iox = int(std::int64_t(ix) - dx), ioy = int(std::int64_t(iy) - dy);
    SelectPass<false>(dst, *onePass, mask, mox, moy, image, iox, ioy, Under{});
    return *onePass;
}

void BlitMaskedErasePairOver(Surface& dst, int dx, int dy, const Surface& mask, int mx, int my,
                             const Surface& image, int ix, int iy, const IntRect& part,
                             const Surface& under, int ux, int uy) {
    if (part.empty()) return;
    const int mox = int(std::int64_t(mx) - dx), moy = int(std::int64_t(my) - dy);
    const int iox = int(std::int64_t(ix) - dx), ioy = int(std::int64_t(iy) - dy);
    SelectPass<true>(dst, part, mask, mox, moy, image, iox, ioy, Under{&under, ux, uy});
}

}  // namespace gfx

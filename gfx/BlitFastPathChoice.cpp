// The choice between the two builds of the fast paths. The best one for the processor is found
// once; ORVANDEL_BLIT=plain (or SetBlitLoops in a test) makes every blit use the plain build, so
// that the loops a processor without AVX2 runs are checked against the reference on any machine.
#include <cstdlib>
#include <cstring>

#include "gfx/Avx2Variants.h"
#include "gfx/BlitFastPaths.h"

namespace gfx {

namespace {

using FastPath = bool (*)(Surface&, const IntRect&, const Surface&, int, int, RasterOp);

FastPath BestFastPath() {
#ifdef ORVANDEL_AVX2_VARIANTS
    if (ProcessorHasAvx2()) return BlitFastPathAvx2;
#endif
    return BlitFastPathPlain;
}

BlitLoops LoopsFromEnvironment() {
    const char* env = std::getenv("ORVANDEL_BLIT");
    return env && std::strcmp(env, "plain") == 0 ? BlitLoops::Plain : BlitLoops::Best;
}

BlitLoops& Loops() {
    static BlitLoops loops = LoopsFromEnvironment();
    return loops;
}

}  // namespace

bool ProcessorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool BlitFastPath(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                  RasterOp op) {
    static const FastPath best = BestFastPath();
    return best(dst, rect, src, ox, oy, op);
}

BlitLoops CurrentBlitLoops() { return Loops(); }

void SetBlitLoops(BlitLoops loops) { Loops() = loops; }

bool SelectedBlitFastPath(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                          RasterOp op) {
    return Loops() == BlitLoops::Plain ? BlitFastPathPlain(dst, rect, src, ox, oy, op)
                                       : BlitFastPath(dst, rect, src, ox, oy, op);
}

}  // namespace gfx

// The fast paths once more, compiled without the processor-specific clones, and the choice
// between the two builds. On an AVX2 machine the clones' plain variant never runs by itself;
// ORVANDEL_BLIT=plain (or SetBlitLoops in a test) makes every blit use this build, so that the
// loops a processor without AVX2 runs are checked against the reference on any machine.
#include <cstdlib>
#include <cstring>

#include "gfx/BlitFastPaths.h"

#define ORVANDEL_BLIT_NO_CLONES
#define BlitFastPath BlitFastPathPlain
#include "gfx/BlitFastPaths.cpp"  // NOLINT(bugprone-suspicious-include): the same loops, built plain
#undef BlitFastPath
#undef ORVANDEL_BLIT_NO_CLONES

namespace gfx {

namespace {

BlitLoops LoopsFromEnvironment() {
    const char* env = std::getenv("ORVANDEL_BLIT");
    return env && std::strcmp(env, "plain") == 0 ? BlitLoops::Plain : BlitLoops::Best;
}

BlitLoops& Loops() {
    static BlitLoops loops = LoopsFromEnvironment();
    return loops;
}

}  // namespace

BlitLoops CurrentBlitLoops() { return Loops(); }

void SetBlitLoops(BlitLoops loops) { Loops() = loops; }

bool SelectedBlitFastPath(Surface& dst, const IntRect& rect, const Surface& src, int ox, int oy,
                          RasterOp op) {
    return Loops() == BlitLoops::Plain ? BlitFastPathPlain(dst, rect, src, ox, oy, op)
                                       : BlitFastPath(dst, rect, src, ox, oy, op);
}

}  // namespace gfx

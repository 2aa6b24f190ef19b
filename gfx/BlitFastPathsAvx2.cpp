// The fast paths of BlitFastPaths.cpp compiled once more for AVX2, as BlitFastPathAvx2. Every
// header is included before the target changes, so that the inline functions they define (which
// the linker may share with other files) stay built for any processor; only this file's own
// loops use AVX2, and BlitFastPath calls them only on a processor that has it.
#include <cstring>

#include "gfx/Avx2Variants.h"
#include "gfx/BlitFastPaths.h"

#ifdef ORVANDEL_AVX2_VARIANTS
#pragma GCC push_options
#pragma GCC target("avx2")
#define ORVANDEL_FAST_PATH_FUNCTION BlitFastPathAvx2
#include "gfx/BlitFastPaths.cpp"  // NOLINT(bugprone-suspicious-include): the same loops, for AVX2
#undef ORVANDEL_FAST_PATH_FUNCTION
#pragma GCC pop_options
#endif

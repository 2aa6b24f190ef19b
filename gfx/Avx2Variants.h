// Loops built twice, once for any x86-64 processor and once for AVX2, with the variant chosen
// at run time by asking the processor. A plain choice made once works wherever the program
// runs: load-time resolution (ifunc) exists on ELF only, not in Windows programs. Internal to gfx.
#pragma once

// GCC builds the AVX2 variants; other compilers build the plain loops alone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORVANDEL_AVX2_VARIANTS 1
#endif

namespace gfx {

// True when the processor runs AVX2 instructions; asked once.
bool ProcessorHasAvx2();

}  // namespace gfx

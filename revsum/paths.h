// The paths built into the program, each as the table of its kernels, and
// the one place that says which are built: the words path everywhere; AVX2
// and AVX-512 on x86-64 and NEON on aarch64, unless the build is portable
// (FILTERS_PORTABLE). Each path's table checks the processor for what its
// code is compiled for; dispatch.cpp picks the widest that runs.
#pragma once

#include "kernels.h"

// Eight bytes in a word at a time, on any processor (portable.cpp).
extern const kernels words_kernels;

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define AVX2_PATH 1
// 32 bytes at a time, for x86-64 processors with AVX2 (avx2.cpp,
// AVX2_EXTENSIONS).
extern const kernels avx2_kernels;
#endif

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define AVX512_PATH 1
// AVX2's, but the short pairs a window of 64 bytes at once, for x86-64
// processors that have AVX-512 too (avx512.cpp, AVX512_EXTENSIONS).
extern const kernels avx512_kernels;
#endif

#if defined(__aarch64__) && !defined(FILTERS_PORTABLE)
#define NEON_PATH 1
// 16 bytes at a time, for aarch64, where every processor has NEON (neon.cpp).
extern const kernels neon_kernels;
#endif

// The paths this build has, the portable one first, the widest last.
inline const kernels *const built[] = {
    &words_kernels,
#ifdef AVX2_PATH
    &avx2_kernels,
#endif
#ifdef AVX512_PATH
    &avx512_kernels,
#endif
#ifdef NEON_PATH
    &neon_kernels,
#endif
};

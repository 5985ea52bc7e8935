// The paths built into the program, each as the table of its kernels: the
// word path everywhere; AVX2 and AVX-512 on x86-64 and NEON on aarch64,
// unless the build is portable (FILTERS_PORTABLE). dispatch.cpp picks the one
// that runs.
#pragma once

#include "kernels.h"

// Eight bytes in a word at a time, on any processor (words.cpp).
extern const kernels word_kernels;

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define REVSUM_AVX2 1
// 32 bytes at a time, for x86-64 processors that have AVX2 (avx2.cpp).
extern const kernels avx2_kernels;
#define REVSUM_AVX512 1
// AVX2's, but the short pairs a window of 64 bytes at once, for x86-64
// processors that have AVX-512 F, BW, VL, VBMI and VBMI2 too (avx512.cpp).
extern const kernels avx512_kernels;
#endif

#if defined(__aarch64__) && !defined(FILTERS_PORTABLE)
#define REVSUM_NEON 1
// 16 bytes at a time, for aarch64, where every processor has NEON (neon.cpp).
extern const kernels neon_kernels;
#endif

// The paths built into the program, each as the table of its kernels, and
// the one place that says which are built: the words path everywhere; AVX2
// and AVX-512 on x86-64 and NEON on aarch64, unless the build is portable
// (FILTERS_PORTABLE). Each path's table checks the processor for what its
// code is compiled for; dispatch.cpp picks the widest that runs.
#pragma once

#include "kernels.h"

#include <string_view>

// Eight bytes in a word at a time, on any processor (portable.cpp).
extern const kernels words_kernels;

// Two of its kernels, which NEON's table takes for long names: the first
// whitespace byte in [p, end), or end; and feed_code, passing over eight
// bytes at a time where they hold no digit.
const char *find_space_words(const char *p, const char *end);
void feed_code_words(coder &c, std::string_view piece);

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define AVX2_PATH 1
// A window in two vectors of 32 bytes, for x86-64 processors with AVX2 and
// more (avx2.cpp, AVX2_EXTENSIONS).
extern const kernels avx2_kernels;
#endif

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define AVX512_PATH 1
// A window in one vector of 64 bytes, its names' lines built 64 bytes at a
// time, for x86-64 processors with AVX-512 and more (avx512.cpp,
// AVX512_EXTENSIONS in avx512_vectors.h).
extern const kernels avx512_kernels;
#endif

#if defined(__aarch64__) && !defined(FILTERS_PORTABLE)
#define NEON_PATH 1
// A window in four vectors of 16 bytes, for aarch64, where every processor
// has NEON (neon.cpp).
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

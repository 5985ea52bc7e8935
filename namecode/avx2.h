// The listing's AVX2 path, for x86-64 processors that have AVX2 and BMI1; the
// listing picks it at run time. Every function here reads up to 128 bytes past
// the bytes it is given, which must be readable.
#pragma once

#if defined(__x86_64__) && !defined(FILTERS_PORTABLE)
#define NAMECODE_AVX2 1

#include "soundex.h"

#include <cstddef>
#include <string_view>

bool have_avx2();

// Bytes of output that window_lines may write.
constexpr std::size_t window_room = 32 * 39 + 64;

// Lists the names that start and end in the first n bytes (1 to 64) at p, the
// byte before p being whitespace or none, writing their lines from d. Returns
// the end of the lines; *next is the first byte not listed: the start of a
// name that does not end within n bytes, or p + n.
__attribute__((target("avx2,bmi"))) char *window_lines(const char *p, std::size_t n, char *d,
                                                       const char **next);

// The first whitespace byte in [p, end), or end.
__attribute__((target("avx2,bmi"))) const char *find_space_avx2(const char *p, const char *end);

// feed_code, passing over 32 bytes at a time where they hold no digit.
__attribute__((target("avx2,bmi"))) void feed_code_avx2(coder &c, std::string_view piece);

#endif

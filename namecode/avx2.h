// The listing's AVX2 path, for x86-64 processors that have AVX2 and BMI1; the
// listing picks it at run time. Every function here may read up to
// avx2_overread bytes past the bytes it is given, which must be readable.
#pragma once

#if defined(__x86_64__) && !defined(FILTERS_PORTABLE)
#define NAMECODE_AVX2 1

#include "soundex.h"

#include <cstddef>
#include <string_view>

bool have_avx2();

// short_lines loads a window of 64 bytes whole when one byte of it is left.
constexpr std::size_t avx2_overread = 63;

// Bytes of output that one window of 64 input bytes may give.
constexpr std::size_t window_room = 32 * 39 + 64;

// Lists the names in [p, end) that end before it, the byte before p being
// whitespace or none, writing their lines from d for as long as d is at most
// last. Returns the end of the lines; *next is the first byte not listed,
// which starts a name that does not end within 64 bytes or before end.
__attribute__((target("avx2,bmi"))) char *short_lines(const char *p, const char *end, char *d,
                                                      const char *last, const char **next);

// The first whitespace byte in [p, end), or end.
__attribute__((target("avx2,bmi"))) const char *find_space_avx2(const char *p, const char *end);

// feed_code, passing over 32 bytes at a time where they hold no digit.
__attribute__((target("avx2,bmi"))) void feed_code_avx2(coder &c, std::string_view piece);

#endif

// The listing's AVX2 path, built on x86-64 unless the build is portable
// (FILTERS_PORTABLE), and run only where avx2() says so (dispatch.cpp). Every function here may
// read up to avx2_overread bytes past the bytes it is given, which must be readable.
#pragma once

#include "soundex.h"

#include <cstddef>
#include <string_view>

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define NAMECODE_AVX2 1
inline constexpr bool avx2_built = true;
#else
inline constexpr bool avx2_built = false;
#endif

// short_lines_avx2 loads a window of 64 bytes whole when one byte of it is left.
inline constexpr std::size_t avx2_overread = 63;

// short_lines (window.h), each window classified with AVX2.
char *short_lines_avx2(const char *p, const char *end, char *d, const char *last,
                       const char **next);

// The first whitespace byte in [p, end), or end.
const char *find_space_avx2(const char *p, const char *end);

// feed_code, passing over 32 bytes at a time where they hold no digit.
void feed_code_avx2(coder &c, std::string_view piece);

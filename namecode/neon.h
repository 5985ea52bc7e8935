// The listing's NEON path, built on aarch64 unless the build is portable, and
// run where neon() says so (dispatch.cpp): every aarch64 processor has NEON.
// short_lines_neon may read up to neon_overread bytes past the bytes it is
// given, which must be readable.
#pragma once

#include <cstddef>

#if defined(__aarch64__) && !defined(FILTERS_PORTABLE)
#define NAMECODE_NEON 1
inline constexpr bool neon_built = true;
#else
inline constexpr bool neon_built = false;
#endif

// short_lines_neon loads a window of 64 bytes whole when one byte of it is left.
inline constexpr std::size_t neon_overread = 63;

// short_lines (window.h), each window classified with NEON.
char *short_lines_neon(const char *p, const char *end, char *d, const char *last,
                       const char **next);

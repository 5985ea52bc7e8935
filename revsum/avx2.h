// The AVX2 code, built on x86-64 unless the build is portable
// (FILTERS_PORTABLE), and run only where avx2() says so.
#pragma once

#include <cstddef>

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define REVSUM_AVX2 1
inline constexpr bool avx2_built = true;
#else
inline constexpr bool avx2_built = false;
#endif

// Adds the columns of a and b (null: zeros), 64 at a time, while they hold
// digits only and carry is 0 or 1, at most n of them; returns how many it
// added, out moved past their digits. The same digits as add_run.
std::size_t add_groups_avx2(const char *a, const char *b, std::size_t n, int &carry, char *&out);

// The first byte of [p, end) below 0x21, or end.
const char *find_low_avx2(const char *p, const char *end);

// The first byte of [p, end) that is no digit, or end.
const char *find_nondigit_avx2(const char *p, const char *end);

// How far past end short_pairs_avx2 may read: a second operand starts at
// most 62 bytes into the last window of 64, and is loaded 32 bytes at a time.
inline constexpr std::size_t short_pairs_overread = 62 + 32 - 64;

// Sums pairs of at most 31 digits each, each pair found whole, with the
// whitespace after it, in the 64 bytes at p: each sum and, while count is not
// 1, a line feed go to out. Stops before a pair that is not such a pair, when
// count is 0, when fewer than 64 bytes are left before end or before out_end.
// p, count and out are moved past what was done. The 32 bytes after each
// operand's start are read whatever they hold: the buffer holding [p, end)
// has short_pairs_overread bytes more.
void short_pairs_avx2(const char *&p, const char *end, long long &count, char *&out,
                      const char *out_end);

// Packs n units of 64 digits at p, two to a byte as held.cpp holds them, into
// out while they hold digits only; how many it packed.
std::size_t pack_avx2(const char *p, std::size_t n, char *out);

// Unpacks n units of 32 bytes at q into their 64 digits at out.
void unpack_avx2(const char *q, std::size_t n, char *out);

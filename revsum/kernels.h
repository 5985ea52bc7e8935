// The kernels: the loops that take the most time, each written once as a
// walk over its input (walks.h) and instantiated by each path (avx2.cpp,
// neon.cpp, portable.cpp) with that path's primitives; the AVX-512 path
// (avx512.cpp) has short pairs of its own and AVX2's other kernels. A path's
// table (paths.h) holds its kernels and its check of the processor;
// dispatch.h says which table runs.
#pragma once

#include <cstddef>

// How far past the data the short pairs' walk may read, on every path: a
// second operand starts at most 62 bytes into the last window of 64, and 32
// bytes from an operand's start are read.
inline constexpr std::size_t short_pairs_overread = 62 + 32 - 64;

// One path's kernels. Every path gives the same results.
struct kernels {
    const char *name; // "avx512", "avx2", "neon" or "words"
    // Whether this processor can run the path's code.
    bool (*runs)();
    // Columns that add_groups takes at a time: 64 or 8.
    std::size_t group;
    // Adds the columns of a and b (null: zeros), a group at a time, while
    // they hold digits only and carry is 0 or 1, at most n of them; returns
    // how many it added, out moved past their digits, carry the carry out.
    std::size_t (*add_groups)(const char *a, const char *b, std::size_t n, int &carry, char *&out);
    // The first byte of [p, end) below 0x21, or end.
    const char *(*find_low)(const char *p, const char *end);
    // The first byte of [p, end) that is no digit, or end.
    const char *(*find_nondigit)(const char *p, const char *end);
    // Sums pairs of at most 31 digits each (of any length on AVX-512),
    // each pair found whole, with the whitespace after it, in the 64 bytes
    // at p: each sum and, while count is not 1, a line feed go to out. Stops
    // before a pair that is not such a pair, when count is 0, when fewer
    // than 64 bytes are left before end or before out_end. p, count and out
    // are moved past what was done. The buffer holding [p, end) has
    // short_pairs_overread bytes more.
    void (*short_pairs)(const char *&p, const char *end, long long &count, char *&out,
                        const char *out_end);
    // Packs n units of 64 digits at p, two to a byte, the first in the low
    // four bits, into out while they hold digits only; how many it packed.
    std::size_t (*pack)(const char *p, std::size_t n, char *out);
    // Unpacks n units of 32 bytes at q into their 64 digits at out.
    void (*unpack)(const char *q, std::size_t n, char *out);
};

// The check of a path that every processor it is built for runs.
inline bool every_processor() { return true; }

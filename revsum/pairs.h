// Short pairs found whole in a window of 64 bytes, summed a pair at a time
// without the driver's token scans, on the widest path the processor has.
#pragma once

#include <cstddef>

// How far past end the word and NEON paths may read: a second operand starts
// at most 62 bytes into the last window of 64, and 32 bytes from its start
// are read. The AVX2 path's bound is short_pairs_overread (avx2.h).
inline constexpr std::size_t short_pairs_words_overread = 62 + 32 - 64;

// Sums pairs of at most 31 digits each, each pair found whole, with the
// whitespace after it, in the 64 bytes at p: each sum and, while count is not
// 1, a line feed go to out. Stops before a pair that is not such a pair, when
// count is 0, when fewer than 64 bytes are left before end or before out_end.
// p, count and out are moved past what was done. The buffer holding [p, end)
// has the larger of short_pairs_overread (avx2.h) and
// short_pairs_words_overread bytes more.
void short_pairs(const char *&p, const char *end, long long &count, char *&out,
                 const char *out_end);

// The same, eight bytes in a word at a time, on any processor.
void short_pairs_words(const char *&p, const char *end, long long &count, char *&out,
                       const char *out_end);

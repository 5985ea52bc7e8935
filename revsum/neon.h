// The NEON code, built on aarch64 unless the build is portable, where every
// processor has NEON, and run while neon() says so (dispatch.h).
#pragma once

#include <cstddef>

#if defined(__aarch64__) && !defined(FILTERS_PORTABLE)
#define REVSUM_NEON 1
inline constexpr bool neon_built = true;
#else
inline constexpr bool neon_built = false;
#endif

// Adds the columns of a and b (null: zeros), 64 at a time, while they hold
// digits only and carry is 0 or 1, at most n of them; returns how many it
// added, out moved past their digits. The same digits as add_run.
std::size_t add_groups_neon(const char *a, const char *b, std::size_t n, int &carry, char *&out);

// Sums short pairs as short_pairs (pairs.h) does, 16 bytes at a time.
void short_pairs_neon(const char *&p, const char *end, long long &count, char *&out,
                      const char *out_end);

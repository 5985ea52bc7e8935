// The AVX-512 path, for x86-64 processors with AVX-512 F, BW, VL, VBMI and
// VBMI2: so far every kernel is the AVX2 path's, which these processors run
// too.
#include "paths.h"

#ifdef REVSUM_AVX512

#include <cstddef>

namespace {

// The kernels taken from the AVX2 path, through its table.
std::size_t add_groups(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    return avx2_kernels.add_groups(a, b, n, carry, out);
}

const char *find_low(const char *p, const char *end) { return avx2_kernels.find_low(p, end); }

const char *find_nondigit(const char *p, const char *end)
{
    return avx2_kernels.find_nondigit(p, end);
}

std::size_t pack(const char *p, std::size_t n, char *out) { return avx2_kernels.pack(p, n, out); }

void short_pairs(const char *&p, const char *end, long long &count, char *&out, const char *out_end)
{
    avx2_kernels.short_pairs(p, end, count, out, out_end);
}

void unpack(const char *q, std::size_t n, char *out) { avx2_kernels.unpack(q, n, out); }

} // namespace

// AVX2's groups are 64 columns.
const kernels avx512_kernels{"avx512",      64,          add_groups, find_low,
                             find_nondigit, short_pairs, pack,       unpack};

#endif

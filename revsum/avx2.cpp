// The AVX2 paths. Each function here is compiled for AVX2 whatever the rest
// of the program is compiled for, and called only once dispatch.cpp has found
// the processor able to run it.
#include "avx2.h"

#include "window.h"

#ifdef REVSUM_AVX2

#include <immintrin.h>

#include <bit>
#include <cstdint>

#define AVX2 __attribute__((target("avx2")))

namespace {

using u64 = std::uint64_t;

AVX2 __m256i load(const char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

AVX2 void store(char *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }

AVX2 u64 mask(__m256i v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }

// Bytes of 0xff where bit i of m is set, for each byte i.
AVX2 __m256i bytes_of(std::uint32_t m)
{
    const __m256i which = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, //
                                           2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
    __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(m)), which);
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// The digits of 32 columns from their sums s, 0 to 18, and the columns that
// receive a carry.
AVX2 __m256i digits(__m256i s, std::uint32_t into)
{
    __m256i t = _mm256_sub_epi8(s, bytes_of(into)); // 0 to 19
    t = _mm256_min_epu8(t, _mm256_sub_epi8(t, _mm256_set1_epi8(10)));
    return _mm256_add_epi8(t, _mm256_set1_epi8('0'));
}

// The carry lookahead (see adder.cpp) over 64 columns: the columns that
// receive a carry, given the sums of 10 or more (g) and of 9 or more (x);
// carry becomes the carry out of the last column.
u64 carries(u64 g, u64 x, u64 &carry)
{
    u64 total;
    bool over = __builtin_add_overflow(g, x, &total);
    over |= __builtin_add_overflow(total, carry, &total);
    carry = over ? 1 : 0;
    return total ^ g ^ x;
}

template <bool two>
AVX2 std::size_t groups(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    const __m256i zero = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9),
                  eight = _mm256_set1_epi8(8);
    u64 c = static_cast<u64>(carry);
    char *to = out; // held apart from out, which any store of a digit might change
    std::size_t i = 0;
    for (; n - i >= 64; i += 64) {
        __m256i a0 = _mm256_sub_epi8(load(a + i), zero),
                a1 = _mm256_sub_epi8(load(a + i + 32), zero);
        __m256i b0 = _mm256_setzero_si256(), b1 = b0;
        if constexpr (two) {
            b0 = _mm256_sub_epi8(load(b + i), zero);
            b1 = _mm256_sub_epi8(load(b + i + 32), zero);
        }
        __m256i top = _mm256_max_epu8(_mm256_max_epu8(a0, a1), _mm256_max_epu8(b0, b1));
        if (~_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(top, nine), top)) != 0)
            break; // a byte that is no digit
        __m256i s0 = _mm256_add_epi8(a0, b0), s1 = _mm256_add_epi8(a1, b1);
        u64 g = mask(_mm256_cmpgt_epi8(s0, nine)) | mask(_mm256_cmpgt_epi8(s1, nine)) << 32;
        u64 x = mask(_mm256_cmpgt_epi8(s0, eight)) | mask(_mm256_cmpgt_epi8(s1, eight)) << 32;
        u64 into = carries(g, x, c);
        store(to + i, digits(s0, static_cast<std::uint32_t>(into)));
        store(to + i + 32, digits(s1, static_cast<std::uint32_t>(into >> 32)));
    }
    out = to + i;
    carry = static_cast<int>(c);
    return i;
}

// Which bytes of v are whitespace: space, and tab to carriage return.
AVX2 __m256i spaces(__m256i v)
{
    __m256i t = _mm256_sub_epi8(v, _mm256_set1_epi8('\t'));
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                           _mm256_cmpeq_epi8(_mm256_min_epu8(t, _mm256_set1_epi8(4)), t));
}

// Which bytes of v are digits.
AVX2 __m256i digit_bytes(__m256i v)
{
    __m256i t = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(t, _mm256_set1_epi8(9)), t);
}

// The digits of the n < 32 columns at p, 0 past them.
AVX2 __m256i columns(const char *p, int n)
{
    const __m256i index =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, //
                         16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    __m256i keep = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(n)), index);
    return _mm256_and_si256(_mm256_sub_epi8(load(p), _mm256_set1_epi8('0')), keep);
}

} // namespace

AVX2 std::size_t add_groups_avx2(const char *a, const char *b, std::size_t n, int &carry,
                                 char *&out)
{
    return b != nullptr ? groups<true>(a, b, n, carry, out) : groups<false>(a, b, n, carry, out);
}

AVX2 const char *find_low_avx2(const char *p, const char *end)
{
    const __m256i top = _mm256_set1_epi8(0x20);
    for (; end - p >= 32; p += 32) {
        __m256i v = load(p);
        u64 low = mask(_mm256_cmpeq_epi8(_mm256_min_epu8(v, top), v));
        if (low != 0)
            return p + std::countr_zero(low);
    }
    while (p < end && static_cast<unsigned char>(*p) >= 0x21)
        p++;
    return p;
}

AVX2 const char *find_nondigit_avx2(const char *p, const char *end)
{
    for (; end - p >= 32; p += 32) {
        u64 other = ~mask(digit_bytes(load(p))) & 0xffffffff;
        if (other != 0)
            return p + std::countr_zero(other);
    }
    while (p < end && *p >= '0' && *p <= '9')
        p++;
    return p;
}

// The pairs in a window, its whitespace and digits classified 32 bytes at a
// time; the two operands of each, loaded from their starts with the bytes
// past their ends as zeros, summed as 32 columns at once.
namespace {

struct classify_avx2 {
    AVX2 window_bits operator()(const char *at) const
    {
        __m256i w0 = load(at), w1 = load(at + 32);
        return {mask(spaces(w0)) | mask(spaces(w1)) << 32,
                mask(digit_bytes(w0)) | mask(digit_bytes(w1)) << 32};
    }
};

struct sum_avx2 {
    AVX2 char *operator()(const char *a, int la, const char *b, int lb, int n, char *to) const
    {
        const __m256i nine = _mm256_set1_epi8(9), eight = _mm256_set1_epi8(8);
        __m256i s = _mm256_add_epi8(columns(a, la), columns(b, lb));
        u64 c = 0;
        u64 into = carries(mask(_mm256_cmpgt_epi8(s, nine)), mask(_mm256_cmpgt_epi8(s, eight)), c);
        store(to, digits(s, static_cast<std::uint32_t>(into)));
        return to + n + static_cast<int>(into >> n & 1); // the carry out of the last column, a 1
    }
};

} // namespace

// Flattened: the walk and the window's functions all inlined into this one,
// compiled for AVX2.
AVX2 __attribute__((flatten)) void
short_pairs_avx2(const char *&p, const char *end, long long &count, char *&out, const char *out_end)
{
    walk_windows(p, end, count, out, out_end, classify_avx2{}, sum_avx2{});
}

AVX2 std::size_t pack_avx2(const char *p, std::size_t n, char *out)
{
    const __m256i zero = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9);
    const __m256i weights = _mm256_set1_epi16(0x1001); // the first digit of two, and 16 the second
    std::size_t u = 0;
    for (; u < n; u++, p += 64, out += 32) {
        __m256i d0 = _mm256_sub_epi8(load(p), zero), d1 = _mm256_sub_epi8(load(p + 32), zero);
        __m256i top = _mm256_max_epu8(d0, d1);
        if (~_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(top, nine), top)) != 0)
            break;
        __m256i two = _mm256_packus_epi16(_mm256_maddubs_epi16(d0, weights),
                                          _mm256_maddubs_epi16(d1, weights));
        store(out, _mm256_permute4x64_epi64(two, 0xd8)); // the halves' quarters back in order
    }
    return u;
}

AVX2 void unpack_avx2(const char *q, std::size_t n, char *out)
{
    const __m256i low = _mm256_set1_epi8(0x0f), zero = _mm256_set1_epi8('0');
    for (std::size_t u = 0; u < n; u++, q += 32, out += 64) {
        __m256i v = load(q);
        __m256i lo = _mm256_and_si256(v, low), hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), low);
        __m256i first = _mm256_unpacklo_epi8(lo, hi), second = _mm256_unpackhi_epi8(lo, hi);
        store(out, _mm256_add_epi8(_mm256_permute2x128_si256(first, second, 0x20), zero));
        store(out + 32, _mm256_add_epi8(_mm256_permute2x128_si256(first, second, 0x31), zero));
    }
}

#endif

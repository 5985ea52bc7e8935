// The AVX2 path: the primitives of the kernels (kernels.h) on 32 bytes at a
// time, and the walks (walks.h) instantiated with them. It runs only once its
// table's check has found the processor able to run it.
#include "paths.h"

#ifdef AVX2_PATH

// Included first, so that their functions stay compiled for the processor the
// rest of the program is built for: the program's other files have copies
// of them, and the linker keeps any one.
#include "cpu.h"
#include "decimal.h"
#include "kernels.h"
#include "word.h"

#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>

// What the code below is compiled for, and what the processor must have:
// AVX2 alone. Not BMI1 and BMI2 too: with them, GCC 12 made the short pairs'
// walk a third slower.
#define AVX2_EXTENSIONS "avx2"

namespace {

// The table's check, compiled for any processor, as it runs before the region.
bool runs_avx2() { return has_extensions(AVX2_EXTENSIONS); }

} // namespace

// Every function from here to the end, the walks' and window's templates with
// them, is compiled for AVX2_EXTENSIONS whatever the rest of the program is
// compiled for. Clang (the fuzz build) spells the region its own way.
#define PRAGMA(text) _Pragma(#text)
#ifdef __clang__
#define TARGET_REGION(list)                                                                        \
    PRAGMA(clang attribute push(__attribute__((target(list))), apply_to = function))
#else
#define TARGET_REGION(list) PRAGMA(GCC push_options) PRAGMA(GCC target(list))
#endif
TARGET_REGION(AVX2_EXTENSIONS)

#include "walks.h"
#include "window.h"

namespace {

__m256i load(const char *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }

void store(char *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }

word mask(__m256i v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }

// Which bytes of v are at most top.
__m256i at_most(__m256i v, char top)
{
    return _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(top)), v);
}

// Whether every byte of v is 0 to 9.
bool digits_only(__m256i v) { return _mm256_movemask_epi8(at_most(v, 9)) == -1; }

// Bytes of 0xff where bit i of m is set, for each byte i.
__m256i bytes_of(std::uint32_t m)
{
    const __m256i which = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, //
                                           2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
    __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(m)), which);
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// The columns of 32 sums s, 0 to 18, of 10 or more and of 9 or more.
word at_least_ten(__m256i s) { return mask(_mm256_cmpgt_epi8(s, _mm256_set1_epi8(9))); }
word at_least_nine(__m256i s) { return mask(_mm256_cmpgt_epi8(s, _mm256_set1_epi8(8))); }

// The digits of 32 columns from their sums s, 0 to 18, and the columns that
// receive a carry.
__m256i digits(__m256i s, std::uint32_t into)
{
    __m256i t = _mm256_sub_epi8(s, bytes_of(into)); // 0 to 19
    t = _mm256_min_epu8(t, _mm256_sub_epi8(t, _mm256_set1_epi8(10)));
    return _mm256_add_epi8(t, _mm256_set1_epi8('0'));
}

// The digits of the n < 32 columns at p, 0 past them.
__m256i operand_digits(const char *p, int n)
{
    const __m256i index =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, //
                         16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    __m256i keep = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(n)), index);
    return _mm256_and_si256(_mm256_sub_epi8(load(p), _mm256_set1_epi8('0')), keep);
}

// Which bytes of v are whitespace: space, and tab to carriage return.
__m256i spaces(__m256i v)
{
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                           at_most(_mm256_sub_epi8(v, _mm256_set1_epi8('\t')), '\r' - '\t'));
}

// Which bytes of v are digits.
__m256i digit_bytes(__m256i v) { return at_most(_mm256_sub_epi8(v, _mm256_set1_epi8('0')), 9); }

struct avx2_path {
    // 64 columns in two vectors, with the carry lookahead (decimal.h).
    static constexpr std::size_t group = 64;
    template <bool two>
    static bool add_group(const char *a, const char *b, std::size_t i, word &c, char *to)
    {
        const __m256i zero = _mm256_set1_epi8('0');
        __m256i a0 = _mm256_sub_epi8(load(a + i), zero),
                a1 = _mm256_sub_epi8(load(a + i + 32), zero);
        __m256i b0 = _mm256_setzero_si256(), b1 = b0;
        if constexpr (two) {
            b0 = _mm256_sub_epi8(load(b + i), zero);
            b1 = _mm256_sub_epi8(load(b + i + 32), zero);
        }
        if (!digits_only(_mm256_max_epu8(_mm256_max_epu8(a0, a1), _mm256_max_epu8(b0, b1))))
            return false;
        __m256i s0 = _mm256_add_epi8(a0, b0), s1 = _mm256_add_epi8(a1, b1);
        word into = carries(at_least_ten(s0) | at_least_ten(s1) << 32,
                            at_least_nine(s0) | at_least_nine(s1) << 32, c);
        store(to + i, digits(s0, static_cast<std::uint32_t>(into)));
        store(to + i + 32, digits(s1, static_cast<std::uint32_t>(into >> 32)));
        return true;
    }

    // 64 bytes a step, one test of both vectors' bits.
    // cppcheck-suppress unusedStructMember ; the walks (walks.h) read them as Path::scan
    static constexpr std::size_t scan = 64, scan_bits = 1;
    static word low_bytes(const char *p)
    {
        return mask(at_most(load(p), 0x20)) | mask(at_most(load(p + 32), 0x20)) << 32;
    }
    static word nondigit_bytes(const char *p)
    {
        return ~(mask(digit_bytes(load(p))) | mask(digit_bytes(load(p + 32))) << 32);
    }

    static window_bits classify(const char *at)
    {
        __m256i w0 = load(at), w1 = load(at + 32);
        return {mask(spaces(w0)) | mask(spaces(w1)) << 32,
                mask(digit_bytes(w0)) | mask(digit_bytes(w1)) << 32};
    }

    // Both operands loaded from their starts with the bytes past their ends
    // as zeros, summed as 32 columns at once.
    static char *sum_pair(const char *a, int la, const char *b, int lb, int n, char *to)
    {
        __m256i s = _mm256_add_epi8(operand_digits(a, la), operand_digits(b, lb));
        word c = 0;
        word into = carries(at_least_ten(s), at_least_nine(s), c);
        store(to, digits(s, static_cast<std::uint32_t>(into)));
        return to + n + static_cast<int>(into >> n & 1); // the carry out of the last column, a 1
    }

    static bool pack_unit(const char *p, char *out)
    {
        const __m256i zero = _mm256_set1_epi8('0');
        const __m256i weights =
            _mm256_set1_epi16(0x1001); // the first digit of two, and 16 the second
        __m256i d0 = _mm256_sub_epi8(load(p), zero), d1 = _mm256_sub_epi8(load(p + 32), zero);
        if (!digits_only(_mm256_max_epu8(d0, d1)))
            return false;
        __m256i two = _mm256_packus_epi16(_mm256_maddubs_epi16(d0, weights),
                                          _mm256_maddubs_epi16(d1, weights));
        store(out, _mm256_permute4x64_epi64(two, 0xd8)); // the halves' quarters back in order
        return true;
    }

    static void unpack_unit(const char *q, char *out)
    {
        const __m256i low = _mm256_set1_epi8(0x0f), zero = _mm256_set1_epi8('0');
        __m256i v = load(q);
        __m256i lo = _mm256_and_si256(v, low), hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), low);
        __m256i first = _mm256_unpacklo_epi8(lo, hi), second = _mm256_unpackhi_epi8(lo, hi);
        store(out, _mm256_add_epi8(_mm256_permute2x128_si256(first, second, 0x20), zero));
        store(out + 32, _mm256_add_epi8(_mm256_permute2x128_si256(first, second, 0x31), zero));
    }
};

} // namespace

const kernels avx2_kernels = table_of<avx2_path>("avx2", runs_avx2);

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

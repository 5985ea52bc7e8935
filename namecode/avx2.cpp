#include "avx2.h"

#ifdef NAMECODE_AVX2

#include "line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#define AVX2 __attribute__((target("avx2,bmi")))

bool have_avx2()
{
    __builtin_cpu_init(); // may run before the library's own constructors have
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}

namespace {

AVX2 __m256i load(const char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

AVX2 void store(void *p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i *>(p), v); }

// Whitespace bits of the 32 bytes in v: space, and tab to carriage return.
AVX2 std::uint32_t spaces(__m256i v)
{
    __m256i from_tab = _mm256_sub_epi8(v, _mm256_set1_epi8('\t'));
    __m256i controls = _mm256_cmpeq_epi8(_mm256_min_epu8(from_tab, _mm256_set1_epi8(4)), from_tab);
    __m256i blank = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' '));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(controls, blank)));
}

// The table's entries for 'A' to 'P' and for 'Q' to '`', in both lanes: only
// upper-case letters have codes.
struct table {
    __m256i first, second;
};

AVX2 __m256i sixteen(std::size_t from)
{
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(&str[from])));
}

AVX2 table letters() { return {sixteen('A'), sixteen('Q')}; }

// The table's entries for the 32 bytes in v. A shuffle gives 0 where the
// index has its high bit set; the saturating add sets it for every byte
// outside the sixteen each shuffle covers and keeps the low four bits of the rest.
AVX2 __m256i entries(const table &t, __m256i v)
{
    const __m256i bias = _mm256_set1_epi8(0x70);
    __m256i at = _mm256_sub_epi8(v, _mm256_set1_epi8('A'));
    __m256i lo = _mm256_shuffle_epi8(t.first, _mm256_adds_epu8(at, bias));
    __m256i hi = _mm256_shuffle_epi8(
        t.second, _mm256_adds_epu8(_mm256_sub_epi8(at, _mm256_set1_epi8(16)), bias));
    return _mm256_or_si256(lo, hi);
}

// The bytes whose entry is a digit of a name they are in, past its first byte:
// a code that differs from the entry before it (a byte without a code resets
// the previous code, which then differs from every code). before holds the
// entry before e[0] in its last byte.
AVX2 std::uint32_t digit_bits(__m256i e, __m256i before)
{
    __m256i shifted = _mm256_alignr_epi8(e, _mm256_permute2x128_si256(before, e, 0x21), 15);
    __m256i none = _mm256_or_si256(_mm256_cmpeq_epi8(e, _mm256_setzero_si256()),
                                   _mm256_cmpeq_epi8(e, shifted));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
}

} // namespace

// Each 64-byte window is classified once: its whitespace and digit bits give
// every name in it, and each line is a few wide stores, the name blended over
// blanks. The next window starts at the first name not ended in this one.
char *short_lines(const char *p, const char *end, char *d, const char *last, const char **next)
{
    const table t = letters();
    const __m256i blanks = _mm256_set1_epi8(' ');
    const __m256i columns =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    // The window's entries, then '0' for the positions past it that stand for
    // a missing digit.
    unsigned char e[128];
    store(e + 64, _mm256_set1_epi8('0'));
    store(e + 96, _mm256_set1_epi8('0'));
    while (p < end && d <= last) {
        auto n = std::min(std::size_t{64}, static_cast<std::size_t>(end - p));
        __m256i v0 = load(p), v1 = load(p + 32);
        __m256i e0 = entries(t, v0), e1 = entries(t, v1);
        store(e, e0);
        store(e + 32, e1);
        std::uint64_t valid = n < 64 ? (std::uint64_t{1} << n) - 1 : ~std::uint64_t{0};
        std::uint64_t space = (spaces(v0) | std::uint64_t{spaces(v1)} << 32) & valid;
        std::uint64_t word = ~space & valid;
        std::uint64_t starts = word & ~(word << 1);
        std::uint64_t digits =
            digit_bits(e0, _mm256_setzero_si256()) | std::uint64_t{digit_bits(e1, e0)} << 32;
        for (; starts != 0; starts &= starts - 1) {
            auto s = static_cast<unsigned>(std::countr_zero(starts));
            std::uint64_t rest = space >> s;
            if (rest == 0) {
                *next = p + s;
                return d;
            }
            auto len = static_cast<unsigned>(std::countr_zero(rest));
            std::uint64_t k = (digits >> s) & ((std::uint64_t{1} << len) - 1) & ~std::uint64_t{1};
            // 64, past the window, where a digit is missing; tzcnt gives it
            // with no branch.
            auto a = _tzcnt_u64(k);
            k = _blsr_u64(k);
            auto b = _tzcnt_u64(k);
            k = _blsr_u64(k);
            auto c = _tzcnt_u64(k);
            std::uint64_t tail = std::uint64_t{static_cast<unsigned char>(p[s])} |
                                 std::uint64_t{e[s + a]} << 8 | std::uint64_t{e[s + b]} << 16 |
                                 std::uint64_t{e[s + c]} << 24 | std::uint64_t{'\n'} << 32;
            store(d, blanks);
            if (len <= field) {
                __m256i in = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(len)), columns);
                store(d + indent, _mm256_blendv_epi8(blanks, load(p + s), in));
                std::memcpy(d + indent + field, &tail, sizeof tail);
                d += indent + field + 5;
            } else {
                store(d + indent, load(p + s));
                store(d + indent + 32, load(p + s + 32));
                std::memcpy(d + indent + len, &tail, sizeof tail);
                d += indent + len + 5;
            }
        }
        p += n;
    }
    *next = p;
    return d;
}

const char *find_space_avx2(const char *p, const char *end)
{
    while (p < end) {
        std::uint32_t m = spaces(load(p));
        if (m != 0)
            return std::min(p + std::countr_zero(m), end);
        p += 32;
    }
    return end;
}

void feed_code_avx2(coder &c, std::string_view piece)
{
    const table t = letters();
    // The entries of the bytes before, in the last byte: 0 after a byte
    // without a code, as the coder's -1.
    __m256i before = _mm256_set1_epi8(static_cast<char>(c.prev < 0 ? 0 : c.prev));
    while (c.len < 4 && piece.size() >= 32) {
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): 32 bytes are there
        __m256i e = entries(t, load(piece.data()));
        if (digit_bits(e, before) != 0) {
            feed_code(c, piece.substr(0, 32));
        } else {
            // Passed over, the block still leaves its last byte's code as the
            // previous one: after a vowel, the next coded letter counts.
            int last = _mm256_extract_epi8(e, 31);
            c.prev = last != 0 ? last : -1;
        }
        before = e;
        piece.remove_prefix(32);
    }
    feed_code(c, piece);
}

#endif

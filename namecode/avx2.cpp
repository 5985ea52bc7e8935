// The AVX2 kernels: a window of 64 bytes classified in two vectors, each
// byte's letter code from two byte shuffles, and its lines written with wide
// stores; long names scanned and coded 32 bytes at a time.
#include "paths.h"

#ifdef AVX2_PATH

#include "cpu.h"
#include "line.h"
#include "short_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Each function marked AVX2 is compiled for these extensions whatever the
// rest of the program is compiled for, and called only once the table's check
// has found them in the processor.
#define AVX2_EXTENSIONS "avx2,bmi,bmi2"
#define AVX2 __attribute__((target(AVX2_EXTENSIONS)))

namespace {

AVX2 __m256i load(const char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

AVX2 void store(void *p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i *>(p), v); }

// Whitespace bits of the 32 bytes in v: space, and tab to carriage return.
// No two whitespace bytes share their low four bits, so a byte is whitespace
// where it equals the one that a shuffle gives for its low four bits; 0x80
// where none has them equals no byte below 0x80, and the shuffle gives 0 for
// the bytes from 0x80 up, which none equals either.
AVX2 std::uint32_t spaces(__m256i v)
{
    constexpr char none = static_cast<char>(0x80);
    const __m256i by_low =
        _mm256_setr_epi8(' ', none, none, none, none, none, none, none, none, '\t', '\n', '\v',
                         '\f', '\r', none, none, ' ', none, none, none, none, none, none, none,
                         none, '\t', '\n', '\v', '\f', '\r', none, none);
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(by_low, v), v)));
}

// The table's entries for 'A' to 'P' and for 'Q' to '`', in both lanes, and
// what each byte is masked with before its look-up: where the table folds the
// case, all but the lower-case letters' bit, which makes them upper case; the
// other bytes it changes have no code either way.
struct table {
    __m256i first, second, fold;
};

AVX2 __m256i sixteen(std::size_t from)
{
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(&str[from])));
}

AVX2 table letters()
{
    static_assert(('a' & ~0x20) == 'A' && ('z' & ~0x20) == 'Z');
    return {sixteen('A'), sixteen('Q'), _mm256_set1_epi8(folds_case() ? ~0x20 : ~0)};
}

// The table's entries for the 32 bytes in v. A shuffle gives 0 where the
// index has its high bit set; the saturating add sets it for every byte
// outside the sixteen each shuffle covers and keeps the low four bits of the rest.
AVX2 __m256i entries(const table &t, __m256i v)
{
    const __m256i bias = _mm256_set1_epi8(0x70);
    __m256i at = _mm256_sub_epi8(_mm256_and_si256(v, t.fold), _mm256_set1_epi8('A'));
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

// A window is two vectors: each byte's table entry and whitespace bit, and
// its digit bits from the entries. A line's start is three wide stores: the
// indent's blanks, the name with the bytes after it, and blanks over those.
struct window_avx2 {
    table t;
    __m256i blanks = _mm256_set1_epi8(' ');

    AVX2 void classify(const char *p, window &w) const
    {
        __m256i v0 = load(p), v1 = load(p + 32);
        __m256i e0 = entries(t, v0), e1 = entries(t, v1);
        store(w.e, e0);
        store(w.e + 32, e1);
        w.space = spaces(v0) | std::uint64_t{spaces(v1)} << 32;
        w.digits = digit_bits(e0, _mm256_setzero_si256()) | std::uint64_t{digit_bits(e1, e0)} << 32;
    }

    // tzcnt gives 64 for none with no branch.
    AVX2 static std::size_t lowest(std::uint64_t m) { return _tzcnt_u64(m); }

    AVX2 void name_field(char *d, const char *name, std::size_t len) const
    {
        store(d, blanks);
        store(d + indent, load(name));
        store(d + indent + len, blanks);
    }

    AVX2 void long_field(char *d, const char *name) const
    {
        store(d, blanks);
        copy_name(d + indent, name);
    }

    AVX2 static void copy_name(char *d, const char *name)
    {
        store(d, load(name));
        store(d + 32, load(name + 32));
    }
};

template <class Layout> struct lines_avx2 {
    AVX2 static char *lines(const char *p, const char *end, char *d, const char *last,
                            const char **next)
    {
        return short_lines<Layout>(p, end, d, last, next, window_avx2{letters()});
    }
};

// Reads up to 31 bytes past end.
AVX2 const char *find_space_avx2(const char *p, const char *end)
{
    static_assert(32 - 1 <= overread);
    while (p < end) {
        std::uint32_t m = spaces(load(p));
        if (m != 0)
            return std::min(p + std::countr_zero(m), end);
        p += 32;
    }
    return end;
}

AVX2 void feed_code_avx2(coder &c, std::string_view piece)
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

} // namespace

const kernels avx2_kernels{
    .name = "avx2",
    .runs = [] { return has_extensions(AVX2_EXTENSIONS); },
    .prepare = nullptr,
    .short_lines = each_layout<lines_avx2>(),
    .find_space = find_space_avx2,
    .feed_code = feed_code_avx2,
};

#endif

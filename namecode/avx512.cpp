// The AVX-512 kernels: a window of 64 bytes classified in one vector, each
// byte's letter code from one shuffle of two tables; where no name of the
// window is longer than the field, its lines built whole, 64 output bytes at
// a time, else written by the walk every path shares; long names scanned and
// coded 64 bytes at a time. The tab-separated lines are built whole the same
// way, each in a slot of fixed size, two or three to a vector, closed up to
// their lengths as they are stored.
#include "paths.h"

#ifdef AVX512_PATH

#include "avx512_lines.h"
#include "avx512_vectors.h"
#include "cpu.h"
#include "line.h"
#include "short_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <string_view>

namespace {

using namespace avx512;

// The walk's classification and stores (short_lines.h), for windows with a name
// longer than the field.
struct window_avx512 {
    table t;
    const rows *rs;

    AVX512 void classify(const char *p, window &w) const
    {
        __m512i v = load(p), e = entries(t, v);
        store(w.e, e);
        w.space = spaces(*rs, v);
        w.digits = digit_bits(*rs, e, 0);
    }

    AVX512 static std::size_t lowest(std::uint64_t m) { return _tzcnt_u64(m); }

    AVX512 static void name_field(char *d, const char *name, std::size_t len)
    {
        const __m256i blanks = _mm256_set1_epi8(' ');
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), blanks);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + indent),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(name)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + indent + len), blanks);
    }

    AVX512 static void long_field(char *d, const char *name)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), _mm256_set1_epi8(' '));
        copy_name(d + indent, name);
    }

    AVX512 static void copy_name(char *d, const char *name) { store(d, load(name)); }
};

// short_lines (short_lines.h) in Layout's layout, each window's lines built
// whole (whole<Layout>) where none of its names is longer than the field.
template <class Layout>
[[gnu::always_inline]] AVX512 inline char *window_kernel(const char *p, const char *end, char *d,
                                                         const char *last, const char **next)
{
    static_assert(64 - 1 <= overread, "a window is loaded whole");
    constexpr std::size_t ahead = 1024; // as short_lines.h's short_lines
    window_avx512 path{letters(), &all_rows};
    const bool folded = initial_of('a') != 'a'; // -i
    window w;
    std::memset(w.e + 64, '0', 64);
    while (p < end && d <= last) {
        asm volatile("" : "+r"(path.rs)); // the rows, as far as the compiler knows, move
        const rows &rs = *path.rs;
        __builtin_prefetch(p + ahead);
        auto n = std::min(std::size_t{64}, static_cast<std::size_t>(end - p));
        __m512i v = load(p);
        std::uint64_t space = spaces(rs, v) & _bzhi_u64(~std::uint64_t{0}, n);
        std::uint64_t word = ~space & _bzhi_u64(~std::uint64_t{0}, n);
        std::uint64_t starts = word & ~(word << 1), ends = space & word << 1;
        const char *cut;
        if (whole<Layout>::built && !longest_run_over<field>(word)) {
            auto count = static_cast<unsigned>(std::popcount(ends));
            names at{_mm512_maskz_compress_epi8(starts, vec(rs.iota)),
                     _mm512_maskz_compress_epi8(ends, vec(rs.iota))};
            __m512i e = entries(path.t, v);
            std::uint64_t digits = digit_bits(rs, e, 0) & ~starts;
            __m512i rank = ranks(rs, digits);
            __m512i first = permute(at.starts, rank);
            __m512i many = _mm512_sub_epi8(permute(at.ends, rank), first);
            // The start after the last name that ends here.
            std::uint64_t after = _pdep_u64(std::uint64_t{1} << count, starts);
            // The names' bytes before it, all where none starts after them.
            auto letters = static_cast<std::size_t>(std::popcount(word & (after - 1)));
            short_names names{v,     at,   count,
                              word,  ends, letters,
                              first, many, _mm512_maskz_compress_epi8(digits, e),
                              folded};
            d = whole<Layout>::lines(rs, d, names);
            cut = after == 0 ? nullptr : p + std::countr_zero(after);
        } else {
            path.classify(p, w);
            w.e[63] = '0';
            cut = window_lines<Layout>(p, n, w, d, path);
        }
        if (!next_window(p, n, cut, next))
            return d;
    }
    *next = p;
    return d;
}

template <class Layout> struct lines_avx512 {
    AVX512 static char *lines(const char *p, const char *end, char *d, const char *last,
                              const char **next)
    {
        return window_kernel<Layout>(p, end, d, last, next);
    }
};

// Reads up to 63 bytes past end.
AVX512 const char *find_space_avx512(const char *p, const char *end)
{
    static_assert(64 - 1 <= overread);
    while (p < end) {
        std::uint64_t m = spaces(all_rows, load(p));
        if (m != 0)
            return std::min(p + std::countr_zero(m), end);
        p += 64;
    }
    return end;
}

AVX512 void feed_code_avx512(coder &c, std::string_view piece)
{
    const table t = letters();
    while (c.len < 4 && piece.size() >= 64) {
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): 64 bytes are there
        __m512i e = entries(t, load(piece.data()));
        if (digit_bits(all_rows, e, static_cast<char>(c.prev < 0 ? 0 : c.prev)) != 0) {
            feed_code(c, piece.substr(0, 64));
        } else {
            // Passed over, the block still leaves its last byte's code as the
            // previous one: after a vowel, the next coded letter counts.
            int last = code_of(piece[63]);
            c.prev = last != 0 ? last : -1;
        }
        piece.remove_prefix(64);
    }
    feed_code(c, piece);
}

} // namespace

const kernels avx512_kernels{
    .name = "avx512",
    .runs = [] { return has_extensions(AVX512_EXTENSIONS); },
    .prepare = nullptr,
    .short_lines = each_layout<lines_avx512>(),
    .find_space = find_space_avx512,
    .feed_code = feed_code_avx512,
};

#endif

// The AVX-512 kernels: a window of 64 bytes classified in one vector, each
// byte's letter code from one shuffle of two tables; where no name of the
// window is longer than the field, its lines built whole, 64 output bytes at
// a time, else written by the walk every path shares; long names scanned and
// coded 64 bytes at a time. The tab-separated lines are built whole the same
// way, each in a slot of fixed size, two or three to a vector, closed up to
// their lengths as they are stored.
#include "paths.h"

#ifdef AVX512_PATH

#include "line.h"
#include "window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <string_view>

// Each function here is compiled for these extensions whatever the rest of the
// program is compiled for, and called only once dispatch.cpp has found the
// processor able to run them.
#define AVX512                                                                                     \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,avx512bitalg,"         \
                          "avx512vpopcntdq,bmi,bmi2")))

namespace {

// 64 bytes of a constant vector, each given by its offset.
struct alignas(64) row {
    unsigned char b[64];
};

template <class F> constexpr row make_row(F f)
{
    row r{};
    for (unsigned i = 0; i < 64; i++)
        r.b[i] = static_cast<unsigned char>(f(i));
    return r;
}

AVX512 __m512i load(const void *p) { return _mm512_loadu_si512(p); }

AVX512 __m512i vec(const row &r) { return _mm512_load_si512(r.b); }

AVX512 void store(void *p, __m512i v) { _mm512_storeu_si512(p, v); }

// Each byte of table at the low six bits of the index byte: vpermb, written
// with every byte kept, as GCC 12's plain form leaves an unused operand
// undefined and warns of it where the sanitizers' build inlines it.
AVX512 __m512i permute(__m512i index, __m512i table)
{
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, table);
}

constexpr row iota = make_row([](unsigned i) { return i; });
// Each byte's offset less one; the first byte's is not used.
constexpr row back = make_row([](unsigned i) { return i - 1; });

// For each value of a byte's low four bits, the whitespace byte that has
// them, 0x80 where none has (spaces).
constexpr row by_low = make_row([](unsigned i) {
    constexpr std::string_view lane = " \x80\x80\x80\x80\x80\x80\x80\x80\t\n\v\f\r\x80\x80";
    return lane[i % 16];
});

// For each byte (ranks): its byte of a 64-bit mask, and the bits of that
// byte below its own bit; for each quadword q, the mask's bytes below byte
// q; and the lowest byte of each byte's quadword.
constexpr row byte_of = make_row([](unsigned i) { return i / 8; });
constexpr row bits_below = make_row([](unsigned i) { return (1U << (i % 8)) - 1; });
constexpr row bytes_below = make_row([](unsigned i) { return i % 8 < i / 8 ? 0xff : 0; });
constexpr row quad_low = make_row([](unsigned i) { return i & 8; });

// The lines of a window's names, none longer than the field, are all
// line_bytes long, so each output byte's line and column are known ahead:
// the chunk tables below give them for each 64 bytes of the lines. Each
// output byte is then one of 128: the window's 64 bytes, or one of a digit
// table's, which holds three digits for each of 20 lines, then a blank, a
// line feed and a tab. A window's first split chunks take the table of its
// lines 0 to 19, the others that of the lines from the first of chunk split
// on.
constexpr std::size_t line_bytes = indent + field + 5;
constexpr std::size_t most_names = 32; // of one byte each, and a separator
constexpr std::size_t chunk_count = (most_names * line_bytes + 63) / 64;
constexpr unsigned table_lines = 20, blank_at = 3 * table_lines, line_feed_at = blank_at + 1,
                   tab_at = line_feed_at + 1;
constexpr std::size_t split = 12;
constexpr unsigned later_lines = 64 * split / line_bytes; // the second table's first line

// The picks of 64 output bytes, from the window's bytes or a digit table.
struct chunk {
    row line; // the output byte's line
    // Added to its line's start: the name byte it is where it is one (first
    // byte again in the code's first column); 0x80 where it is none.
    row from;
    row pick; // where it is not a name byte: its digit table entry, past 64
};

constexpr std::array<chunk, chunk_count> make_chunks()
{
    std::array<chunk, chunk_count> made{};
    for (std::size_t c = 0; c < chunk_count; c++) {
        std::size_t first_line = c < split ? 0 : later_lines;
        for (std::size_t i = 0; i < 64; i++) {
            std::size_t line = (64 * c + i) / line_bytes, col = (64 * c + i) % line_bytes;
            std::size_t from = 0x80, pick = blank_at;
            if (col >= indent && col < indent + field)
                from = col - indent;
            else if (col == indent + field)
                from = 0;
            else if (col > indent + field && col < line_bytes - 1)
                pick = 3 * (line - first_line) + col - (indent + field + 1);
            else if (col == line_bytes - 1)
                pick = line_feed_at;
            made[c].line.b[i] = static_cast<unsigned char>(line);
            made[c].from.b[i] = static_cast<unsigned char>(from);
            made[c].pick.b[i] = static_cast<unsigned char>(64 + pick);
        }
    }
    return made;
}

// Every line of a chunk is in its digit table, but those past the most a
// window has.
constexpr bool tables_cover()
{
    for (std::size_t c = 0; c < chunk_count; c++) {
        std::size_t first_line = c < split ? 0 : later_lines;
        std::size_t lo = 64 * c / line_bytes,
                    hi = std::min((64 * c + 63) / line_bytes, most_names - 1);
        if (lo < first_line || hi >= first_line + table_lines)
            return false;
    }
    return true;
}
static_assert(tables_cover());

constexpr std::array<chunk, chunk_count> chunks = make_chunks();

// The tab-separated lines of a window's names, each in a slot of Bytes
// bytes, as many slots to a vector as fit (slot_layout<Bytes>): the name's
// bytes from the slot's start, then, after a field of Bytes - 6 columns, a
// tab, the code and a line feed, which the stores close up to the name's
// end. The first split vectors take the digit table of the window's lines
// 0 to 19, the others that of the lines from later on. Windows whose names
// are none longer than 15 bytes take slots of 21 bytes, three to a vector;
// the others, none longer than the field, slots of 32, two to a vector.
template <std::size_t Bytes> struct slot_layout {
    static constexpr std::size_t each = 64 / Bytes, name_bytes = Bytes - 6,
                                 vectors = (most_names + each - 1) / each,
                                 split = table_lines / each;
    static constexpr unsigned later = Bytes == 32 ? later_lines : split * each;
    // A bit in each slot of a vector, at column col.
    static constexpr std::uint64_t at_column(std::size_t col)
    {
        std::uint64_t m = 0;
        for (std::size_t i = 0; i < each; i++)
            m |= std::uint64_t{1} << (i * Bytes + col);
        return m;
    }
    // A slot's bytes past its name that every line has: the tab, the code
    // and the line feed.
    static constexpr std::uint64_t trailer = at_column(name_bytes) * 0x3f;

    static constexpr std::array<chunk, vectors> make()
    {
        std::array<chunk, vectors> made{};
        for (std::size_t c = 0; c < vectors; c++) {
            std::size_t first_line = c < split ? 0 : later;
            for (std::size_t i = 0; i < 64; i++) {
                std::size_t line = c * each + i / Bytes, col = i % Bytes;
                std::size_t from = 0x80, pick = blank_at;
                if (i >= each * Bytes)
                    line = 0; // a byte past the slots, never kept
                else if (col < name_bytes)
                    from = col;
                else if (col == name_bytes)
                    pick = tab_at;
                else if (col == name_bytes + 1)
                    from = 0;
                else if (col < name_bytes + 5)
                    pick = 3 * (line - first_line) + col - (name_bytes + 2);
                else
                    pick = line_feed_at;
                made[c].line.b[i] = static_cast<unsigned char>(line);
                made[c].from.b[i] = static_cast<unsigned char>(from);
                made[c].pick.b[i] = static_cast<unsigned char>(64 + pick);
            }
        }
        return made;
    }

    // Every slot's line is in its vector's digit table.
    static constexpr bool tables_cover()
    {
        return split * each <= table_lines && later <= split * each &&
               most_names <= later + table_lines;
    }
    static_assert(tables_cover());
};

using wide_slots = slot_layout<32>;
using narrow_slots = slot_layout<21>;
static_assert(wide_slots::name_bytes >= field && narrow_slots::name_bytes == 15);

// The digit table's entries from its first line on: each entry's line and
// digit, 0xff where none, and what is there without a digit.
struct digit_rows {
    row name, digit, plain;
};

constexpr digit_rows make_digit_rows(unsigned first_line)
{
    return {make_row([=](unsigned i) { return i < blank_at ? i / 3 + first_line : 0; }),
            make_row([](unsigned i) { return i < blank_at ? i % 3 : 0xff; }),
            make_row([](unsigned i) {
                return i < blank_at ? '0' : i == line_feed_at ? '\n' : i == tab_at ? '\t' : ' ';
            })};
}

constexpr digit_rows early_digits = make_digit_rows(0), later_digits = make_digit_rows(later_lines),
                     narrow_digits = make_digit_rows(narrow_slots::later);
static_assert(wide_slots::later == later_lines);

// Every constant row of the kernels, in one object. The lister loads them
// through a pointer that the compiler cannot follow from one window to the
// next: it holds no row in a register across windows, which keeps the
// kernels' values in zmm0 to zmm15, and each row is loaded where it is
// used, at an offset from that pointer.
struct rows {
    row iota, back, by_low, byte_of, bits_below, bytes_below, quad_low;
    digit_rows early, later;
    std::array<chunk, chunk_count> chunks;
    digit_rows narrow_later;
    std::array<chunk, wide_slots::vectors> wide;
    std::array<chunk, narrow_slots::vectors> narrow;
};

constexpr rows all_rows{iota,
                        back,
                        by_low,
                        byte_of,
                        bits_below,
                        bytes_below,
                        quad_low,
                        early_digits,
                        later_digits,
                        chunks,
                        narrow_digits,
                        wide_slots::make(),
                        narrow_slots::make()};

// Whitespace bits of the 64 bytes in v: space, and tab to carriage return.
// No two whitespace bytes share their low four bits, so a byte is whitespace
// where it equals the one that a shuffle gives for its low four bits; 0x80
// where none has them equals no byte below 0x80, and the shuffle gives 0 for
// the bytes from 0x80 up, which none equals either.
AVX512 std::uint64_t spaces(const rows &k, __m512i v)
{
    return _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(vec(k.by_low), v), v);
}

// The letter code table's entries for the bytes below 0x80, the only ones
// that can have a code.
struct table {
    __m512i low, high;
};

AVX512 table letters() { return {load(&str[0]), load(&str[64])}; }

// The table's entries for the 64 bytes in v: the shuffle takes each byte's
// low seven bits, and the bytes from 0x80 up are zeroed.
AVX512 __m512i entries(const table &t, __m512i v)
{
    return _mm512_maskz_permutex2var_epi8(~_mm512_movepi8_mask(v), t.low, v, t.high);
}

// The bytes whose entry is a digit of a name they are in, past its first byte:
// a code that differs from the entry before it (a byte without a code resets
// the previous code, which then differs from every code). before is the entry
// before e's first byte.
AVX512 std::uint64_t digit_bits(const rows &k, __m512i e, char before)
{
    __m512i shifted =
        _mm512_mask_permutexvar_epi8(_mm512_set1_epi8(before), ~std::uint64_t{1}, vec(k.back), e);
    return _mm512_test_epi8_mask(e, e) & _mm512_cmpneq_epi8_mask(e, shifted);
}

// Each byte's count of the bits of m below its own: the bits below it in its
// own byte of m, counted byte by byte, and those in the bytes of m below that
// one, counted a quadword at a time.
AVX512 __m512i ranks(const rows &k, std::uint64_t m)
{
    __m512i all = _mm512_set1_epi64(static_cast<long long>(m));
    __m512i own = _mm512_and_si512(permute(vec(k.byte_of), all), vec(k.bits_below));
    __m512i lower = _mm512_popcnt_epi64(_mm512_and_si512(all, vec(k.bytes_below)));
    return _mm512_add_epi8(_mm512_popcnt_epi8(own), _mm512_shuffle_epi8(lower, vec(k.quad_low)));
}

// A digit table: each name's digit d is the digit found at its first one's
// rank plus d, where it has more than d.
AVX512 __m512i digit_table(const digit_rows &r, __m512i first, __m512i count, __m512i found)
{
    __m512i name = vec(r.name), digit = vec(r.digit);
    __mmask64 has = _mm512_cmplt_epu8_mask(digit, permute(name, count));
    __m512i at = _mm512_add_epi8(permute(name, first), digit);
    return _mm512_mask_permutexvar_epi8(vec(r.plain), has, at, found);
}

// A window's names in vectors: the offsets of their starts and of the bytes
// after them, in order. Only the first count bytes of each mean anything.
struct names {
    __m512i starts, ends;
};

// Where each of chunk c's bytes is picked from, among the window's bytes and
// then a digit table's: the name's bytes where the column is within the
// name, the digit table's entries elsewhere, which are the bytes not set in
// *name.
[[gnu::always_inline]] AVX512 inline __m512i picks(const chunk &c, const names &at, __mmask64 *name)
{
    __m512i line = vec(c.line);
    __m512i from = _mm512_add_epi8(permute(line, at.starts), vec(c.from));
    *name = _mm512_cmplt_epu8_mask(from, permute(line, at.ends));
    return _mm512_mask_mov_epi8(vec(c.pick), *name, from);
}

// The lines of a window's names, in 64-byte chunks: the window's bytes v,
// its names and the digit table of the chunks being stored.
struct lines {
    const rows &k;
    __m512i v;
    names at;
    __m512i digits;

    // Stores chunk i of the lines at d.
    [[gnu::always_inline]] AVX512 void put(char *d, std::size_t i) const
    {
        __mmask64 name;
        __m512i pick = picks(k.chunks[i], at, &name);
        store(d + 64 * i, _mm512_permutex2var_epi8(v, pick, digits));
    }
};

// Under -i, the first byte of the codes of the count lines at d, each a copy
// of its name's first byte, as initial gives it: a letter in upper case.
inline void initials(char *d, unsigned count)
{
    for (char *at = d + indent + field; count > 0; count--, at += line_bytes)
        *at = initial_of(*at);
}

// Chunks stored whatever the window holds: the lines of nine names, which
// few windows of short names pass, so that the loop after them is seldom
// entered and its end seldom mispredicted.
constexpr std::size_t always_stored = 6;

// The count names of a window's bytes v, each at most field bytes long,
// whose digits are found (codes in order) at the ranks first and many; under
// -i, folded. word has the window's names' bytes and ends the bytes after
// them; letters is how many bytes the count names have in all.
struct short_names {
    __m512i v;
    names at;
    unsigned count;
    std::uint64_t word, ends;
    std::size_t letters;
    __m512i first, many, found;
    bool folded;
};

// Writes from d the lines of the names n. The stores of 64 bytes may pass
// the lines' end, by up to 63 bytes or to always_stored chunks.
AVX512 char *whole_lines(const rows &k, char *d, const short_names &n)
{
    static_assert(most_names * line_bytes + 63 <= window_room);
    static_assert(always_stored * 64 <= window_room && always_stored <= split);
    lines l{k, n.v, n.at, digit_table(k.early, n.first, n.many, n.found)};
    for (std::size_t i = 0; i < always_stored; i++)
        l.put(d, i);
    std::size_t bytes = std::size_t{n.count} * line_bytes, i = always_stored;
    for (; i < split && 64 * i < bytes; i++)
        l.put(d, i);
    if (64 * i < bytes) {
        l.digits = digit_table(k.later, n.first, n.many, n.found);
        for (; 64 * i < bytes; i++)
            l.put(d, i);
    }
    if (n.folded)
        initials(d, n.count);
    return d + bytes;
}

// The tab-separated lines of a window's names, in Slots's slots (its
// vectors' picks are table), as lines.
template <class Slots> struct tsv_slots {
    const std::array<chunk, Slots::vectors> &table;
    __m512i v;
    names at;
    __m512i digits;

    // Stores the lines of slot vector i at d, closed up; returns the end of
    // the bytes kept, those of the names past the window's last one too.
    [[gnu::always_inline]] AVX512 char *put(char *d, std::size_t i) const
    {
        __mmask64 name;
        __m512i pick = picks(table[i], at, &name);
        __mmask64 keep = name | Slots::trailer;
        store(d, _mm512_maskz_compress_epi8(keep, _mm512_permutex2var_epi8(v, pick, digits)));
        return d + std::popcount(keep);
    }
};

// initials, for the tab-separated lines at d of the count names of a window
// whose names' bytes are word and the bytes after them ends: each name's
// code starts past the bytes of the names up to its end and six for each
// line before it, and the tab.
inline void tsv_initials(char *d, std::uint64_t word, std::uint64_t ends, unsigned count)
{
    for (std::size_t line = 0; line < count; line++, ends &= ends - 1) {
        std::uint64_t before = word & ((ends & -ends) - 1);
        char *at = d + std::popcount(before) + 6 * line + 1;
        *at = initial_of(*at);
    }
}

// Vectors of slots stored whatever the window holds, as always_stored: the
// lines of nine names in narrow slots, which most windows of names of two to
// twelve bytes do not pass, or of six in wide ones, which most windows of
// names up to 25 bytes long do not.
constexpr std::size_t slots_always_stored = 3;

// whole_lines, in the tab-separated layout, in Slots's slots, which the names
// fit; later, the digits table of the lines from Slots::later on. The stores of
// 64 bytes may pass the lines' end, by up to 64 bytes a slot vector stored.
template <class Slots>
[[gnu::always_inline]] AVX512 inline char *
slot_lines(const std::array<chunk, Slots::vectors> &table, const digit_rows &early,
           const digit_rows &later, char *d, const short_names &n)
{
    static_assert(Slots::vectors * 64 <= window_room);
    static_assert(slots_always_stored <= Slots::split);
    tsv_slots<Slots> l{table, n.v, n.at, digit_table(early, n.first, n.many, n.found)};
    char *to = d;
    std::size_t i = 0;
    for (; i < slots_always_stored; i++)
        to = l.put(to, i);
    for (; i < Slots::split && Slots::each * i < n.count; i++)
        to = l.put(to, i);
    if (Slots::each * i < n.count) {
        l.digits = digit_table(later, n.first, n.many, n.found);
        for (; Slots::each * i < n.count; i++)
            to = l.put(to, i);
    }
    if (n.folded)
        tsv_initials(d, n.word, n.ends, n.count);
    // The slots' stores past the last name's line are not counted.
    return d + n.letters + 6 * std::size_t{n.count};
}

// Whether m has a run of more than Bits bits set: m & m >> s keeps the bits
// that start a run s bits longer than those kept before, for s at most
// their length.
template <unsigned Bits> constexpr bool longest_run_over(std::uint64_t m)
{
    unsigned run = 1;
    for (; 2 * run <= Bits + 1; run *= 2)
        m &= m >> run; // the starts of runs of 2 * run bits
    m &= m >> (Bits + 1 - run);
    return m != 0;
}
static_assert(longest_run_over<25>(std::uint64_t{0x3ffffff} << 30) &&
              !longest_run_over<25>(std::uint64_t{0x1ffffff} << 39 | 0x1ffffff) &&
              longest_run_over<15>(0xffff) && !longest_run_over<15>(0x7fff7fff7fff7fff));

AVX512 char *whole_tsv_lines(const rows &k, char *d, const short_names &n)
{
    if (!longest_run_over<narrow_slots::name_bytes>(n.word))
        return slot_lines<narrow_slots>(k.narrow, k.early, k.narrow_later, d, n);
    return slot_lines<wide_slots>(k.wide, k.early, k.later, d, n);
}

// The two layouts for window_kernel: each one's lines built whole, and its
// layout in the walk (window.h) for windows with a name longer than the field.
struct listing_whole {
    using layout = listing_line;
    AVX512 static char *lines(const rows &k, char *d, const short_names &n)
    {
        return whole_lines(k, d, n);
    }
};

struct tsv_whole {
    using layout = tsv_line;
    AVX512 static char *lines(const rows &k, char *d, const short_names &n)
    {
        return whole_tsv_lines(k, d, n);
    }
};

// The walk's classification and stores (window.h), for windows with a name
// longer than the field.
struct window_avx512 {
    table t;
    const rows *k;

    AVX512 void classify(const char *p, window &w) const
    {
        __m512i v = load(p), e = entries(t, v);
        store(w.e, e);
        w.space = spaces(*k, v);
        w.digits = digit_bits(*k, e, 0);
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

// short_lines (window.h) in Whole's layout, each window's lines built whole
// where none of its names is longer than the field.
template <class Whole>
[[gnu::always_inline]] AVX512 inline char *window_kernel(const char *p, const char *end, char *d,
                                                         const char *last, const char **next)
{
    static_assert(64 - 1 <= overread, "a window is loaded whole");
    constexpr std::size_t ahead = 1024; // as window.h's short_lines
    window_avx512 path{letters(), &all_rows};
    const bool folded = initial_of('a') != 'a'; // -i
    window w;
    std::memset(w.e + 64, '0', 64);
    while (p < end && d <= last) {
        asm volatile("" : "+r"(path.k)); // the rows, as far as the compiler knows, move
        const rows &k = *path.k;
        __builtin_prefetch(p + ahead);
        auto n = std::min(std::size_t{64}, static_cast<std::size_t>(end - p));
        __m512i v = load(p);
        std::uint64_t space = spaces(k, v) & _bzhi_u64(~std::uint64_t{0}, n);
        std::uint64_t word = ~space & _bzhi_u64(~std::uint64_t{0}, n);
        std::uint64_t starts = word & ~(word << 1), ends = space & word << 1;
        const char *cut;
        if (!longest_run_over<field>(word)) {
            auto count = static_cast<unsigned>(std::popcount(ends));
            names at{_mm512_maskz_compress_epi8(starts, vec(k.iota)),
                     _mm512_maskz_compress_epi8(ends, vec(k.iota))};
            __m512i e = entries(path.t, v);
            std::uint64_t digits = digit_bits(k, e, 0) & ~starts;
            __m512i rank = ranks(k, digits);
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
            d = Whole::lines(k, d, names);
            cut = after == 0 ? nullptr : p + std::countr_zero(after);
        } else {
            path.classify(p, w);
            w.e[63] = '0';
            cut = window_lines<typename Whole::layout>(p, n, w, d, path);
        }
        if (!next_window(p, n, cut, next))
            return d;
    }
    *next = p;
    return d;
}

AVX512 char *short_lines_avx512(const char *p, const char *end, char *d, const char *last,
                                const char **next)
{
    return window_kernel<listing_whole>(p, end, d, last, next);
}

AVX512 char *tsv_lines_avx512(const char *p, const char *end, char *d, const char *last,
                              const char **next)
{
    return window_kernel<tsv_whole>(p, end, d, last, next);
}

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

const kernels avx512_kernels{"avx512",          nullptr,          short_lines_avx512,
                             find_space_avx512, feed_code_avx512, tsv_lines_avx512};

#endif

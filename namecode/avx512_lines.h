// The AVX-512 lister's lines of a window whose names are none longer than the
// field, built whole: the listing's 39-byte lines in 64-byte chunks, and the
// tab-separated lines in slots closed up to their lengths. Only
// namecode/avx512.cpp includes this: what it defines is that file's alone.
#pragma once

#include "avx512_vectors.h"
#include "line.h"
#include "short_lines.h"
#include "soundex.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace avx512 {

// The lines of a window's names, in 64-byte chunks: the window's bytes v,
// its names and the digit table of the chunks being stored.
struct lines {
    const rows &rs;
    __m512i v;
    names at;
    __m512i digits;

    // Stores chunk i of the lines at d.
    [[gnu::always_inline]] AVX512 void put(char *d, std::size_t i) const
    {
        __mmask64 name;
        __m512i pick = picks(rs.chunks[i], at, &name);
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
inline constexpr std::size_t always_stored = 6;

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
inline AVX512 char *whole_lines(const rows &rs, char *d, const short_names &n)
{
    static_assert(most_names * line_bytes + 63 <= window_room);
    static_assert(always_stored * 64 <= window_room && always_stored <= split);
    lines l{rs, n.v, n.at, digit_table(rs.early, n.first, n.many, n.found)};
    for (std::size_t i = 0; i < always_stored; i++)
        l.put(d, i);
    std::size_t bytes = std::size_t{n.count} * line_bytes, i = always_stored;
    for (; i < split && 64 * i < bytes; i++)
        l.put(d, i);
    if (64 * i < bytes) {
        l.digits = digit_table(rs.later, n.first, n.many, n.found);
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
inline constexpr std::size_t slots_always_stored = 3;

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

inline AVX512 char *whole_tsv_lines(const rows &rs, char *d, const short_names &n)
{
    if (!longest_run_over<narrow_slots::name_bytes>(n.word))
        return slot_lines<narrow_slots>(rs.narrow, rs.early, rs.narrow_later, d, n);
    return slot_lines<wide_slots>(rs.wide, rs.early, rs.later, d, n);
}

// Each layout's lines of a window built whole, for window_kernel. A layout
// of every_layout (short_lines.h) with none here takes the walk every path
// shares in every window.
template <class Layout> struct whole {
    static constexpr bool built = false;
    static char *lines(const rows & /*rs*/, char *d, const short_names & /*n*/) { return d; }
};

template <> struct whole<listing_line> {
    static constexpr bool built = true;
    AVX512 static char *lines(const rows &rs, char *d, const short_names &n)
    {
        return whole_lines(rs, d, n);
    }
};

template <> struct whole<tsv_line> {
    static constexpr bool built = true;
    AVX512 static char *lines(const rows &rs, char *d, const short_names &n)
    {
        return whole_tsv_lines(rs, d, n);
    }
};

} // namespace avx512

// The AVX-512 lister's constant rows: 64-byte vectors given byte by byte,
// the tables that say, for each output byte of a window's lines, which line
// and column it is and where it comes from, in the listing's layout and in the
// tab-separated slots, and the digit tables' rows; all of them in one object,
// all_rows. Only namecode/avx512.cpp reads them.
#pragma once

#include "line.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace avx512 {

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

inline constexpr row iota = make_row([](unsigned i) { return i; });
// Each byte's offset less one; the first byte's is not used.
inline constexpr row back = make_row([](unsigned i) { return i - 1; });

// For each value of a byte's low four bits, the whitespace byte that has
// them, 0x80 where none has (spaces).
inline constexpr row by_low = make_row([](unsigned i) {
    constexpr std::string_view lane = " \x80\x80\x80\x80\x80\x80\x80\x80\t\n\v\f\r\x80\x80";
    return lane[i % 16];
});

// For each byte (ranks): its byte of a 64-bit mask, and the bits of that
// byte below its own bit; for each quadword q, the mask's bytes below byte
// q; and the lowest byte of each byte's quadword.
inline constexpr row byte_of = make_row([](unsigned i) { return i / 8; });
inline constexpr row bits_below = make_row([](unsigned i) { return (1U << (i % 8)) - 1; });
inline constexpr row bytes_below = make_row([](unsigned i) { return i % 8 < i / 8 ? 0xff : 0; });
inline constexpr row quad_low = make_row([](unsigned i) { return i & 8; });

// The lines of a window's names, none longer than the field, are all
// line_bytes long, so each output byte's line and column are known ahead:
// the chunk tables below give them for each 64 bytes of the lines. Each
// output byte is then one of 128: the window's 64 bytes, or one of a digit
// table's, which holds three digits for each of 20 lines, then a blank, a
// line feed and a tab. A window's first split chunks take the table of its
// lines 0 to 19, the others that of the lines from the first of chunk split
// on.
inline constexpr std::size_t line_bytes = indent + field + 5;
inline constexpr std::size_t most_names = 32; // of one byte each, and a separator
inline constexpr std::size_t chunk_count = (most_names * line_bytes + 63) / 64;
inline constexpr unsigned table_lines = 20, blank_at = 3 * table_lines, line_feed_at = blank_at + 1,
                          tab_at = line_feed_at + 1;
inline constexpr std::size_t split = 12;
inline constexpr unsigned later_lines = 64 * split / line_bytes; // the second table's first line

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

inline constexpr std::array<chunk, chunk_count> chunks = make_chunks();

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

inline constexpr digit_rows early_digits = make_digit_rows(0),
                            later_digits = make_digit_rows(later_lines),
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

inline constexpr rows all_rows{iota,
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

} // namespace avx512

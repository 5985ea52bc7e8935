// Eight bytes as one word, the first byte the lowest, on machines of either
// byte order, so that the bit tricks over words mean the same everywhere.
// Compilers make each of these one load or store, byte-reversed where the
// machine is big-endian.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

using word = std::uint64_t;

constexpr word little_endian(word w)
{
    if constexpr (std::endian::native == std::endian::big) {
        w = (w & 0x00ff00ff00ff00ff) << 8 | (w >> 8 & 0x00ff00ff00ff00ff);
        w = (w & 0x0000ffff0000ffff) << 16 | (w >> 16 & 0x0000ffff0000ffff);
        w = w << 32 | w >> 32;
    }
    return w;
}

inline word load_word(const char *p)
{
    word w;
    std::memcpy(&w, p, sizeof w);
    return little_endian(w);
}

inline void store_word(char *p, word w)
{
    w = little_endian(w);
    std::memcpy(p, &w, sizeof w);
}

// Whether c is whitespace: space, or tab to carriage return. Every path's
// classification of a window agrees with it, byte for byte.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr word ones = 0x0101010101010101, highs = 0x8080808080808080;
constexpr word zeros = ones * '0'; // eight digits 0

// Whether all eight bytes are digits 0 to 9.
constexpr bool all_digits(word w) { return ((w | (w - zeros) | (w + ones * 0x46)) & highs) == 0; }

// The high bits of the bytes of x, as the eight bits of the result, byte i's
// as bit i.
constexpr word gather_highs(word x) { return ((x & highs) * 0x0002040810204081) >> 56; }

// The carry lookahead over 64 columns: given the columns whose digit sum is
// 10 or more (g, they make a carry) and those whose sum is 9 or more (x, they
// pass one on), taken as binary numbers, the columns that receive a carry;
// carry (0 or 1) is the carry into the first column, and becomes the carry
// out of the last.
constexpr word carries(word g, word x, word &carry)
{
    word total = g + x;
    word over = static_cast<word>(total < g);
    word into = total + carry;
    carry = over | static_cast<word>(into < total);
    return into ^ g ^ x;
}

// Decimal addition of eight columns as one binary addition: the digits of the
// first operand, 0 to 9 a byte, biased by 246 (0xf6), so that a column whose
// sum is 10 or more carries out of its byte into the next, and one whose sum
// is 9 passes on the carry it receives. r is the biased sum, plus the carry c
// (0 or 1) into the first column; returns the carry out of the last.
constexpr word biased = ones * 0xf6;

constexpr word add_biased(word da, word db, word c, word &r)
{
    word x = da + biased, s = x + db;
    r = s + c;
    return static_cast<word>(s < x) | static_cast<word>(r < s);
}

// The digits of a biased sum: a byte that carried out holds its digit, one
// that did not 246 more, and only those have their high bit set.
constexpr word digits_of_biased(word r)
{
    word kept = (r & highs) >> 7;
    return (r - kept * 0xf6) | zeros;
}

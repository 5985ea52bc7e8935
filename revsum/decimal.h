// Decimal addition a word of eight columns at a time, and over 64 columns at
// once with the carry lookahead, which every path takes.
#pragma once

#include "word.h"

constexpr word zeros = ones * '0'; // eight digits 0

// Whether all eight bytes are digits 0 to 9.
constexpr bool all_digits(word w) { return ((w | (w - zeros) | (w + ones * 0x46)) & highs) == 0; }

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

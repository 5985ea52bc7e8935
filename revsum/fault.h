// What strict reading finds wrong in its input, and the message for it.
#pragma once

#include <cstdint>
#include <string>

// What strict reading found wrong first, and where: at is the offset of the
// first byte that is wrong, from 0 at the first byte read, or of the end of
// input when it ends too soon.
enum class flaw : std::uint8_t {
    none,
    no_count,        // the input ends, or a sign is ended, before the count has a digit
    count_not_digit, // a byte in the count, or just after its sign, that no count holds
    count_negative,  // a count below 0: at is its sign's
    count_too_large, // a count of more pairs than any input can hold: at is the digit past 2^63 - 1
    not_digit,       // a byte in an operand that is no digit, the zero byte too
    ends,            // the input ends before the pair's second operand
};

struct fault {
    flaw what;
    long long pair, of; // the pair, from 1, and the count of them; of is 0 with no count
    std::uint64_t at;
    // The line and column of at, from 1: a line feed ends a line, so that CR
    // LF ends one too, and a column is a byte; 0 where they are not known.
    std::uint64_t line = 0, column = 0;
    char byte = 0;     // a byte that is no digit: that byte
    bool mark = false; // that byte starts the input's UTF-8 byte order mark
};

// The message for a fault, without the program's name: "pair 2: 'S' is not
// a digit at line 3, column 6 (byte 12)", "input ends in pair 5 of 6 at line
// 7, column 1 (byte 90)", "no count at line 1, column 1 (byte 0)".
std::string reason(const fault &f);

// Soundex codes: a name's first byte followed by three digits drawn from the
// upper-case consonants after it.
#pragma once

#include <array>
#include <string_view>

// Letter code table, indexed by byte value: '1' to '6' for the upper-case
// consonants, 0 (no code) for every other byte. Filled by gen().
extern unsigned char str[1024];

// Fills the letter code table. Calling it again changes nothing.
void gen();

using code = std::array<char, 4>;

// The code of a non-empty name. This is the reference form of the rules, one
// byte at a time; the coder below gives the same code and is what the listing uses.
code encode_name(std::string_view name);

// A name's code built from pieces of the name, for names read in parts.
struct coder {
    char digits[4]; // the first byte, then the digits
    int len;        // bytes of digits kept, 1 to 4
    int prev;       // the previous code, -1 after a byte without one
};

coder start_code(char first);
// Once the code has its three digits, the rest of the name is not looked at.
void feed_code(coder &c, std::string_view piece);
code finish_code(const coder &c);

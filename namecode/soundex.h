// Soundex codes: a name's first byte followed by three digits drawn from the
// upper-case consonants after it.
#pragma once

#include <array>
#include <string_view>

// str, the letter code table: 1,024 entries, of which the first 256, one for
// each byte value, are read.
// Each is '1' to '6' for the upper-case consonants, and for the lower-case
// ones when the case is folded; 0 (no code) for every other byte. Filled by
// gen().
extern unsigned char str[1024];

// The byte a code begins with, indexed by a name's first byte: that byte,
// but, where the table folds the case, a lower-case letter's upper-case one.
// Filled by gen(), with the letter code table.
extern unsigned char initial[256];

// gen, the tables' generator: fills str and initial.
// Each lower-case letter gets its upper-case letter's entry where fold says
// so. Calling it again with the same fold changes nothing.
void gen(bool fold = false);

// Whether the table folds the case: gen's last fold.
bool folds_case();

using code = std::array<char, 4>;

// encode_name, the plain interface: the code of a non-empty name.
// It follows the rules one byte at a time; the coder below gives the same
// code and is what the listing uses.
code encode_name(std::string_view name);

// A name's code built from pieces of the name, for names read in parts.
struct coder {
    char digits[4]; // the first byte, then the digits
    int len;        // bytes of digits kept, 1 to 4
    int prev;       // the previous code, -1 after a byte without one
};

// The table's entry for a byte.
inline int code_of(char byte) { return str[static_cast<unsigned char>(byte)]; }

// The first byte of the code of a name that starts with byte.
inline char initial_of(char byte)
{
    return static_cast<char>(initial[static_cast<unsigned char>(byte)]);
}

inline coder start_code(char first)
{
    return {{initial_of(first), '0', '0', '0'}, 1, code_of(first)};
}

// Once the code has its three digits, the rest of the name is not looked at.
// Each byte is stored into the next free slot whether or not it counts, and
// kept by advancing len: the names' bytes decide no branch but the last.
inline void feed_code(coder &c, std::string_view piece)
{
    for (char byte : piece) {
        if (c.len == 4)
            return;
        int e = code_of(byte);
        c.digits[c.len] = static_cast<char>(e);
        c.len += static_cast<int>(e != 0 && e != c.prev);
        c.prev = e != 0 ? e : -1;
    }
}

inline code finish_code(const coder &c)
{
    code result;
    for (int i = 0; i < 4; i++)
        result[static_cast<std::size_t>(i)] = i < c.len ? c.digits[i] : '0';
    return result;
}

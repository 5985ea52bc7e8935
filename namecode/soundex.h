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

// The code of a name of 1 to 16 bytes, read from a window of 16 readable bytes
// that starts with the name: the same code as encode_name, with no branch on
// the name's bytes.
code encode_window(const char *window, std::size_t len);

#if defined(__x86_64__) || defined(__i386__)
// The same with SSSE3 byte shuffles, for processors that have them: the
// table's entries for A to Z are looked up sixteen bytes at once.
bool have_ssse3();
__attribute__((target("ssse3"))) code encode_window_ssse3(const char *window, std::size_t len);
#endif

// A name's code built from pieces of the name, for names read in parts.
struct coder {
    char digits[5]; // the first byte, then the digits; the last slot is scratch
    int len;        // bytes of digits kept, 1 to 4
    int prev;       // the previous code, -1 after a byte without one
};

coder start_code(char first);
void feed_code(coder &c, std::string_view piece);
code finish_code(const coder &c);

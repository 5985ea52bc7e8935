#include "adder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int digit(std::string_view s, std::size_t i)
{
    return i < s.size() ? static_cast<signed char>(s[i]) - '0' : 0;
}

// "%d" of a column digit, -9 to 9.
char *put_digit(int v, char *out)
{
    if (v < 0)
        *out++ = '-';
    *out++ = static_cast<char>('0' + (v < 0 ? -v : v));
    return out;
}

// Eight columns at a time, with the carry chain replaced by a lookahead: a
// column whose digit sum is 10 or more generates a carry, one whose sum is 9
// propagates the carry it receives. Taking the generate and propagate bits of
// the eight columns as two binary numbers, their sum carries into exactly the
// columns that receive a carry.
using word = std::uint64_t;
constexpr word ones = 0x0101010101010101, highs = 0x8080808080808080;
constexpr word zeros = ones * '0'; // eight digits 0

// Whether all eight bytes are digits 0 to 9.
bool all_digits(word w) { return ((w | (w - zeros) | (w + ones * 0x46)) & highs) == 0; }

// The high bits of the bytes of x, as the eight bits of the result.
unsigned gather(word x) { return static_cast<unsigned>(((x & highs) * 0x0002040810204081) >> 56); }

// Bit i of the index, as the value of byte i.
constexpr std::array<word, 256> spread = [] {
    std::array<word, 256> t{};
    for (unsigned m = 0; m < 256; m++)
        for (unsigned i = 0; i < 8; i++)
            t[m] |= word{(m >> i) & 1} << (8 * i);
    return t;
}();

// The eight digit bytes of a + b + carry (a carry of 0 or 1) at out.
char *add_word(word a, word b, int &carry, char *out)
{
    word s = (a - zeros) + (b - zeros);           // column sums, 0 to 18
    word ge10 = (s + ones * (128 - 10)) & highs;  // sum of 10 or more
    word ge9 = (s + ones * (128 - 9)) & highs;    // sum of 9 or more
    unsigned g = gather(ge10), x = gather(ge9);   // generate, generate or propagate
    unsigned total = g + x + static_cast<unsigned>(carry);
    unsigned into = total ^ g ^ x;                // the columns that receive a carry
    word t = s + spread[into & 0xff];             // 0 to 19
    word over = ((t + ones * (128 - 10)) & highs) >> 7;
    word digits = t - over * 10 + zeros;
    std::memcpy(out, &digits, sizeof digits);
    carry = static_cast<int>(total >> 8);
    return out + sizeof digits;
}

// The eight bytes of s from i, or eight digits 0 past its end; false when s
// ends inside them.
bool load(std::string_view s, std::size_t i, word &w)
{
    if (i >= s.size()) {
        w = zeros;
        return true;
    }
    if (s.size() - i < sizeof w)
        return false;
    std::memcpy(&w, s.data() + i, sizeof w);
    return true;
}

} // namespace

char *add_columns_plain(std::string_view a, std::string_view b, std::size_t at, std::size_t n,
                        int &carry, char *out)
{
    for (std::size_t i = at; i < at + n; i++) {
        int v = carry + digit(a, i) + digit(b, i);
        out = put_digit(v % 10, out);
        carry = v / 10;
    }
    return out;
}

char *add_columns(std::string_view a, std::string_view b, std::size_t at, std::size_t n,
                  int &carry, char *out)
{
    const std::size_t stop = at + n;
    for (std::size_t i = at; i < stop; i += sizeof(word)) {
        std::size_t cols = std::min(sizeof(word), stop - i);
        word wa, wb;
        if (cols == sizeof(word) && (carry == 0 || carry == 1) && load(a, i, wa) &&
            load(b, i, wb) && all_digits(wa) && all_digits(wb))
            out = add_word(wa, wb, carry, out);
        else
            out = add_columns_plain(a, b, i, cols, carry, out);
    }
    return out;
}

void add_reversed(std::string_view a, std::string_view b, output &o)
{
    constexpr std::size_t chunk = out_block / 4; // columns, of at most 2 bytes each
    const std::size_t cols = std::max(a.size(), b.size());
    int carry = 0;
    for (std::size_t at = 0; at < cols; at += chunk) {
        std::size_t n = std::min(chunk, cols - at);
        commit(o, add_columns(a, b, at, n, carry, reserve(o, 2 * n)));
    }
    if (carry != 0) {
        char last[16];
        int len = std::snprintf(last, sizeof last, "%d", carry);
        put(o, {last, static_cast<std::size_t>(len)});
    }
}

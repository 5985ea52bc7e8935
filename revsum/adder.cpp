#include "adder.h"

#include "word.h"

#include <algorithm>
#include <array>
#include <cstdio>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// A group of columns at a time, with the carry chain replaced by a lookahead:
// a column whose digit sum is 10 or more generates a carry, one whose sum is 9
// propagates the carry it receives. Taking the generate and propagate bits of
// the group's columns as two binary numbers, their sum carries into exactly
// the columns that receive a carry, and out of the group when the group does.

// Bit i of the index, as the value of byte i.
constexpr std::array<word, 256> spread = [] {
    std::array<word, 256> t{};
    for (unsigned m = 0; m < 256; m++)
        for (unsigned i = 0; i < 8; i++)
            t[m] |= word{(m >> i) & 1} << (8 * i);
    return t;
}();

#ifdef __SSE2__
constexpr std::size_t group = 16;

// Writes the sixteen digits of a + b + carry, for digits at a and b and a
// carry of 0 or 1; false, writing nothing, when a byte is no digit.
bool add_group(const char *a, const char *b, int &carry, char *out)
{
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    __m128i da = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a)), zero);
    __m128i db = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(b)), zero);
    __m128i ok = _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(da, nine), da),
                               _mm_cmpeq_epi8(_mm_min_epu8(db, nine), db));
    if (_mm_movemask_epi8(ok) != 0xffff)
        return false;
    __m128i s = _mm_add_epi8(da, db); // column sums, 0 to 18
    auto g = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(s, nine)));
    auto x = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(s, _mm_set1_epi8(8))));
    unsigned total = g + x + static_cast<unsigned>(carry);
    unsigned into = total ^ g ^ x; // the columns that receive a carry
    __m128i t = _mm_add_epi8(s, _mm_set_epi64x(static_cast<long long>(spread[(into >> 8) & 0xff]),
                                               static_cast<long long>(spread[into & 0xff])));
    __m128i over = _mm_and_si128(_mm_cmpgt_epi8(t, nine), _mm_set1_epi8(10));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_add_epi8(_mm_sub_epi8(t, over), zero));
    carry = static_cast<int>(total >> 16);
    return true;
}
#else
constexpr std::size_t group = 8;
constexpr word ones = 0x0101010101010101, highs = 0x8080808080808080;
constexpr word zeros = ones * '0'; // eight digits 0

// Whether all eight bytes are digits 0 to 9.
bool all_digits(word w) { return ((w | (w - zeros) | (w + ones * 0x46)) & highs) == 0; }

// The high bits of the bytes of x, as the eight bits of the result.
unsigned gather(word x) { return static_cast<unsigned>(((x & highs) * 0x0002040810204081) >> 56); }

// The same as above, eight columns held in a word.
bool add_group(const char *a, const char *b, int &carry, char *out)
{
    word wa = load_word(a), wb = load_word(b);
    if (!all_digits(wa) || !all_digits(wb))
        return false;
    word s = (wa - zeros) + (wb - zeros);        // column sums, 0 to 18
    word ge10 = (s + ones * (128 - 10)) & highs; // sum of 10 or more
    word ge9 = (s + ones * (128 - 9)) & highs;   // sum of 9 or more
    unsigned g = gather(ge10), x = gather(ge9);  // generate, generate or propagate
    unsigned total = g + x + static_cast<unsigned>(carry);
    unsigned into = total ^ g ^ x;
    word t = s + spread[into & 0xff]; // 0 to 19
    word over = ((t + ones * (128 - 10)) & highs) >> 7;
    word digits = t - over * 10 + zeros;
    store_word(out, digits);
    carry = static_cast<int>(total >> 8);
    return true;
}
#endif

constexpr std::array<char, group> zero_digits = [] {
    std::array<char, group> z{};
    z.fill('0');
    return z;
}();

// The group of s from column i: its bytes, digits 0 past its end, or null
// when s ends inside the group.
const char *group_at(std::string_view s, std::size_t i)
{
    if (i >= s.size())
        return zero_digits.data();
    return s.size() - i >= group ? s.data() + i : nullptr;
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

char *add_columns(std::string_view a, std::string_view b, std::size_t at, std::size_t n, int &carry,
                  char *out)
{
    const std::size_t stop = at + n;
    for (std::size_t i = at; i < stop; i += group) {
        std::size_t cols = std::min(group, stop - i);
        const char *ga = group_at(a, i), *gb = group_at(b, i);
        bool fast = cols == group && (carry == 0 || carry == 1) && ga != nullptr && gb != nullptr &&
                    add_group(ga, gb, carry, out);
        out = fast ? out + group : add_columns_plain(a, b, i, cols, carry, out);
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

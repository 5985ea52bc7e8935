#include "adder.h"

#include "avx2.h"
#include "dispatch.h"
#include "neon.h"
#include "word.h"

#include <algorithm>
#include <array>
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

// One column at a time, for what the groups below do not take.
char *add_plain(const char *a, const char *b, std::size_t n, int &carry, char *out)
{
    for (std::size_t i = 0; i < n; i++) {
        int v = carry + static_cast<signed char>(a[i]) - '0';
        if (b != nullptr)
            v += static_cast<signed char>(b[i]) - '0';
        out = put_digit(v % 10, out);
        carry = v / 10;
    }
    return out;
}

// Eight columns in a word at a time, as add_groups_avx2 does 64: each byte of
// the first operand biased by 246 (0xf6), so that a column whose digit sum is
// 10 or more carries out of its byte, and one whose sum is 9 passes on the
// carry it receives: the word's binary addition is the decimal one. A byte
// that carried out holds its digit; one that did not holds 246 more.

// Adds the word of columns at i, of a and, with two, of b, if its bytes are
// all digits; false if not.
template <bool two> bool add_word(const char *a, const char *b, std::size_t i, word &c, char *to)
{
    word wa = load_word(a + i), wb = two ? load_word(b + i) : zeros;
    word da = wa - zeros, db = wb - zeros;
    // all_digits of both words at once: the lowest byte that is no digit, below
    // '0', above '9' or from 0x80, sets its high bit in one of the four, and a
    // word of digits sets none
    if (((da | db | (wa + ones * 0x46) | (wb + ones * 0x46)) & highs) != 0)
        return false;
    word r = 0;
    c = add_biased(da, db, c, r);
    store_word(to + i, digits_of_biased(r));
    return true;
}

template <bool two>
std::size_t words(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    std::size_t i = 0;
    word c = static_cast<word>(carry);
    char *to = out; // held apart from out, which any store of a digit might change
    auto step = [&] {
        bool added = add_word<two>(a, b, i, c, to);
        i += added ? 8 : 0;
        return added;
    };
    while (n - i >= 16 && step() && step()) { // two words a turn, while two are left
    }
    if (n - i >= 8 && n - i < 16)
        step();
    out = to + i;
    carry = static_cast<int>(c);
    return i;
}

std::size_t add_groups_words(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    return b != nullptr ? words<true>(a, b, n, carry, out) : words<false>(a, b, n, carry, out);
}

// The widest groups this processor can add, and their width.
struct groups_of {
    std::size_t (*add)(const char *a, const char *b, std::size_t n, int &carry, char *&out);
    std::size_t width;
};

groups_of widest()
{
    if constexpr (avx2_built)
        if (avx2())
            return {add_groups_avx2, 64};
    if constexpr (neon_built)
        if (neon())
            return {add_groups_neon, 64};
    return {add_groups_words, 8};
}

} // namespace

char *add_run(const char *a, const char *b, std::size_t n, int &carry, char *out)
{
    const groups_of path = widest();
    const std::size_t group = path.width;
    auto groups = [&](const char *x, const char *y, std::size_t cols, char *&to) {
        return carry == 0 || carry == 1 ? path.add(x, y, cols, carry, to) : 0;
    };
    while (n >= group) {
        std::size_t done = groups(a, b, n, out);
        if (done == 0) { // a byte that is no digit, or a carry other than 0 or 1
            out = add_plain(a, b, group, carry, out);
            done = group;
        }
        a += done;
        b = b != nullptr ? b + done : nullptr;
        n -= done;
    }
    if (n == 0 || group == 8)
        return add_plain(a, b, n, carry, out);
    // The last columns as a whole group padded with zeros: the padding's first
    // digit is then the carry out of the last column.
    std::array<char, 64> pa, pb, sum;
    pa.fill('0');
    pb.fill('0');
    std::memcpy(pa.data(), a, n);
    if (b != nullptr)
        std::memcpy(pb.data(), b, n);
    char *end = sum.data();
    if (groups(pa.data(), pb.data(), group, end) == 0)
        return add_plain(a, b, n, carry, out);
    carry = sum[n] - '0';
    std::memcpy(out, sum.data(), n);
    return out + n;
}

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
    if (a.size() < b.size())
        std::swap(a, b); // a column's sum is the same either way round
    const std::size_t stop = at + n;
    auto upto = [&](std::size_t end) { return std::clamp(end, at, stop); };
    std::size_t both = upto(b.size()), one = upto(a.size());
    if (both > at)
        out = add_run(a.data() + at, b.data() + at, both - at, carry, out);
    if (one > both)
        out = add_run(a.data() + both, nullptr, one - both, carry, out);
    return add_columns_plain(a, b, one, stop - one, carry, out); // past both ends: the carry alone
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
    put_carry(o, carry);
}

void put_carry(output &o, int carry)
{
    if (carry == 0)
        return;
    if (carry > 0 && carry < 10) {
        char last = static_cast<char>('0' + carry); // the carry of a sum of digits, 1
        put(o, {&last, 1});
        return;
    }
    char last[16];
    int len = std::snprintf(last, sizeof last, "%d", carry);
    put(o, {last, static_cast<std::size_t>(len)});
}

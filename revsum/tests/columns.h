// The tests' one plain sum, which uses none of the program's code: the column
// loop one column at a time, the reference that the program's sums, on every
// path, are held to; and the same columns through the adder's runs, which
// must match it from any column on.
#pragma once

#include "adder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// The columns [at, at + n) of a and b added to carry, each operand counting
// as zeros past its end, one column at a time: each digit written with "%d",
// the carry its quotient, both truncating toward zero.
inline char *add_columns_plain(std::string_view a, std::string_view b, std::size_t at,
                               std::size_t n, int &carry, char *out)
{
    auto digit = [](std::string_view s, std::size_t i) {
        return i < s.size() ? static_cast<signed char>(s[i]) - '0' : 0;
    };
    for (std::size_t i = at; i < at + n; i++) {
        int v = carry + digit(a, i) + digit(b, i);
        int d = v % 10;
        if (d < 0)
            *out++ = '-';
        *out++ = static_cast<char>('0' + (d < 0 ? -d : d));
        carry = v / 10;
    }
    return out;
}

// The sum of a and b, the column loop's digits and then its final carry.
inline std::string plain_sum(std::string_view a, std::string_view b)
{
    const std::size_t cols = std::max(a.size(), b.size());
    std::string out(2 * cols, '\0');
    int carry = 0;
    const char *end = add_columns_plain(a, b, 0, cols, carry, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return carry != 0 ? out + std::to_string(carry) : out;
}

// The same columns through add_run where the operands have columns.
inline char *add_columns(std::string_view a, std::string_view b, std::size_t at, std::size_t n,
                         int &carry, char *out)
{
    if (a.size() < b.size())
        std::swap(a, b); // a column's sum is the same either way round
    const std::size_t stop = at + n;
    auto within = [&](std::size_t end) { return std::clamp(end, at, stop); };
    std::size_t both = within(b.size()), one = within(a.size());
    if (both > at)
        out = add_run(a.data() + at, b.data() + at, both - at, carry, out);
    if (one > both)
        out = add_run(a.data() + both, nullptr, one - both, carry, out);
    return add_columns_plain(a, b, one, stop - one, carry, out); // past both ends: the carry alone
}

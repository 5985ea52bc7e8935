#include "adder.h"

#include "dispatch.h"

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

// One column at a time, for what the path's groups do not take.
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

} // namespace

char *add_run(const char *a, const char *b, std::size_t n, int &carry, char *out)
{
    const kernels &k = path();
    const std::size_t group = k.group;
    auto groups = [&](const char *x, const char *y, std::size_t cols, char *&to) {
        return carry == 0 || carry == 1 ? k.add_groups(x, y, cols, carry, to) : 0;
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

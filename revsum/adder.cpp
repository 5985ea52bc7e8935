#include "adder.h"

#include "dispatch.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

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

void add_reversed(std::string_view a, std::string_view b, output &o)
{
    if (a.size() < b.size())
        std::swap(a, b);                         // a column's sum is the same either way round
    constexpr std::size_t chunk = out_block / 4; // columns, of at most 2 bytes each
    int carry = 0;
    for (std::size_t at = 0; at < a.size(); at += chunk) {
        const std::size_t n = std::min(chunk, a.size() - at);
        const std::size_t both = at < b.size() ? std::min(n, b.size() - at) : 0;
        char *out = reserve(o, 2 * n);
        if (both > 0)
            out = add_run(a.data() + at, b.data() + at, both, carry, out);
        commit(o, add_run(a.data() + at + both, nullptr, n - both, carry, out));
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

// The walk over windows of 64 bytes that the short pairs' paths share: each
// window's whitespace and digits, classified once as bit masks, give where
// every token in it starts and ends, and each pair whose second operand ends
// inside the window is summed. The next window starts where the last pair
// summed in this one ended.
#pragma once

#include <bit>
#include <cstdint>

// Byte i is 0xff for i below 32, 0 from 32 on: the bytes from 32 - n on keep
// the n columns of an operand, and the rest of a group of 32 none.
inline constexpr unsigned char kept_columns[64] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

// The whitespace bytes and the digits of a window, bit i for byte i.
struct window_bits {
    std::uint64_t space, digit;
};

// Sums pairs as a path's short_pairs (kernels.h) says: Path::classify(at)
// gives the bits of the 64 bytes at at; Path::sum_pair(a, la, b, lb, n, to)
// writes the sum of the operands of la and lb digits at a and b, n the
// larger, reading 32 bytes from each start (short_pairs_overread, kernels.h,
// bounds those reads), and returns its end.
template <class Path>
inline void walk_windows(const char *&p, const char *end, long long &count, char *&out,
                         const char *out_end)
{
    using u64 = std::uint64_t;
    const char *at = p;
    char *to = out;
    long long left = count;
    while (left > 0 && end - at >= 64 && out_end - to >= 64) {
        const window_bits bits = Path::classify(at);
        u64 token = ~bits.space;
        u64 ends = bits.space & token << 1; // whitespace just after a token
        u64 starts = token & ~(token << 1); // at already starts a token or whitespace
        u64 bad = token & ~bits.digit;
        const char *from = at; // the window's start
        for (;;) {
            u64 second = ends & (ends - 1);
            if (second == 0)
                break; // the window does not hold both operands' ends
            int a0 = std::countr_zero(starts), a1 = std::countr_zero(ends);
            u64 next = starts & (starts - 1);
            int b0 = std::countr_zero(next), b1 = std::countr_zero(second);
            int la = a1 - a0, lb = b1 - b0, n = la > lb ? la : lb;
            if ((bad & ((u64{1} << b1) - 1)) != 0 || n > 31)
                break;
            to = Path::sum_pair(from + a0, la, from + b0, lb, n, to);
            if (left != 1)
                *to++ = '\n';
            left--;
            at = from + b1;
            starts = next & (next - 1);
            ends = second & (second - 1);
            if (left == 0 || out_end - to < 64)
                break;
        }
        if (at == from)
            break; // not one pair whole in the window
    }
    p = at;
    out = to;
    count = left;
}

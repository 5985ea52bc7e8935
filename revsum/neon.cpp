// The NEON paths: the carry lookahead of adder.cpp over 64 columns at a time,
// in four vectors of 16, and the short pairs' windows (window.h).
#include "neon.h"

#include "window.h"

#ifdef REVSUM_NEON

#include <arm_neon.h>

#include <cstdint>

namespace {

using u64 = std::uint64_t;

// The weight of each byte's bit in its group of eight.
const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// Bit i of the result for byte i of the four vectors in turn, each byte 0 or 0xff.
u64 bits(uint8x16_t m0, uint8x16_t m1, uint8x16_t m2, uint8x16_t m3)
{
    uint8x16_t low = vpaddq_u8(vandq_u8(m0, weights), vandq_u8(m1, weights));
    uint8x16_t high = vpaddq_u8(vandq_u8(m2, weights), vandq_u8(m3, weights));
    uint8x16_t all = vpaddq_u8(low, high);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(all, all)), 0);
}

// The same for two vectors, in the low 32 bits.
u64 bits(uint8x16_t m0, uint8x16_t m1)
{
    uint8x16_t all = vpaddq_u8(vandq_u8(m0, weights), vandq_u8(m1, weights));
    all = vpaddq_u8(all, all);
    return vgetq_lane_u32(vreinterpretq_u32_u8(vpaddq_u8(all, all)), 0);
}

// Bytes of 0xff where bit i of the 16 bits from bit 16 * q of into is set.
uint8x16_t bytes_of(uint8x16_t into, int q)
{
    static const uint8_t which[4][16] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3},
        {4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5},
        {6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7},
    };
    return vtstq_u8(vqtbl1q_u8(into, vld1q_u8(which[q])), weights);
}

// The digits of 16 columns from their sums s, 0 to 18, and the columns among
// them that receive a carry.
uint8x16_t digits(uint8x16_t s, uint8x16_t carried)
{
    uint8x16_t t = vsubq_u8(s, carried); // 0 to 19
    t = vminq_u8(t, vsubq_u8(t, vdupq_n_u8(10)));
    return vaddq_u8(t, vdupq_n_u8('0'));
}

template <bool two>
std::size_t groups(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    const uint8x16_t zero = vdupq_n_u8('0'), nine = vdupq_n_u8(9), eight = vdupq_n_u8(8);
    u64 c = static_cast<u64>(carry);
    char *to = out; // held apart from out, which any store of a digit might change
    std::size_t i = 0;
    for (; n - i >= 64; i += 64) {
        const auto *pa = reinterpret_cast<const uint8_t *>(a + i);
        uint8x16_t a0 = vsubq_u8(vld1q_u8(pa), zero), a1 = vsubq_u8(vld1q_u8(pa + 16), zero),
                   a2 = vsubq_u8(vld1q_u8(pa + 32), zero), a3 = vsubq_u8(vld1q_u8(pa + 48), zero);
        uint8x16_t b0 = vdupq_n_u8(0), b1 = b0, b2 = b0, b3 = b0;
        if constexpr (two) {
            const auto *pb = reinterpret_cast<const uint8_t *>(b + i);
            b0 = vsubq_u8(vld1q_u8(pb), zero);
            b1 = vsubq_u8(vld1q_u8(pb + 16), zero);
            b2 = vsubq_u8(vld1q_u8(pb + 32), zero);
            b3 = vsubq_u8(vld1q_u8(pb + 48), zero);
        }
        uint8x16_t top = vmaxq_u8(vmaxq_u8(vmaxq_u8(a0, a1), vmaxq_u8(a2, a3)),
                                  vmaxq_u8(vmaxq_u8(b0, b1), vmaxq_u8(b2, b3)));
        if (vmaxvq_u8(top) > 9)
            break; // a byte that is no digit
        uint8x16_t s0 = vaddq_u8(a0, b0), s1 = vaddq_u8(a1, b1), s2 = vaddq_u8(a2, b2),
                   s3 = vaddq_u8(a3, b3);
        u64 g =
            bits(vcgtq_u8(s0, nine), vcgtq_u8(s1, nine), vcgtq_u8(s2, nine), vcgtq_u8(s3, nine));
        u64 x = bits(vcgtq_u8(s0, eight), vcgtq_u8(s1, eight), vcgtq_u8(s2, eight),
                     vcgtq_u8(s3, eight));
        // The columns that receive a carry, and the carry out of the last.
        u64 total = 0;
        bool over = __builtin_add_overflow(g, x, &total);
        over |= __builtin_add_overflow(total, c, &total);
        c = over ? 1 : 0;
        uint8x16_t into = vreinterpretq_u8_u64(vdupq_n_u64(total ^ g ^ x));
        auto *po = reinterpret_cast<uint8_t *>(to + i);
        vst1q_u8(po, digits(s0, bytes_of(into, 0)));
        vst1q_u8(po + 16, digits(s1, bytes_of(into, 1)));
        vst1q_u8(po + 32, digits(s2, bytes_of(into, 2)));
        vst1q_u8(po + 48, digits(s3, bytes_of(into, 3)));
    }
    out = to + i;
    carry = static_cast<int>(c);
    return i;
}

const uint8_t *bytes(const char *p) { return reinterpret_cast<const uint8_t *>(p); }

// Which bytes of v are whitespace: space, and tab to carriage return.
uint8x16_t spaces(uint8x16_t v)
{
    return vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')),
                    vcleq_u8(vsubq_u8(v, vdupq_n_u8('\t')), vdupq_n_u8('\r' - '\t')));
}

// Which bytes of v are digits.
uint8x16_t digit_bytes(uint8x16_t v)
{
    return vcleq_u8(vsubq_u8(v, vdupq_n_u8('0')), vdupq_n_u8(9));
}

// The digits of the 16 columns from 16 * q of an operand of n < 32 columns at
// p, 0 past them.
uint8x16_t columns(const char *p, int n, int q)
{
    uint8x16_t keep = vld1q_u8(kept_columns + 32 - n + 16 * q);
    return vandq_u8(vsubq_u8(vld1q_u8(bytes(p) + 16 * q), vdupq_n_u8('0')), keep);
}

} // namespace

std::size_t add_groups_neon(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    return b != nullptr ? groups<true>(a, b, n, carry, out) : groups<false>(a, b, n, carry, out);
}

// The pairs in a window, its whitespace and digits classified 16 bytes at a
// time; the two operands of each, loaded from their starts with the bytes
// past their ends as zeros, summed as two vectors of 16 columns.
void short_pairs_neon(const char *&p, const char *end, long long &count, char *&out,
                      const char *out_end)
{
    auto classify = [](const char *at) {
        uint8x16_t w0 = vld1q_u8(bytes(at)), w1 = vld1q_u8(bytes(at) + 16),
                   w2 = vld1q_u8(bytes(at) + 32), w3 = vld1q_u8(bytes(at) + 48);
        return window_bits{
            bits(spaces(w0), spaces(w1), spaces(w2), spaces(w3)),
            bits(digit_bytes(w0), digit_bytes(w1), digit_bytes(w2), digit_bytes(w3))};
    };
    auto sum = [](const char *a, int la, const char *b, int lb, int n, char *to) {
        const uint8x16_t nine = vdupq_n_u8(9), eight = vdupq_n_u8(8);
        uint8x16_t s0 = vaddq_u8(columns(a, la, 0), columns(b, lb, 0)),
                   s1 = vaddq_u8(columns(a, la, 1), columns(b, lb, 1));
        u64 g = bits(vcgtq_u8(s0, nine), vcgtq_u8(s1, nine)),
            x = bits(vcgtq_u8(s0, eight), vcgtq_u8(s1, eight));
        u64 into = (g + x) ^ g ^ x; // no carry out of 32 columns: the last is past n
        uint8x16_t carried = vreinterpretq_u8_u64(vdupq_n_u64(into));
        auto *po = reinterpret_cast<uint8_t *>(to);
        vst1q_u8(po, digits(s0, bytes_of(carried, 0)));
        vst1q_u8(po + 16, digits(s1, bytes_of(carried, 1)));
        return to + n + static_cast<int>(into >> n & 1); // the carry out of the last column, a 1
    };
    walk_windows(p, end, count, out, out_end, classify, sum);
}

#endif

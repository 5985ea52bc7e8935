// The NEON path: the primitives of the kernels (kernels.h) on 16 bytes at a
// time, for aarch64, where every processor has NEON.
#include "paths.h"

#ifdef NEON_PATH

#include "decimal.h"
#include "walks.h"
#include "window.h"
#include "word.h"

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

namespace {

const uint8_t *bytes(const char *p) { return reinterpret_cast<const uint8_t *>(p); }

uint8x16_t load(const char *p, int q) { return vld1q_u8(bytes(p) + 16 * q); }

void store(char *p, int q, uint8x16_t v) { vst1q_u8(reinterpret_cast<uint8_t *>(p) + 16 * q, v); }

// The weight of each byte's bit in its group of eight.
const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// Bit i of the result for byte i of the four vectors in turn, each byte 0 or
// 0xff: each vector's bytes weighted by their bits and summed pairwise, until
// each group of eight is one byte.
word bits(uint8x16_t m0, uint8x16_t m1, uint8x16_t m2, uint8x16_t m3)
{
    uint8x16_t low = vpaddq_u8(vandq_u8(m0, weights), vandq_u8(m1, weights));
    uint8x16_t high = vpaddq_u8(vandq_u8(m2, weights), vandq_u8(m3, weights));
    uint8x16_t all = vpaddq_u8(low, high);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(all, all)), 0);
}

// Bytes of 0xff where bit i of the 16 bits from bit 16 * q of into is set.
uint8x16_t bytes_of(word into, int q)
{
    static const uint8_t which[4][16] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3},
        {4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5},
        {6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7},
    };
    uint8x16_t v = vreinterpretq_u8_u64(vdupq_n_u64(into));
    return vtstq_u8(vqtbl1q_u8(v, vld1q_u8(which[q])), weights);
}

// The digits of 16 columns from their sums s, 0 to 18, and the columns among
// them that receive a carry.
uint8x16_t digits(uint8x16_t s, uint8x16_t carried)
{
    uint8x16_t t = vsubq_u8(s, carried); // 0 to 19
    t = vminq_u8(t, vsubq_u8(t, vdupq_n_u8(10)));
    return vaddq_u8(t, vdupq_n_u8('0'));
}

uint8x16_t digit_of(uint8x16_t v) { return vsubq_u8(v, vdupq_n_u8('0')); }

// The digits of the 16 columns from 16 * q of an operand of n < 32 columns at
// p, 0 past them.
uint8x16_t operand_digits(const char *p, int n, int q)
{
    uint8x16_t keep = vld1q_u8(kept_columns + 32 - n + 16 * q);
    return vandq_u8(digit_of(load(p, q)), keep);
}

// Which bytes of v are whitespace: space, and tab to carriage return.
uint8x16_t spaces(uint8x16_t v)
{
    return vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')),
                    vcleq_u8(vsubq_u8(v, vdupq_n_u8('\t')), vdupq_n_u8('\r' - '\t')));
}

uint8x16_t digit_bytes(uint8x16_t v) { return vcleq_u8(digit_of(v), vdupq_n_u8(9)); }

struct neon_path {
    // 64 columns in four vectors, with the carry lookahead (decimal.h).
    static constexpr std::size_t group = 64;
    template <bool two>
    static bool add_group(const char *a, const char *b, std::size_t i, word &c, char *to)
    {
        const uint8x16_t nine = vdupq_n_u8(9), eight = vdupq_n_u8(8);
        uint8x16_t da[4], db[4], top = vdupq_n_u8(0);
        for (int q = 0; q < 4; q++) {
            da[q] = digit_of(load(a + i, q));
            db[q] = two ? digit_of(load(b + i, q)) : vdupq_n_u8(0);
            top = vmaxq_u8(top, vmaxq_u8(da[q], db[q]));
        }
        if (vmaxvq_u8(top) > 9)
            return false; // a byte that is no digit
        uint8x16_t s[4];
        for (int q = 0; q < 4; q++)
            s[q] = vaddq_u8(da[q], db[q]);
        word into = carries(bits(vcgtq_u8(s[0], nine), vcgtq_u8(s[1], nine), vcgtq_u8(s[2], nine),
                                 vcgtq_u8(s[3], nine)),
                            bits(vcgtq_u8(s[0], eight), vcgtq_u8(s[1], eight),
                                 vcgtq_u8(s[2], eight), vcgtq_u8(s[3], eight)),
                            c);
        for (int q = 0; q < 4; q++)
            store(to + i, q, digits(s[q], bytes_of(into, q)));
        return true;
    }

    // Each byte below 0x21, or that is no digit, as four bits: the
    // comparison narrowed to half a byte a byte.
    // cppcheck-suppress unusedStructMember ; the walks (walks.h) read them as Path::scan
    static constexpr std::size_t scan = 16, scan_bits = 4;
    static word nibbles(uint8x16_t m)
    {
        uint8x8_t narrowed = vshrn_n_u16(vreinterpretq_u16_u8(m), 4);
        return vget_lane_u64(vreinterpret_u64_u8(narrowed), 0);
    }
    static word low_bytes(const char *p) { return nibbles(vcleq_u8(load(p, 0), vdupq_n_u8(0x20))); }
    static word nondigit_bytes(const char *p) { return nibbles(vmvnq_u8(digit_bytes(load(p, 0)))); }

    static window_bits classify(const char *at)
    {
        uint8x16_t w0 = load(at, 0), w1 = load(at, 1), w2 = load(at, 2), w3 = load(at, 3);
        return window_bits{
            bits(spaces(w0), spaces(w1), spaces(w2), spaces(w3)),
            bits(digit_bytes(w0), digit_bytes(w1), digit_bytes(w2), digit_bytes(w3))};
    }

    // Both operands loaded from their starts with the bytes past their ends
    // as zeros, summed as two vectors of 16 columns.
    static char *sum_pair(const char *a, int la, const char *b, int lb, int n, char *to)
    {
        const uint8x16_t nine = vdupq_n_u8(9), eight = vdupq_n_u8(8);
        uint8x16_t s0 = vaddq_u8(operand_digits(a, la, 0), operand_digits(b, lb, 0)),
                   s1 = vaddq_u8(operand_digits(a, la, 1), operand_digits(b, lb, 1));
        // The columns of 10 or more in the low 32 bits, of 9 or more above them.
        word both =
            bits(vcgtq_u8(s0, nine), vcgtq_u8(s1, nine), vcgtq_u8(s0, eight), vcgtq_u8(s1, eight));
        word c = 0; // no carry out of 32 columns: the last is past n
        word into = carries(both & 0xffffffff, both >> 32, c);
        store(to, 0, digits(s0, bytes_of(into, 0)));
        store(to, 1, digits(s1, bytes_of(into, 1)));
        return to + n + static_cast<int>(into >> n & 1); // the carry out of the last column, a 1
    }

    // A unit's digits taken apart into the first and second of each two.
    static bool pack_unit(const char *p, char *out)
    {
        uint8x16x2_t lo = vld2q_u8(bytes(p)), hi = vld2q_u8(bytes(p) + 32);
        uint8x16_t f0 = digit_of(lo.val[0]), s0 = digit_of(lo.val[1]), f1 = digit_of(hi.val[0]),
                   s1 = digit_of(hi.val[1]);
        if (vmaxvq_u8(vmaxq_u8(vmaxq_u8(f0, s0), vmaxq_u8(f1, s1))) > 9)
            return false;
        store(out, 0, vorrq_u8(f0, vshlq_n_u8(s0, 4)));
        store(out, 1, vorrq_u8(f1, vshlq_n_u8(s1, 4)));
        return true;
    }

    static void unpack_unit(const char *q, char *out)
    {
        const uint8x16_t low = vdupq_n_u8(0x0f), zero = vdupq_n_u8('0');
        for (int h = 0; h < 2; h++) {
            uint8x16_t v = load(q, h);
            uint8x16x2_t d = {{vaddq_u8(vandq_u8(v, low), zero), vaddq_u8(vshrq_n_u8(v, 4), zero)}};
            vst2q_u8(reinterpret_cast<uint8_t *>(out) + 32 * h, d);
        }
    }
};

} // namespace

const kernels neon_kernels = table_of<neon_path>("neon", every_processor);

#endif

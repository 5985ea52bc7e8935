#include "pairs.h"

#include "avx2.h"
#include "dispatch.h"
#include "neon.h"
#include "window.h"
#include "word.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

using u64 = std::uint64_t;

// The high bits of the bytes of x, as the eight bits of the result.
u64 gather(word x) { return ((x & highs) * 0x0002040810204081) >> 56; }

// The high bit of each byte of a word from lo to hi, both below 0x80; low
// holds the word's bytes without their high bits, ascii the high bits of
// those below 0x80.
word within(word low, word ascii, unsigned lo, unsigned hi)
{
    word ge = low + ones * (0x80 - lo), gt = low + ones * (0x7f - hi);
    return ge & ~gt & ascii;
}

// The digits, 0 to 9 a byte, of the columns 8 * k to 8 * k + 7 of the
// operand of n digits at p, zeros past its end.
word operand_word(const char *p, int n, std::ptrdiff_t k)
{
    word keep = load_word(reinterpret_cast<const char *>(kept_columns) + 32 - n + 8 * k);
    // Bytes past the operand may be below '0': their borrows go only up, past it.
    return (load_word(p + 8 * k) - zeros) & keep;
}

// Word k of the sum of the operands of na and nb digits at a and b, c the
// carry into it and out of it afterwards.
word sum_word(const char *a, int na, const char *b, int nb, std::ptrdiff_t k, word &c)
{
    word r = 0;
    c = add_biased(operand_word(a, na, k), operand_word(b, nb, k), c, r);
    return digits_of_biased(r);
}

} // namespace

// The pairs in a window, its whitespace and digits classified eight bytes in
// a word at a time, as the AVX2 path does 32; each pair summed a word of
// columns at a time, three words and a fourth past 23.
void short_pairs_words(const char *&p, const char *end, long long &count, char *&out,
                       const char *out_end)
{
    auto classify = [](const char *at) {
        window_bits bits{0, 0};
        for (std::ptrdiff_t k = 0; k < 8; k++) {
            word w = load_word(at + 8 * k), low = w & ~highs, ascii = ~w & highs;
            bits.space |= gather(within(low, ascii, '\t', '\r') | within(low, ascii, ' ', ' '))
                          << 8 * k;
            bits.digit |= gather(within(low, ascii, '0', '9')) << 8 * k;
        }
        return bits;
    };
    auto sum = [](const char *a, int la, const char *b, int lb, int n, char *to) {
        word c = 0;
        for (std::ptrdiff_t k = 0; k < 3; k++)
            store_word(to + 8 * k, sum_word(a, la, b, lb, k, c));
        if (n > 23)
            store_word(to + 24, sum_word(a, la, b, lb, 3, c));
        return to + n + (to[n] - '0'); // the carry out of the last column, a digit 1 or 0
    };
    walk_windows(p, end, count, out, out_end, classify, sum);
}

void short_pairs(const char *&p, const char *end, long long &count, char *&out, const char *out_end)
{
    if constexpr (avx2_built)
        if (avx2())
            return short_pairs_avx2(p, end, count, out, out_end);
    if constexpr (neon_built)
        if (neon())
            return short_pairs_neon(p, end, count, out, out_end);
    short_pairs_words(p, end, count, out, out_end);
}

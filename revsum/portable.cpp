// The word path: the primitives of the kernels (kernels.h) on eight bytes in
// a word at a time, on any processor.
#include "paths.h"

#include "decimal.h"
#include "walks.h"
#include "window.h"
#include "word.h"

#include <cstddef>

namespace {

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

// Sixteen digits, 0 to 9 in each byte, as eight bytes two digits each.
word pack16(word lo, word hi)
{
    auto half = [](word d) {
        word x = (d | d >> 4) & 0x00ff00ff00ff00ff;
        x = (x | x >> 8) & 0x0000ffff0000ffff;
        return (x | x >> 16) & 0xffffffff;
    };
    return half(lo) | half(hi) << 32;
}

// The sixteen digits, as bytes 0 to 9, of eight packed bytes: lo gets the first eight.
void unpack16(word q, word &lo, word &hi)
{
    auto half = [](word v) {
        v = (v | v << 16) & 0x0000ffff0000ffff;
        v = (v | v << 8) & 0x00ff00ff00ff00ff;
        return (v & 0x000f000f000f000f) | (v << 4 & 0x0f000f000f000f00);
    };
    lo = half(q & 0xffffffff);
    hi = half(q >> 32);
}

struct word_path {
    // A word of columns as one biased binary addition (decimal.h).
    static constexpr std::size_t group = 8;
    template <bool two>
    static bool add_group(const char *a, const char *b, std::size_t i, word &c, char *to)
    {
        word wa = load_word(a + i), wb = two ? load_word(b + i) : zeros;
        word da = wa - zeros, db = wb - zeros;
        // all_digits of both words at once: the lowest byte that is no digit,
        // below '0', above '9' or from 0x80, sets its high bit in one of the
        // four, and a word of digits sets none
        if (((da | db | (wa + ones * 0x46) | (wb + ones * 0x46)) & highs) != 0)
            return false;
        word r = 0;
        c = add_biased(da, db, c, r);
        store_word(to + i, digits_of_biased(r));
        return true;
    }

    // cppcheck-suppress unusedStructMember ; the walks (walks.h) read them as Path::scan
    static constexpr std::size_t scan = 8, scan_bits = 8;
    static word low_bytes(const char *p)
    {
        word w = load_word(p);
        return (w - ones * 0x21) & ~w &
               highs; // the lowest flag is exact; flags above it may be false
    }
    // Each flag exact, as no carry crosses between bytes: a byte x = b ^ '0'
    // below 0x80 gains its high bit from + 0x76 when it is 10 or more.
    static word nondigit_bytes(const char *p)
    {
        word x = load_word(p) ^ zeros;
        return (((x & ~highs) + ones * 0x76) | x) & highs;
    }

    static window_bits classify(const char *at)
    {
        window_bits bits{0, 0};
        for (std::ptrdiff_t k = 0; k < 8; k++) {
            word w = load_word(at + 8 * k), low = w & ~highs, ascii = ~w & highs;
            bits.space |= high_bits(within(low, ascii, '\t', '\r') | within(low, ascii, ' ', ' '))
                          << 8 * k;
            bits.digit |= high_bits(within(low, ascii, '0', '9')) << 8 * k;
        }
        return bits;
    }

    // Three words of columns, and a fourth past 23.
    static char *sum_pair(const char *a, int la, const char *b, int lb, int n, char *to)
    {
        word c = 0;
        for (std::ptrdiff_t k = 0; k < 3; k++)
            store_word(to + 8 * k, sum_word(a, la, b, lb, k, c));
        if (n > 23)
            store_word(to + 24, sum_word(a, la, b, lb, 3, c));
        return to + n + (to[n] - '0'); // the carry out of the last column, a digit 1 or 0
    }

    static bool pack_unit(const char *p, char *out)
    {
        word d[8];
        for (std::size_t i = 0; i < 8; i++) {
            word w = load_word(p + 8 * i);
            if (!all_digits(w))
                return false;
            d[i] = w - zeros;
        }
        for (std::size_t i = 0; i < 4; i++)
            store_word(out + 8 * i, pack16(d[2 * i], d[2 * i + 1]));
        return true;
    }

    static void unpack_unit(const char *q, char *out)
    {
        for (std::size_t i = 0; i < 4; i++, q += 8, out += 16) {
            word lo, hi;
            unpack16(load_word(q), lo, hi);
            store_word(out, lo + zeros);
            store_word(out + 8, hi + zeros);
        }
    }
};

} // namespace

const kernels words_kernels = table_of<word_path>("words", every_processor);

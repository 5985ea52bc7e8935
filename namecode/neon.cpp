// The NEON kernel, for aarch64, where every processor has NEON: a window of
// 64 bytes classified in four vectors, each byte's letter code from a table
// look-up of 64 entries, then its lines written as on every path (short_lines.h).
// Long names take the portable kernels.
#include "paths.h"

#ifdef NEON_PATH

#include "short_lines.h"
#include "soundex.h"

#include <arm_neon.h>

#include <cstdint>

namespace {

// The bits of four vectors of all-ones or all-zero bytes, the first byte's lowest.
std::uint64_t bits_of(uint8x16_t m0, uint8x16_t m1, uint8x16_t m2, uint8x16_t m3)
{
    const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t a = vpaddq_u8(vandq_u8(m0, weights), vandq_u8(m1, weights));
    uint8x16_t b = vpaddq_u8(vandq_u8(m2, weights), vandq_u8(m3, weights));
    uint8x16_t s = vpaddq_u8(a, b);
    s = vpaddq_u8(s, s);
    return vgetq_lane_u64(vreinterpretq_u64_u8(s), 0);
}

// field_copies's stores, by name and not as a base, which would hide its
// lowest behind this path's own.
struct window_neon {
    // The table's entries for the bytes 0x40 to 0x7f, which hold every
    // upper-case letter; a look-up of any other byte gives 0.
    uint8x16x4_t letters;

    void classify(const char *p, window &w) const
    {
        const auto *q = reinterpret_cast<const unsigned char *>(p);
        uint8x16_t space[4], digit[4], before = vdupq_n_u8(0);
        for (unsigned j = 0; j < 4; j++) {
            uint8x16_t v = vld1q_u8(q + 16 * j);
            uint8x16_t e = vqtbl4q_u8(letters, vsubq_u8(v, vdupq_n_u8(0x40)));
            vst1q_u8(w.e + 16 * j, e);
            space[j] = vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')),
                                vcleq_u8(vsubq_u8(v, vdupq_n_u8('\t')), vdupq_n_u8('\r' - '\t')));
            uint8x16_t previous = vextq_u8(before, e, 15);
            digit[j] = vbicq_u8(vtstq_u8(e, e), vceqq_u8(e, previous));
            before = e;
        }
        w.space = bits_of(space[0], space[1], space[2], space[3]);
        w.digits = bits_of(digit[0], digit[1], digit[2], digit[3]);
    }

    // 64 for none: rbit and clz give it with no branch. Written out, so that
    // the compiler does not turn the case of none into branches of its own:
    // how many digits a name has is not predictable.
    static std::size_t lowest(std::uint64_t m)
    {
        std::uint64_t i;
        asm("rbit %0, %1\n\tclz %0, %0" : "=r"(i) : "r"(m));
        return i;
    }

    static void name_field(char *d, const char *name, std::size_t len)
    {
        field_copies::name_field(d, name, len);
    }
    static void long_field(char *d, const char *name) { field_copies::long_field(d, name); }
    static void copy_name(char *d, const char *name) { field_copies::copy_name(d, name); }
};

template <class Layout> struct lines_neon {
    static char *lines(const char *p, const char *end, char *d, const char *last, const char **next)
    {
        return short_lines<Layout>(p, end, d, last, next, window_neon{vld1q_u8_x4(&str[0x40])});
    }
};

} // namespace

const kernels neon_kernels{
    .name = "neon",
    .runs = every_processor,
    .prepare = nullptr,
    .short_lines = each_layout<lines_neon>(),
    .find_space = find_space_words,
    .feed_code = feed_code_words,
};

#endif

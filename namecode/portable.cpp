// The portable path: a window of short names classified a word at a time with
// a table of byte classes, and long names scanned and coded a word at a time.
// Beside each, the byte-at-a-time form it stands in for: feed_code
// (soundex.h) and, for the classes, is_space and the letter code table.
#include "paths.h"

#include "short_lines.h"
#include "word.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr std::uint64_t low7s = 0x7f7f7f7f7f7f7f7f;

// The high bit of each byte of w that is not 0, exactly: no carry crosses a byte.
std::uint64_t nonzero_bytes(std::uint64_t w) { return (((w & low7s) + low7s) | w) & highs; }

// Each byte's class: whitespace, or its entry in the letter code table (0 or
// '1' to '6'); and each pair of bytes' two classes, the first byte's lowest,
// so that one look-up per two bytes classifies a window. A blank's class is
// the only one with its high bit set, and has no code in its low seven bits.
constexpr unsigned char blank_class = 0x80;
static_assert(('1' & 0x80) == 0 && ('6' & 0x80) == 0);
unsigned char classes[256];
std::uint16_t pair_classes[1 << 16];

// A window's bytes a word at a time: each word's classes are looked up two
// bytes at a time and put together, then its whitespace and digit bytes found
// in the word at once: the blanks are the classes' high bits, the codes the
// bytes whose low seven bits are not 0.
struct window_words : field_copies {
    static std::size_t lowest(std::uint64_t m) { return lowest_bit(m); }

    static void classify(const char *p, window &w)
    {
        std::uint64_t space = 0, digits = 0, before = 0; // before: the previous word's classes
#pragma GCC unroll 8
        for (unsigned j = 0; j < 64; j += 8) {
            std::uint64_t b = load_word(p + j), c = 0;
            for (unsigned i = 0; i < 64; i += 16)
                c |= std::uint64_t{pair_classes[b >> i & 0xffff]} << i;
            store_word(w.e + j, c);
            space |= std::uint64_t{high_bits(c & highs)} << j;
            std::uint64_t shifted = c << 8 | before >> 56;
            std::uint64_t codes = ((c & low7s) + low7s) & highs;
            digits |= std::uint64_t{high_bits(codes & nonzero_bytes(c ^ shifted))} << j;
            before = c;
        }
        w.space = space;
        w.digits = digits;
    }
};

// The pairs' table is filled again only when the classes have changed, as
// they have at the first call: before it, no byte has the blank class.
void fill_classes()
{
    unsigned char now[256];
    for (unsigned b = 0; b < 256; b++)
        now[b] = is_space(static_cast<char>(b)) ? blank_class : str[b];
    if (std::memcmp(now, classes, sizeof now) == 0)
        return;
    std::memcpy(classes, now, sizeof now);
    for (unsigned v = 0; v < std::size(pair_classes); v++)
        pair_classes[v] = static_cast<std::uint16_t>(classes[v & 0xff] | classes[v >> 8] << 8);
}

template <class Layout> struct lines_words {
    static char *lines(const char *p, const char *end, char *d, const char *last, const char **next)
    {
        return short_lines<Layout>(p, end, d, last, next, window_words{});
    }
};

} // namespace

// Whitespace bytes are all below 0x21, so a word is tested for such bytes at
// once and only a flagged byte is looked at on its own. May read up to 7
// bytes past end.
const char *find_space_words(const char *p, const char *end)
{
    static_assert(sizeof(std::uint64_t) - 1 <= overread);
    while (p < end) {
        std::uint64_t w = load_word(p);
        // The lowest flagged byte is exactly the lowest byte below 0x21;
        // higher flags may be false.
        std::uint64_t low = (w - ones * 0x21) & ~w & highs;
        if (low == 0) {
            p += sizeof w;
            continue;
        }
        p += std::countr_zero(low) / 8;
        if (p >= end || is_space(*p))
            break;
        p++;
    }
    return std::min(p, end);
}

// A word gives no digit where each of its bytes has no code or the code of
// the byte before it; the code after it is then its last byte's. A word of
// one byte repeated, without a code or with the previous one, is passed over
// with one look-up, as a long run of one letter is.
void feed_code_words(coder &c, std::string_view piece)
{
    while (c.len < 4 && piece.size() >= 8) {
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): 8 bytes are there
        const auto *q = reinterpret_cast<const unsigned char *>(piece.data());
        std::uint64_t w = load_word(q);
        int first = str[q[0]];
        if (w == ones * q[0] && (first == 0 || first == c.prev)) {
            c.prev = first != 0 ? first : -1;
            piece.remove_prefix(8);
            continue;
        }
        std::uint64_t e = 0;
        for (unsigned i = 0; i < 8; i++)
            e |= std::uint64_t{str[q[i]]} << (8 * i);
        std::uint64_t before = e << 8 | static_cast<unsigned>(c.prev < 0 ? 0 : c.prev);
        if ((nonzero_bytes(e) & nonzero_bytes(e ^ before)) != 0) {
            feed_code(c, piece.substr(0, 8));
        } else {
            auto last = static_cast<int>(e >> 56);
            c.prev = last != 0 ? last : -1;
        }
        piece.remove_prefix(8);
    }
    feed_code(c, piece);
}

const kernels words_kernels{
    .name = "words",
    .runs = every_processor,
    .prepare = fill_classes,
    .short_lines = each_layout<lines_words>(),
    .find_space = find_space_words,
    .feed_code = feed_code_words,
};

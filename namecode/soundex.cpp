#include "soundex.h"

#include <bit>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

unsigned char str[1024];

void gen()
{
    constexpr std::string_view groups[] = {"AEHIOUWY", "BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    for (std::size_t digit = 0; digit < std::size(groups); digit++)
        for (char letter : groups[digit])
            str[static_cast<unsigned char>(letter)] =
                digit == 0 ? 0 : static_cast<unsigned char>('0' + digit);
}

static int entry(char byte) { return str[static_cast<unsigned char>(byte)]; }

code encode_name(std::string_view name)
{
    code result{name[0], '0', '0', '0'};
    std::size_t len = 1;
    int prev = entry(name[0]);
    for (char byte : name.substr(1)) {
        int c = entry(byte);
        if (c == 0) {
            prev = -1;
        } else if (c != prev) {
            if (len < result.size())
                result[len++] = static_cast<char>(c);
            prev = c;
        }
    }
    return result;
}

// A byte after the first yields a digit exactly when it has a code and the byte
// before it has another one (a byte without a code resets the previous code,
// which then differs from every code). So the digits are the entries at the
// first three such positions. The entries are held eight to a word and
// compared a word at a time.
namespace {

constexpr std::uint64_t lows = 0x7f7f7f7f7f7f7f7f, highs = 0x8080808080808080;

// The high bit of each byte of x that is not 0; every byte of x is below 0x80.
std::uint64_t nonzero(std::uint64_t x) { return (x + lows) & highs; }

// The high bits of the bytes of x, gathered into the eight bits of the result.
unsigned gather(std::uint64_t x)
{
    return static_cast<unsigned>(((x & highs) * 0x0002040810204081) >> 56);
}

std::uint64_t entries(const char *p)
{
    std::uint64_t w = 0;
    for (unsigned i = 0; i < 8; i++)
        w |= std::uint64_t{str[static_cast<unsigned char>(p[i])]} << (8 * i);
    return w;
}

} // namespace

code encode_window(const char *window, std::size_t len)
{
    std::uint64_t lo = entries(window), hi = entries(window + 8);
    std::uint64_t keep_lo = nonzero(lo) & nonzero(lo ^ (lo << 8));
    std::uint64_t keep_hi = nonzero(hi) & nonzero(hi ^ ((hi << 8) | (lo >> 56)));
    constexpr unsigned none = 1u << 16; // a position past the window, coded '0'
    unsigned keep = (gather(keep_lo) | gather(keep_hi) << 8) & ((1u << len) - 1) & ~1u;
    keep |= none;
    code result{window[0]};
    for (std::size_t k = 1; k < result.size(); k++) {
        auto at = static_cast<unsigned>(std::countr_zero(keep));
        std::uint64_t word = at < 8 ? lo : hi;
        result[k] = at < 16 ? static_cast<char>(word >> (8 * (at & 7))) : '0';
        keep = (keep & (keep - 1)) | none;
    }
    return result;
}

#if defined(__x86_64__) || defined(__i386__)
bool have_ssse3()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// Only the upper-case letters have codes, so a byte's entry is the table's
// entry for it when it lies in 'A' to '`' (two shuffles of sixteen entries)
// and 0 otherwise.
__attribute__((target("ssse3"))) code encode_window_ssse3(const char *window, std::size_t len)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(window));
    constexpr std::size_t letters = 'A';
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&str[letters]));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&str[letters + 16]));
    __m128i at = _mm_sub_epi8(v, _mm_set1_epi8('A'));
    __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(at, _mm_set1_epi8(15)), at);  // 'A' to 'P'
    __m128i high = _mm_cmpeq_epi8(_mm_min_epu8(at, _mm_set1_epi8(31)), at); // 'A' to '`'
    __m128i index = _mm_and_si128(at, _mm_set1_epi8(15));
    __m128i e =
        _mm_or_si128(_mm_and_si128(low, _mm_shuffle_epi8(first, index)),
                     _mm_andnot_si128(low, _mm_and_si128(high, _mm_shuffle_epi8(second, index))));
    __m128i before = _mm_slli_si128(e, 1);
    __m128i none = _mm_or_si128(_mm_cmpeq_epi8(e, _mm_setzero_si128()), _mm_cmpeq_epi8(e, before));
    constexpr unsigned past = 1u << 16; // a position past the window, coded '0'
    unsigned keep = ~static_cast<unsigned>(_mm_movemask_epi8(none)) & ((1u << len) - 1) & ~1u;
    keep |= past;
    // The entries at the first three kept positions, gathered by one more
    // shuffle. Adding 0x70 keeps the low four bits of positions 0 to 15 and
    // gives 16, past the window, the high bit, for which the shuffle selects 0;
    // that becomes '0', as every code is above it.
    unsigned picks = 0;
    for (unsigned k = 0; k < 3; k++) {
        picks |= static_cast<unsigned>(std::countr_zero(keep)) << (8 * k);
        keep = (keep & (keep - 1)) | past;
    }
    __m128i select = _mm_add_epi8(_mm_cvtsi32_si128(static_cast<int>(picks)), _mm_set1_epi8(0x70));
    __m128i digits = _mm_max_epu8(_mm_shuffle_epi8(e, select), _mm_set1_epi8('0'));
    auto d = static_cast<unsigned>(_mm_cvtsi128_si32(digits));
    return {window[0], static_cast<char>(d), static_cast<char>(d >> 8), static_cast<char>(d >> 16)};
}
#endif

coder start_code(char first) { return {{first, '0', '0', '0', '0'}, 1, entry(first)}; }

// Each byte is stored into the next free slot whether or not it counts, and
// kept by advancing len: the names' bytes decide no branch.
void feed_code(coder &c, std::string_view piece)
{
    for (char byte : piece) {
        int e = entry(byte);
        c.digits[c.len] = static_cast<char>(e);
        c.len += static_cast<int>(e != 0 && e != c.prev && c.len < 4);
        c.prev = e != 0 ? e : -1;
    }
}

code finish_code(const coder &c)
{
    code result;
    for (int i = 0; i < 4; i++)
        result[static_cast<std::size_t>(i)] = i < c.len ? c.digits[i] : '0';
    return result;
}

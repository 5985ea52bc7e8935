// The AVX-512 path, for x86-64 processors with AVX-512 F, BW, VBMI and
// VBMI2: the short pairs of a window of 64 bytes all summed at once; every
// other kernel is the AVX2 path's, which these processors run too. The
// functions marked AVX512 are compiled for AVX512_EXTENSIONS whatever the
// rest of the program is compiled for, and run only once the table's check
// has found the processor able to run them.
#include "paths.h"

#ifdef AVX512_PATH

#include "cpu.h"

#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// What the code here uses: no VL (no AVX-512 forms of narrower vectors).
#define AVX512_EXTENSIONS "avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt"
#define AVX512 __attribute__((target(AVX512_EXTENSIONS)))

namespace {

// 64 bytes for a vector, byte i from f(i).
struct vector_bytes {
    alignas(64) unsigned char at[64];
};
template <class F> constexpr vector_bytes bytes_of(F f)
{
    vector_bytes v{};
    for (int i = 0; i < 64; i++)
        v.at[i] = static_cast<unsigned char>(f(i));
    return v;
}

// Byte i is i.
constexpr vector_bytes byte_index = bytes_of([](int i) { return i; });

// For each value of a byte's low four bits, the whitespace byte that has
// them, or 0 where none has: a byte is whitespace if and only if it equals
// its entry (a byte from 0x80 looks up 0). Once for each 16 bytes.
constexpr vector_bytes space_of_low = bytes_of([](int i) {
    const int low = i % 16;
    return low == 0 ? ' ' : low >= '\t' && low <= '\r' ? low : 0;
});

AVX512 __m512i load(const void *p) { return _mm512_loadu_si512(p); }

AVX512 __m512i bytes(char c) { return _mm512_set1_epi8(c); }

// Compress and expand, zeros where nothing goes. Even zeroing, both wait for
// what their destination register held before, which would tie each window
// to the previous one's last steps: the register is zeroed first, which ends
// that wait. (The compiler would leave out a zeroing written as intrinsics.)
AVX512 __m512i compress(__mmask64 keep, __m512i a)
{
    __m512i r;
    asm("vpxord %0, %0, %0\n\tvpcompressb %1, %0%{%2%}" : "=&v"(r) : "v"(a), "Yk"(keep));
    return r;
}

AVX512 __m512i expand(__mmask64 to, __m512i a)
{
    __m512i r;
    asm("vpxord %0, %0, %0\n\tvpexpandb %1, %0%{%2%}" : "=&v"(r) : "v"(a), "Yk"(to));
    return r;
}

// Byte i of table at byte i of at. (The forms of GCC 12's intrinsics that
// leave no lane to a source of their own would warn of that source.)
AVX512 __m512i lookup(__m512i table, __m512i at)
{
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, at, table);
}

// A column's digit from its sum with the carry into it, 0 to 19, and a line
// feed from 20 on.
constexpr vector_bytes digit_of = bytes_of([](int i) { return i < 20 ? '0' + i % 10 : '\n'; });

// The short pairs' kernel (kernels.h), a window at a time. In a window of
// 64 bytes, which starts at a token or at whitespace, the pairs whose
// second operand ends inside it are taken up to the first that holds a byte
// that is no digit, and at most count of them, however long their operands.
// Each taken pair's sum is laid out over the window from its first operand's
// start: its columns, the carry out of the last, and a line feed, all within
// the pair's own bytes, since a pair's sum and line feed are no longer than
// its operands and the whitespace after each. One compress of that layout
// writes every sum of the window.
//
// The pairs' columns are found over the whole window, not only the pairs
// taken, so that the vectors do not wait for the scalar steps that choose
// them: bytes before the window's first token belong to no token and look up
// lengths of 0, and what the bytes after the last pair taken hold only
// carries upwards, away from it; the pairs taken are chosen at the end, in
// what is kept. The masks the vectors' results give are combined in general
// registers.
//
// A run's first windows_alone windows classify their own bytes (ahead
// false), as a run of short pairs among long ones is often short; the
// windows after them read their bits from a stretch of the input classified
// ahead of them (ahead true). Each walk is a function of its own, so that
// the registers of one do not crowd the other's. Returns whether the run
// may go on.
constexpr int windows_alone = 64;
template <bool ahead>
[[gnu::noinline]] AVX512 bool walk(const char *&p, const char *end, long long &count, char *&out,
                                   const char *out_end)
{
    using u64 = std::uint64_t;
    const __m512i index = load(byte_index.at);
    const __m512i index_less_one = _mm512_sub_epi8(index, bytes(1));
    const __m512i lut = load(space_of_low.at);
    const __m512i digit_table = load(digit_of.at);
    const char *at = p;
    char *to = out;
    long long left = count;
    // The whitespace and the digits of a stretch of the input, classified 64
    // bytes at a time ahead of the windows: a window's bits are then two
    // words' shifted together, which the step from one window to the next
    // waits for in place of its own load and compare. The windows start in
    // the stretch's chunks, and the chunk after them is classified too.
    constexpr int chunks = 64;
    u64 spaces[chunks + 1], digits[chunks + 1];
    int alone = 0; // windows walked, while not ahead
    bool more = true;
    // The windows from at, in the stretch from base. One of a stretch whose
    // input and output both have room for every window it can hold (roomy:
    // room bytes, below) needs no check of either before each window: the
    // windows start in the stretch's first 64 * chunks bytes, and a window
    // keeps no more output than the bytes it moves past, as its sums and
    // line feeds are kept only in its pairs' own bytes, so each window's
    // load and store of 64 bytes stay in that room. One of a stretch that
    // holds no byte that is neither whitespace nor a digit (clean) needs no
    // look at its digits.
    // Each case is a type (std::bool_constant), so that each is a walk of
    // its own. Returns whether the run may go on.
    const auto windows = [&](auto roomy, auto clean, const char *const base) AVX512 -> bool {
        while (left > 0 && (roomy || (end - at >= 64 && out_end - to >= 64)) &&
               (ahead ? at - base < std::ptrdiff_t{64} * chunks : alone < windows_alone)) {
            u64 space = 0, digit = 0;
            if constexpr (ahead) {
                const auto offset = static_cast<std::size_t>(at - base);
                const std::size_t chunk = offset / 64;
                const unsigned shift = offset % 64;
                // The word from bit shift of chunk's on (shifted by 1, then by
                // 63 - shift, as a shift by 64 is not defined).
                const auto bits_at = [&](const u64 *of) {
                    return of[chunk] >> shift | (of[chunk + 1] << 1) << (63 - shift);
                };
                space = bits_at(spaces);
                digit = clean ? 0 : bits_at(digits);
            } else {
                const __m512i v = load(at);
                space = _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(lut, v), v);
                digit = _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, bytes('0')), bytes(9));
                alone++;
            }
            const __m512i d = _mm512_sub_epi8(load(at), bytes('0'));
            const u64 token = ~space;
            const u64 starts = token & ~(token << 1); // the window's start, too, if a token
            const u64 ends = space & token << 1;      // whitespace just after a token
            const u64 seconds = _pdep_u64(0xaaaaaaaaaaaaaaaa, ends); // each pair's end
            // Where the next window starts comes first, in few steps: after the
            // last pair whose end is in the window, as when every pair is taken.
            // Whether they are all taken is checked beside it.
            long long pairs = std::popcount(seconds);
            int last = 63 ^ std::countl_zero(seconds | 1);  // wrong only where there is no pair
            const u64 wrong = clean ? 0 : ~(space | digit); // bytes no pair taken holds
            if (pairs == 0 || pairs > left ||
                (!clean && _bzhi_u64(wrong, static_cast<unsigned>(last)) != 0)) {
                pairs = std::popcount(
                    _bzhi_u64(seconds, static_cast<unsigned>(std::countr_zero(wrong))));
                if (pairs == 0)
                    return false; // not one pair to take in the window
                pairs = pairs < left ? pairs : left;
                last = std::countr_zero(_pdep_u64(u64{1} << (pairs - 1), seconds));
            }
            // The bytes from the first pair's start to the last one's end.
            const u64 span =
                _bzhi_u64(~u64{0} << std::countr_zero(starts), static_cast<unsigned>(last));

            // Each byte's token, from 0: at a start, the starts before it; elsewhere
            // one less than the starts before it, which are the bytes before it
            // less those that are no start. Then the tokens of its pair's first
            // and second operands.
            const __mmask64 kstarts = _cvtu64_mask64(starts), kends = _cvtu64_mask64(ends);
            __m512i rank = expand(kstarts, index);
            rank = _mm512_mask_expand_epi8(rank, _knot_mask64(kstarts), index);
            const __m512i tok =
                _mm512_mask_sub_epi8(rank, _knot_mask64(kstarts), index_less_one, rank);
            const __m512i second = _mm512_or_si512(tok, bytes(1)),
                          first = _mm512_xor_si512(second, bytes(1));
            // Each token's start and length, token t in byte t, zeros after the last.
            const __m512i start = compress(kstarts, index);
            const __m512i len = _mm512_sub_epi8(compress(kends, index), start);
            // Each byte's column in its pair, and its pair's operands.
            const __m512i a0 = lookup(start, first), b0 = lookup(start, second);
            const __m512i la = lookup(len, first), lb = lookup(len, second);
            const __m512i col = _mm512_sub_epi8(index, a0);
            const __mmask64 in_a = _mm512_cmplt_epu8_mask(col, la),
                            in_b = _mm512_cmplt_epu8_mask(col, lb);
            // The first operand's digit in its own byte, the second's brought under
            // it.
            const __m512i da = _mm512_maskz_mov_epi8(in_a, d);
            const __m512i s =
                _mm512_mask_add_epi8(da, in_b, da, lookup(d, _mm512_add_epi8(b0, col)));
            // The carries across every pair at once: bytes between the columns
            // are 0, and stop them.
            const u64 g = _mm512_cmpgt_epu8_mask(s, bytes(9)),
                      x = _mm512_cmpge_epu8_mask(s, bytes(9));
            const u64 into = (g + x) ^ g ^ x;
            const u64 columns = _cvtmask64_u64(in_a) | _cvtmask64_u64(in_b);
            const u64 after = columns << 1 & ~columns; // each sum's carry out, if it has one
            // Every sum's line feed, the last one's too, which is taken back
            // at the end.
            const u64 feeds = after << 1 & span;
            __m512i sums = _mm512_mask_add_epi8(s, into, s, bytes(1));
            sums = _mm512_mask_mov_epi8(sums, feeds, bytes(20));
            const u64 kept = ((columns | (into & after)) & span) | feeds;
            _mm512_storeu_si512(to, compress(kept, lookup(digit_table, sums)));
            to += std::popcount(kept);
            at += last;
            left -= pairs;
        }
        return true;
    };
    // A stretch from base: its bits classified, ahead, then its windows.
    const auto stretch = [&](auto roomy, const char *const base) AVX512 -> bool {
        const std::size_t bytes_left = static_cast<std::size_t>(end - base);
        u64 wrong_any = 0;
        for (int c = 0; ahead && c <= chunks; c++) {
            // No byte at or past end is read; its bits stay 0, and no window
            // that holds it is summed.
            const std::size_t from = std::size_t{64} * static_cast<std::size_t>(c);
            const std::size_t here = from < bytes_left ? bytes_left - from : 0;
            const __mmask64 valid =
                roomy ? ~u64{0} : _bzhi_u64(~u64{0}, static_cast<unsigned>(here < 64 ? here : 64));
            const __m512i v = _mm512_maskz_loadu_epi8(valid, base + from);
            spaces[c] = _mm512_mask_cmpeq_epi8_mask(valid, _mm512_shuffle_epi8(lut, v), v);
            digits[c] = _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, bytes('0')), bytes(9)) & valid;
            wrong_any |= ~(spaces[c] | digits[c]);
        }
        if constexpr (decltype(roomy)::value) {
            if (wrong_any == 0)
                return windows(std::true_type{}, std::true_type{}, base);
        }
        return windows(roomy, std::false_type{}, base);
    };
    while (more && left > 0 && end - at >= 64 && out_end - to >= 64) {
        const std::ptrdiff_t room = std::ptrdiff_t{64} * (chunks + 1);
        if constexpr (ahead) {
            if (end - at >= room && out_end - to >= room) {
                more = stretch(std::true_type{}, at);
                continue;
            }
        }
        more = stretch(std::false_type{}, at);
        if (!ahead)
            break;
    }
    p = at;
    out = to;
    count = left;
    return more;
}

AVX512 void short_pairs_avx512(const char *&p, const char *end, long long &count, char *&out,
                               const char *out_end)
{
    const bool any = count > 0;
    if (walk<false>(p, end, count, out, out_end))
        walk<true>(p, end, count, out, out_end);
    // The last sum of all has no line feed: it is the last byte written.
    if (count == 0 && any)
        out--;
}

// The kernels taken from the AVX2 path, through its table.
std::size_t add_groups(const char *a, const char *b, std::size_t n, int &carry, char *&out)
{
    return avx2_kernels.add_groups(a, b, n, carry, out);
}

const char *find_low(const char *p, const char *end) { return avx2_kernels.find_low(p, end); }

const char *find_nondigit(const char *p, const char *end)
{
    return avx2_kernels.find_nondigit(p, end);
}

std::size_t pack(const char *p, std::size_t n, char *out) { return avx2_kernels.pack(p, n, out); }

void unpack(const char *q, std::size_t n, char *out) { avx2_kernels.unpack(q, n, out); }

} // namespace

// AVX2's groups are 64 columns; AVX2's kernels run here, so its check too.
const kernels avx512_kernels{
    .name = "avx512",
    .runs = [] { return avx2_kernels.runs() && has_extensions(AVX512_EXTENSIONS); },
    .group = 64,
    .add_groups = add_groups,
    .find_low = find_low,
    .find_nondigit = find_nondigit,
    .short_pairs = short_pairs_avx512,
    .pack = pack,
    .unpack = unpack,
};

#endif

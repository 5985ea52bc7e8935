#include "driver.h"

#include "adder.h"
#include "word.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t block = std::size_t{128} * 1024;
alignas(4096) char inbuf[block];

struct input {
    const source &in;
    const readiness &ready;
    output &o;            // written out before a read that would wait
    std::size_t pos, end; // the bytes of inbuf not yet used
    bool over;            // a read has met the end or failed: the input is final
    int err;              // the errno of a failed read, or 0
};

// Whether there is a byte to look at, reading when the block is used up. Once
// a read has returned 0 or failed, none is made again: a terminal's end of
// input comes once, and another read would wait for more.
bool more(input &r)
{
    if (r.pos < r.end)
        return true;
    if (r.over)
        return false;
    if (r.o.len > 0 && !r.ready())
        flush_lines(r.o);
    long n = r.in(inbuf, block);
    r.pos = 0;
    r.end = n > 0 ? static_cast<std::size_t>(n) : 0;
    r.over = n <= 0;
    if (n < 0)
        r.err = static_cast<int>(-n);
    return n > 0;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whitespace is among the bytes below 0x21.
bool is_low(char c) { return static_cast<unsigned char>(c) < 0x21; }

// The first byte of [p, end) below 0x21, or end: whitespace is among those
// bytes, and a block of bytes is tested for any of them at once.
const char *find_low(const char *p, const char *end)
{
#ifdef __SSE2__
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        auto low = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x20)), v)));
        if (low != 0)
            return p + std::countr_zero(low);
    }
#else
    constexpr word ones = 0x0101010101010101, highs = 0x8080808080808080;
    for (; end - p >= 8; p += 8) {
        word w = load_word(p);
        // The lowest flag is exact; flags above it may be false.
        word low = (w - ones * 0x21) & ~w & highs;
        if (low != 0)
            return p + std::countr_zero(low) / 8;
    }
#endif
    while (p < end && !is_low(*p))
        p++;
    return p;
}

// The first whitespace byte of [p, end), or end.
const char *find_space(const char *p, const char *end)
{
    p = find_low(p, end);
    while (p < end && !is_space(*p))
        p = find_low(p + 1, end);
    return p;
}

bool skip_space(input &r)
{
    while (more(r)) {
        while (r.pos < r.end && is_space(inbuf[r.pos]))
            r.pos++;
        if (r.pos < r.end)
            return true;
    }
    return false;
}

// The next token, into t; false when the input ends before one starts. The
// whitespace byte that ends the token is left unused.
bool read_token(input &r, std::string &t)
{
    t.clear();
    if (!skip_space(r))
        return false;
    while (more(r)) {
        const char *p = inbuf + r.pos, *q = find_space(p, inbuf + r.end);
        t.append(p, q);
        r.pos = static_cast<std::size_t>(q - inbuf);
        if (r.pos < r.end)
            break;
    }
    return true;
}

// The count as "%d" reads it: whitespace, a sign, digits. No digits give 0;
// a count too large for any input holds at its bound rather than wrap.
long long read_count(input &r)
{
    if (!skip_space(r))
        return 0;
    bool minus = false;
    if (inbuf[r.pos] == '+' || inbuf[r.pos] == '-') {
        minus = inbuf[r.pos] == '-';
        r.pos++;
    }
    long long n = 0;
    while (more(r) && inbuf[r.pos] >= '0' && inbuf[r.pos] <= '9') {
        int d = inbuf[r.pos] - '0';
        n = n > (LLONG_MAX - d) / 10 ? LLONG_MAX : n * 10 + d;
        r.pos++;
    }
    return minus ? -n : n;
}

// An operand is the token up to its first zero byte, as a C string holds it.
std::string_view operand(const std::string &t) { return {t.c_str()}; }

} // namespace

outcome sum_cases(const source &in, const sink &out, const readiness &ready)
{
    output o{out, 0, 0};
    input r{in, ready, o, 0, 0, false, 0};
    try {
        static std::string num1, num2; // kept between runs, so their room is too
        for (long long count = read_count(r); count > 0 && o.err == 0; count--) {
            if (!read_token(r, num1) || !read_token(r, num2) || r.err != 0)
                break; // a pair cut short by the end of input, or by a failed read
            add_reversed(operand(num1), operand(num2), o);
            if (count != 1)
                put(o, "\n");
        }
    } catch (const std::bad_alloc &) {
        flush(o);
        return {side::memory, ENOMEM, 0};
    }
    flush(o);
    if (o.err != 0)
        return {side::output, o.err, r.end - r.pos};
    if (r.err != 0)
        return {side::input, r.err, 0};
    return {side::none, 0, r.end - r.pos};
}

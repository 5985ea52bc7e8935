#include "listing.h"

#include "avx2.h"
#include "line.h"
#include "soundex.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view blanks = "                                  "; // indent + field

constexpr std::size_t block = std::size_t{128} * 1024;
// Room past a block of input for the wide loads of the scanning paths: the
// portable short_line copies 32 bytes of a name of one byte, which ends
// with the whitespace after it.
constexpr std::size_t portable_overread = 32 - 2;
constexpr std::size_t slack = 64;
static_assert(slack >= portable_overread, "the portable loads past the data stay in inbuf");
#ifdef NAMECODE_AVX2
static_assert(slack >= avx2_overread, "the AVX2 loads past the data stay in inbuf");
#endif

// Aligned no wider than a cache line: the sanitizer guards the bytes past
// a buffer aligned no wider than its red zones.
alignas(64) char inbuf[block + slack];
alignas(4096) char outbuf[block];

struct output {
    const sink &out;
    std::size_t len; // bytes waiting in outbuf
    int err;         // the errno of the first failed write, or 0
};

// Writes s whole, unless a write has failed.
void send(output &o, std::string_view s)
{
    while (!s.empty() && o.err == 0) {
        long n = o.out(s.data(), s.size());
        if (n <= 0)
            o.err = n < 0 ? static_cast<int>(-n) : EIO; // a sink that takes nothing
        else
            s.remove_prefix(static_cast<std::size_t>(n));
    }
}

void flush(output &o)
{
    send(o, {outbuf, o.len});
    o.len = 0;
}

// Writes what is buffered up to its last line feed, and keeps the partial line
// after it: before a wait for input, no line shows up before it has ended.
void flush_lines(output &o)
{
    std::size_t lf = std::string_view(outbuf, o.len).rfind('\n');
    if (lf == std::string_view::npos)
        return;
    std::size_t rest = o.len - (lf + 1);
    o.len = lf + 1;
    flush(o);
    std::memmove(outbuf, outbuf + lf + 1, rest);
    o.len = rest;
}

// A whole block of a long name's middle, more than the buffer holds, is
// written from where it is rather than copied.
void put(output &o, std::string_view s)
{
    if (s.size() >= block) {
        flush(o);
        send(o, s);
        return;
    }
    while (!s.empty()) {
        if (o.len == block)
            flush(o);
        std::size_t n = std::min(s.size(), block - o.len);
        std::memcpy(outbuf + o.len, s.data(), n);
        o.len += n;
        s.remove_prefix(n);
    }
}

// Room for n more bytes, n at most a block.
char *reserve(output &o, std::size_t n)
{
    if (o.len + n > block)
        flush(o);
    return outbuf + o.len;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char *skip_space(const char *p, const char *end)
{
    while (p < end && is_space(*p))
        p++;
    return p;
}

// The eight bytes at p as a word whose lowest byte is the first, on machines
// of either byte order (compilers make this one load, byte-reversed where the
// machine is big-endian).
std::uint64_t load_le(const char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        w = (w & 0x00ff00ff00ff00ff) << 8 | (w >> 8 & 0x00ff00ff00ff00ff);
        w = (w & 0x0000ffff0000ffff) << 16 | (w >> 16 & 0x0000ffff0000ffff);
        w = w << 32 | w >> 32;
    }
    return w;
}

// The first whitespace byte in [p, end), or end. May read up to 7 bytes past
// end. Whitespace bytes are all below 0x21, so a word is tested for such bytes
// at once and only a flagged byte is looked at on its own.
const char *find_space(const char *p, const char *end)
{
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    while (p < end) {
        std::uint64_t w = load_le(p);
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

#ifdef NAMECODE_AVX2
bool avx2 = have_avx2();
#else
constexpr bool avx2 = false;
#endif

// The paths for long names: scanned for their end, and coded until the code
// has its digits.
const char *scan(const char *p, const char *end)
{
#ifdef NAMECODE_AVX2
    if (avx2)
        return find_space_avx2(p, end);
#endif
    return find_space(p, end);
}

void feed(coder &c, std::string_view piece)
{
#ifdef NAMECODE_AVX2
    if (avx2)
        return feed_code_avx2(c, piece);
#endif
    feed_code(c, piece);
}

// The portable path for short names: each byte's class, the table's code or
// whitespace, from one table, so that a single pass over a name finds its end
// and its digits.
constexpr unsigned char blank_class = 0xff;
unsigned char classes[256];

void fill_classes()
{
    for (unsigned b = 0; b < 256; b++)
        classes[b] = is_space(static_cast<char>(b)) ? blank_class : str[b];
}

// Lists the name at p if it ends before end and fits the field, as one line
// of fixed size; returns the byte after it, or p if not. The digits gather in
// a word, the first in its second byte: every code is '0' with low bits set,
// so or-ing in "000" leaves them and fills in the missing ones. The name is
// copied with the bytes after it, which the block's slack makes readable, and
// blanks go over those.
const char *short_line(output &o, const char *p, const char *end)
{
    auto most = std::min(static_cast<std::size_t>(end - p), field + 1);
    std::uint64_t digits = 0;
    unsigned kept = 1;
    std::size_t len = 1;
    unsigned prev = classes[static_cast<unsigned char>(p[0])];
    for (; len < most; len++) {
        unsigned e = classes[static_cast<unsigned char>(p[len])];
        if (e == blank_class)
            break;
        // Arithmetic, not branches: which bytes give digits is not predictable.
        unsigned keep = static_cast<unsigned>(e != 0) & static_cast<unsigned>(e != prev) &
                        static_cast<unsigned>(kept < 4);
        digits |= std::uint64_t{e & (0u - keep)} << (8 * kept);
        kept += keep;
        prev = e;
    }
    if (len == most)
        return p;
    digits |= 0x30303000;
    const char tail[5] = {p[0], static_cast<char>(digits >> 8), static_cast<char>(digits >> 16),
                          static_cast<char>(digits >> 24), '\n'};
    char *d = reserve(o, indent + field + 32);
    std::memcpy(d, blanks.data(), blanks.size());
    std::memcpy(d + indent, p, 32);
    std::memcpy(d + indent + len, blanks.data(), 32);
    std::memcpy(d + indent + field, tail, sizeof tail);
    o.len += indent + field + sizeof tail;
    return p + len;
}

// A name of any length, written as its pieces arrive.
struct long_name {
    coder c;
    std::uint64_t len; // bytes so far, past 4 GiB where size_t is 32 bits
};

long_name begin_line(output &o, char first)
{
    put(o, blanks.substr(0, indent));
    return {start_code(first), 0};
}

void line_piece(output &o, long_name &n, std::string_view piece)
{
    put(o, piece);
    feed(n.c, n.len == 0 ? piece.substr(1) : piece);
    n.len += piece.size();
}

void end_line(output &o, const long_name &n)
{
    if (n.len < field)
        put(o, blanks.substr(0, static_cast<std::size_t>(field - n.len)));
    code k = finish_code(n.c);
    put(o, {k.data(), k.size()});
    put(o, "\n");
}

} // namespace

void use_avx2(bool on)
{
#ifdef NAMECODE_AVX2
    avx2 = on && have_avx2();
#else
    static_cast<void>(on);
#endif
}

namespace {

outcome list(const source &in, const sink &out, const readiness &ready, bool framed)
{
    output o{out, 0, 0};
    fill_classes();
    if (framed)
        put(o, header);
    long_name pending{};
    bool open = false; // a name runs on past the end of the block
    while (o.err == 0) {
        if (o.len > 0 && !ready())
            flush_lines(o);
        long n = in(inbuf, block);
        if (n < 0) {
            flush(o);
            if (o.err != 0)
                return {side::output, o.err};
            return {side::input, static_cast<int>(-n)};
        }
        if (n == 0)
            break;
        const char *p = inbuf, *end = inbuf + n;
        if (open) {
            const char *q = scan(p, end);
            line_piece(o, pending, {p, static_cast<std::size_t>(q - p)});
            if (q == end)
                continue;
            end_line(o, pending);
            open = false;
            p = q;
        }
        while (o.err == 0) {
            p = skip_space(p, end);
            if (p == end)
                break;
#ifdef NAMECODE_AVX2
            if (avx2) {
                const char *next = p;
                char *d = reserve(o, window_room);
                d = short_lines(p, end, d, outbuf + block - window_room, &next);
                o.len = static_cast<std::size_t>(d - outbuf);
                if (next != p) {
                    p = next;
                    continue;
                }
            }
#endif
            if (!avx2) {
                const char *next = short_line(o, p, end);
                if (next != p) {
                    p = next;
                    continue;
                }
            }
            const char *q = scan(p, end);
            auto len = static_cast<std::size_t>(q - p);
            if (q == end) {
                pending = begin_line(o, *p);
                line_piece(o, pending, {p, len});
                open = true;
                break;
            }
            long_name whole = begin_line(o, *p);
            line_piece(o, whole, {p, len});
            end_line(o, whole);
            p = q;
        }
    }
    if (open)
        end_line(o, pending);
    if (framed)
        put(o, closing);
    flush(o);
    return {o.err != 0 ? side::output : side::none, o.err};
}

} // namespace

outcome list_names(const source &in, const sink &out, const readiness &ready)
{
    return list(in, out, ready, true);
}

outcome list_name_lines(const source &in, const sink &out, const readiness &ready)
{
    return list(in, out, ready, false);
}

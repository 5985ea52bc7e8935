#include "listing.h"

#include "dispatch.h"
#include "kernels.h"
#include "line.h"
#include "soundex.h"
#include "word.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view blanks = "                                  "; // indent + field

constexpr std::size_t block = std::size_t{128} * 1024;
// Room past a block of input for the kernels' loads past the data.
constexpr std::size_t slack = 64;
static_assert(slack >= overread, "the kernels' loads past the data stay in inbuf");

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

const char *skip_space(const char *p, const char *end)
{
    while (p < end && is_space(*p))
        p++;
    return p;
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

void line_piece(output &o, const kernels &k, long_name &n, std::string_view piece)
{
    put(o, piece);
    k.feed_code(n.c, n.len == 0 ? piece.substr(1) : piece);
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

outcome list(const source &in, const sink &out, const readiness &ready, bool framed)
{
    output o{out, 0, 0};
    const kernels &k = path();
    if (k.prepare != nullptr)
        k.prepare();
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
            const char *q = k.find_space(p, end);
            line_piece(o, k, pending, {p, static_cast<std::size_t>(q - p)});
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
            const char *next = p;
            char *d = reserve(o, window_room);
            d = k.short_lines(p, end, d, outbuf + block - window_room, &next);
            o.len = static_cast<std::size_t>(d - outbuf);
            if (next != p) {
                p = next;
                continue;
            }
            const char *q = k.find_space(p, end);
            auto len = static_cast<std::size_t>(q - p);
            if (q == end) {
                pending = begin_line(o, *p);
                line_piece(o, k, pending, {p, len});
                open = true;
                break;
            }
            long_name whole = begin_line(o, *p);
            line_piece(o, k, whole, {p, len});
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

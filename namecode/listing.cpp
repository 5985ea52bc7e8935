#include "listing.h"

#include "dispatch.h"
#include "kernels.h"
#include "line.h"
#include "output.h"
#include "soundex.h"
#include "word.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view blanks = "                                  "; // indent + field

// Room past a block of input for the kernels' loads past the data.
constexpr std::size_t in_block = std::size_t{128} * 1024, slack = 64;
static_assert(slack >= overread, "the kernels' loads past the data stay in inbuf");

// Aligned no wider than a cache line: the sanitizer guards the bytes past
// a buffer aligned no wider than its red zones.
alignas(64) char inbuf[in_block + slack];

const char *skip_space(const char *p, const char *end)
{
    while (p < end && is_space(*p))
        p++;
    return p;
}

// What a listing writes: its names' lines in one layout, and whether the
// header and the closing line frame them.
struct form {
    line_layout line;
    bool framed;
};

// A name of any length, written as its pieces arrive.
struct long_name {
    coder c;
    std::uint64_t len; // bytes so far, past 4 GiB where size_t is 32 bits
};

// A line's start and end in each layout, for names that the general code
// writes: any that a path's kernel leaves.
long_name begin_line(output &o, line_layout l, char first)
{
    if (l == line_layout::listing)
        put(o, blanks.substr(0, indent));
    return {start_code(first), 0};
}

void line_piece(output &o, const kernels &k, long_name &n, std::string_view piece)
{
    put(o, piece);
    k.feed_code(n.c, n.len == 0 ? piece.substr(1) : piece);
    n.len += piece.size();
}

void end_line(output &o, line_layout l, const long_name &n)
{
    if (l == line_layout::tsv)
        put(o, "\t");
    else if (n.len < field)
        put(o, blanks.substr(0, static_cast<std::size_t>(field - n.len)));
    const code done = finish_code(n.c);
    put(o, {done.data(), done.size()});
    put(o, "\n");
}

// A kernel that lists no name: the general code below then takes each.
char *lists_nothing(const char *p, const char * /*end*/, char *d, const char * /*last*/,
                    const char **next)
{
    *next = p;
    return d;
}

// The path's short names' kernel for the layout, or, where the path has none
// for it, lists_nothing: the one place where a path falls back to the general
// code, for every path and layout.
lines_kernel short_names_kernel(const kernels &k, line_layout l)
{
    const lines_kernel lines = k.short_lines[static_cast<std::size_t>(l)];
    return lines != nullptr ? lines : lists_nothing;
}

outcome list(const source &in, const sink &out, const readiness &ready, form f)
{
    output o{out, 0, 0};
    const kernels &k = path();
    if (k.prepare != nullptr)
        k.prepare();
    const line_layout l = f.line;
    const lines_kernel short_lines = short_names_kernel(k, l);
    if (f.framed)
        put(o, header);
    long_name pending{};
    bool open = false; // a name runs on past the end of the block
    while (o.err == 0) {
        if (o.len > 0 && !ready())
            flush_lines(o);
        long n = in(inbuf, in_block);
        if (n < 0) {
            // Only whole lines: nothing of the name the error cut.
            drop_partial_line(o);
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
            end_line(o, l, pending);
            open = false;
            p = q;
        }
        while (o.err == 0) {
            p = skip_space(p, end);
            if (p == end)
                break;
            const char *next = p;
            char *d = reserve(o, window_room);
            commit(o, short_lines(p, end, d, room_end() - window_room, &next));
            if (next != p) {
                p = next;
                continue;
            }
            const char *q = k.find_space(p, end);
            auto len = static_cast<std::size_t>(q - p);
            if (q == end) {
                pending = begin_line(o, l, *p);
                line_piece(o, k, pending, {p, len});
                open = true;
                break;
            }
            long_name whole = begin_line(o, l, *p);
            line_piece(o, k, whole, {p, len});
            end_line(o, l, whole);
            p = q;
        }
    }
    if (open)
        end_line(o, l, pending);
    if (f.framed)
        put(o, closing);
    flush(o);
    return {o.err != 0 ? side::output : side::none, o.err};
}

} // namespace

outcome list_names(const source &in, const sink &out, const readiness &ready)
{
    return list(in, out, ready, {.line = line_layout::listing, .framed = true});
}

outcome list_name_lines(const source &in, const sink &out, const readiness &ready)
{
    return list(in, out, ready, {.line = line_layout::listing, .framed = false});
}

outcome list_tsv(const source &in, const sink &out, const readiness &ready)
{
    return list(in, out, ready, {.line = line_layout::tsv, .framed = false});
}

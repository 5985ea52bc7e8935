#include "input.h"

#include "contract.h"
#include "word.h"

#include <cstring>

alignas(64) char inbuf[input_bounds::capacity + input_bounds::slack];

namespace {

using input_bounds::block;
using input_bounds::keep_most;
using input_bounds::small_keep;
constexpr std::size_t cap = input_bounds::capacity;

// Whether the buffer's bounds hold as struct input states them, first being
// the operand whose columns not yet summed the buffer keeps.
bool bounds_hold(const input &buf, const first_operand &first)
{
    const std::uint64_t used = offset(buf, buf.pos);
    return buf.pos <= buf.end && buf.end <= cap && buf.end <= buf.taken &&
           (first.where != kept::in_buffer || first.len == 0 || first.at + first.len <= buf.pos) &&
           (first.where != kept::in_file || first.file_at + first.len <= used);
}

// What becomes of the buffer before a read, all of it used but the first
// operand's columns not yet summed while they are there.
enum class before_read : std::uint8_t {
    empty,    // nothing is kept: the read goes to the start
    in_place, // they stay where they are, and the read goes in after them
    to_start, // they are moved to the start, the read in after them: few of
              // them, or no room for the read after them where they are
    out,      // too many to keep: they move out of the buffer (move_out)
};

before_read plan_read(const input &buf, const first_operand &first)
{
    if (first.where != kept::in_buffer || first.len == 0)
        return before_read::empty;
    if (first.len > keep_most)
        return before_read::out;
    if (first.len <= small_keep || cap - buf.end < block)
        return before_read::to_start;
    return before_read::in_place;
}

// Before a read that would wait, the lines written so far go out: no
// finished sum is held back while the input is idle.
void write_out_before_wait(const supply &from)
{
    if (from.sums.len > 0 && !from.ready())
        flush_lines(from.sums);
}

// Keeps the first operand's columns not yet summed, as plan_read says, and sets
// where the read goes: every read has a block of room, since what stays in
// place leaves it (plan_read), and what moves to the start is at most keep_most
// bytes (input_bounds).
void keep_first(input &buf, first_operand &first, const rereader &again)
{
    switch (plan_read(buf, first)) {
    case before_read::in_place:
        break;
    case before_read::to_start:
        buf.end = static_cast<std::size_t>(first.len); // at most keep_most
        std::memmove(inbuf, inbuf + first.at, buf.end);
        first.at = 0;
        break;
    case before_read::out:
        move_out(first, inbuf, offset(buf, first.at), again);
        buf.end = 0;
        break;
    case before_read::empty:
        buf.end = 0;
        break;
    }
    buf.pos = buf.end;
}

} // namespace

std::uint64_t offset(const input &buf, std::size_t at) { return buf.taken - (buf.end - at); }

bool has_byte(input &buf, const supply &from) { return buf.pos < buf.end || refill(buf, from); }

void note_lines(lines *noted, const input &buf, std::size_t from, std::size_t to)
{
    if (noted != nullptr)
        count_lines(*noted, inbuf + from, to - from, offset(buf, from));
}

bool read_block(input &buf, const source &in, const first_operand &first)
{
    if (cap - buf.end < block || !bounds_hold(buf, first)) [[unlikely]]
        broken("no room for a read, or kept columns lost");
    long n = in(inbuf + buf.end, block);
    if (n > 0) {
        buf.end += static_cast<std::size_t>(n);
        buf.taken += static_cast<std::uint64_t>(n);
    } else if (n == 0)
        buf.ended = true;
    else
        buf.err = static_cast<int>(-n);
    if (!bounds_hold(buf, first)) [[unlikely]]
        broken("a read overran the buffer");
    return n > 0;
}

bool refill(input &buf, const supply &from, first_operand &first)
{
    if (buf.ended || buf.err != 0)
        return false;
    write_out_before_wait(from);
    keep_first(buf, first, from.again);
    return read_block(buf, from.in, first);
}

bool refill(input &buf, const supply &from)
{
    first_operand none = starting_at(0);
    return refill(buf, from, none);
}

bool skip_space(input &buf, const supply &from, first_operand &first, lines *noted)
{
    while (buf.pos < buf.end || refill(buf, from, first)) {
        const std::size_t start = buf.pos;
        while (buf.pos < buf.end && is_space(inbuf[buf.pos]))
            buf.pos++;
        note_lines(noted, buf, start, buf.pos);
        if (buf.pos < buf.end)
            return true;
    }
    return false;
}

bool skip_space(input &buf, const supply &from, lines *noted)
{
    first_operand none = starting_at(0);
    return skip_space(buf, from, none, noted);
}

const char *find_stop(const char *p, const char *end, bool zero_too,
                      const char *(*find_low)(const char *, const char *))
{
    p = find_low(p, end);
    while (p < end && !is_space(*p) && (!zero_too || *p != '\0')) {
        const char *q = find_low(p + 1, end);
        if (q <= p) [[unlikely]] // past a byte below 0x21, the scan must move on
            broken("a scan stayed where it began");
        p = q;
    }
    return p;
}

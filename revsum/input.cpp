#include "input.h"

#include "contract.h"
#include "dispatch.h"
#include "word.h"

#include <cstring>

alignas(64) char inbuf[input_bounds::capacity + input_bounds::slack];

namespace {

using input_bounds::block;
using input_bounds::keep_most;
using input_bounds::small_keep;
constexpr std::size_t cap = input_bounds::capacity;

// Whether the buffer's bounds hold as struct input states them.
bool bounds_hold(const input &r)
{
    const first_operand &a = r.a;
    const std::uint64_t used = offset(r, r.pos);
    return r.pos <= r.end && r.end <= cap && r.end <= r.taken &&
           (a.where != kept::in_buffer || a.len == 0 || a.at + a.len <= r.pos) &&
           (a.where != kept::in_file || a.file_at + a.len <= used);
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

before_read plan_read(const input &r)
{
    const first_operand &a = r.a;
    if (a.where != kept::in_buffer || a.len == 0)
        return before_read::empty;
    if (a.len > keep_most)
        return before_read::out;
    if (a.len <= small_keep || cap - r.end < block)
        return before_read::to_start;
    return before_read::in_place;
}

// Before a read that would wait, the lines written so far go out: no
// finished sum is held back while the input is idle.
void write_out_before_wait(input &r)
{
    if (r.o.len > 0 && !r.ready())
        flush_lines(r.o);
}

// Keeps the first operand's columns not yet summed, as plan_read says, and sets
// where the read goes: every read has a block of room, since what stays in
// place leaves it (plan_read), and what moves to the start is at most keep_most
// bytes (input_bounds).
void keep_first(input &r)
{
    first_operand &a = r.a;
    switch (plan_read(r)) {
    case before_read::in_place:
        break;
    case before_read::to_start:
        r.end = static_cast<std::size_t>(a.len); // at most keep_most
        std::memmove(inbuf, inbuf + a.at, r.end);
        a.at = 0;
        break;
    case before_read::out:
        move_out(a, inbuf, offset(r, a.at));
        r.end = 0;
        break;
    case before_read::empty:
        r.end = 0;
        break;
    }
    r.pos = r.end;
}

} // namespace

bool read_block(input &r)
{
    require(cap - r.end >= block && bounds_hold(r), "no room for a read, or kept columns lost");
    long n = r.in(inbuf + r.end, block);
    if (n > 0) {
        r.end += static_cast<std::size_t>(n);
        r.taken += static_cast<std::uint64_t>(n);
    } else if (n == 0)
        r.ended = true;
    else
        r.err = static_cast<int>(-n);
    require(bounds_hold(r), "a read overran the buffer");
    return n > 0;
}

bool refill(input &r)
{
    if (r.ended || r.err != 0)
        return false;
    write_out_before_wait(r);
    keep_first(r);
    return read_block(r);
}

bool skip_space(input &r)
{
    while (has_byte(r)) {
        const std::size_t from = r.pos;
        while (r.pos < r.end && is_space(inbuf[r.pos]))
            r.pos++;
        note_lines(r, from, r.pos);
        if (r.pos < r.end)
            return true;
    }
    return false;
}

const char *find_stop(const char *p, const char *end, bool zero_too)
{
    p = path().find_low(p, end);
    while (p < end && !is_space(*p) && (!zero_too || *p != '\0')) {
        const char *q = path().find_low(p + 1, end);
        require(q > p, "a scan stayed where it began"); // once a byte below 0x21
        p = q;
    }
    return p;
}

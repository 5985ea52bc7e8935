#include "driver.h"

#include "adder.h"
#include "dispatch.h"
#include "first.h"
#include "word.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Input is read into inbuf as input_bounds (driver.h) says, with room past
// its capacity for the wide loads that look at the last bytes read.
using input_bounds::block;
using input_bounds::keep_most;
using input_bounds::small_keep;
constexpr std::size_t cap = input_bounds::capacity;
constexpr std::size_t slack = 64;
static_assert(slack >= short_pairs_overread, "the short pairs' loads past the data stay in inbuf");
alignas(64) char inbuf[cap + slack];

// The input buffer: what has been read into inbuf, what of it is used, and
// the first operand of the pair being summed. Around every read (sound,
// below): the used bytes come first, pos <= end <= cap; in the buffer, the
// first operand's columns not yet summed lie among the used bytes; in the
// file, they lie in what has been read and used. Each read has a block of
// room besides, asserted before it is made.
struct input {
    const source &in;
    const readiness &ready;
    output &o;            // written out before a read that would wait
    std::size_t pos, end; // the bytes of inbuf not yet used
    int err;              // the errno of a failed read, or 0
    bool ended;           // a read has returned 0: nothing more is read after it
    first a;
    std::uint64_t taken; // bytes read from in, the last of them at inbuf + end - 1
    bool strict;         // a byte that breaks the input's form is a fault
    fault bad;           // the first such fault, its pair not yet set
};
static_assert(sizeof(input::taken) * CHAR_BIT == 64, "input is counted past 4 GiB");

// The offset in the input of inbuf + at, a byte of those read.
std::uint64_t offset(const input &r, std::size_t at) { return r.taken - (r.end - at); }

[[maybe_unused]] bool sound(const input &r)
{
    const first &a = r.a;
    const std::uint64_t used = offset(r, r.pos);
    return r.pos <= r.end && r.end <= cap && r.end <= r.taken &&
           (a.where != home::buffer || a.len == 0 || a.at + a.len <= r.pos) &&
           (a.where != home::file || a.file_at + a.len <= used);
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

before_read decide(const input &r)
{
    const first &a = r.a;
    if (a.where != home::buffer || a.len == 0)
        return before_read::empty;
    if (a.len > keep_most)
        return before_read::out;
    if (a.len <= small_keep || cap - r.end < block)
        return before_read::to_start;
    return before_read::in_place;
}

// Reads more once all that is buffered has been used, keeping the first
// operand's columns not yet summed. False at the end of input, or after a
// failed read; once a read has returned 0 or failed, none is made again: a
// terminal's end of input comes once, and another read would wait for more.
// Every read has a block of room: what stays in place leaves it (decide), and
// what moves to the start is at most keep_most bytes (input_bounds).
bool refill(input &r)
{
    if (r.ended || r.err != 0)
        return false;
    if (r.o.len > 0 && !r.ready())
        flush_lines(r.o);
    first &a = r.a;
    switch (decide(r)) {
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
    assert(cap - r.end >= block && sound(r));
    long n = r.in(inbuf + r.end, block);
    if (n > 0) {
        r.end += static_cast<std::size_t>(n);
        r.taken += static_cast<std::uint64_t>(n);
    } else if (n == 0)
        r.ended = true;
    else
        r.err = static_cast<int>(-n);
    assert(sound(r));
    return n > 0;
}

// Whether there is a byte to look at, reading when the buffer is used up.
bool more(input &r) { return r.pos < r.end || refill(r); }

// The first byte of [p, end) that ends an operand: whitespace, or with
// zero_too a zero byte; end if none does.
const char *find_stop(const char *p, const char *end, bool zero_too)
{
    p = path().find_low(p, end);
    while (p < end && !is_space(*p) && (!zero_too || *p != '\0'))
        p = path().find_low(p + 1, end);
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

// The count, strictly: after whitespace, an optional sign and decimal digits
// that whitespace or the end of input ends, and no more than 2^63 - 1; -0 is 0.
// Anything else is a fault, and 0 is returned.
long long read_strict_count(input &r)
{
    auto wrong = [&](flaw what, std::uint64_t at) {
        r.bad = {what, 0, 0, at};
        return 0LL;
    };
    if (!skip_space(r))
        return wrong(flaw::no_count, r.taken);
    const std::uint64_t sign = offset(r, r.pos);
    bool minus = inbuf[r.pos] == '-', digits = false;
    if (minus || inbuf[r.pos] == '+')
        r.pos++;
    long long n = 0;
    for (; more(r) && inbuf[r.pos] >= '0' && inbuf[r.pos] <= '9'; r.pos++, digits = true) {
        int d = inbuf[r.pos] - '0';
        if (minus && d != 0)
            return wrong(flaw::count_negative, sign);
        if (n > (LLONG_MAX - d) / 10)
            return wrong(flaw::count_too_large, offset(r, r.pos));
        n = n * 10 + d;
    }
    if (r.pos == r.end && r.err == 0) // the input has ended
        return digits ? n : wrong(flaw::no_count, r.taken);
    if (r.pos < r.end && (!digits || !is_space(inbuf[r.pos])))
        return wrong(flaw::count_not_digit, offset(r, r.pos));
    return n;
}

// Reads a token whose first byte is at r.pos, up to the whitespace after it,
// which is left unused; take is given each piece of the operand the token
// holds, the bytes before its first zero byte.
// Strict, the token must be digits: at the first byte that is neither a digit
// nor the whitespace after them, the fault is set and the token left there.
template <class Take> void read_operand(input &r, Take take)
{
    bool zero = false;
    for (;;) {
        const char *p = inbuf + r.pos;
        const char *q =
            r.strict ? path().find_nondigit(p, inbuf + r.end) : find_stop(p, inbuf + r.end, !zero);
        if (!zero && q > p)
            take(p, static_cast<std::size_t>(q - p));
        r.pos = static_cast<std::size_t>(q - inbuf);
        if (r.pos < r.end) {
            if (is_space(*q))
                return;
            if (r.strict) {
                r.bad = {flaw::not_digit, 0, 0, offset(r, r.pos)};
                return;
            }
            zero = true;
            r.pos++;
        } else if (!refill(r)) {
            return;
        }
    }
}

// Sums n columns of the first operand, from its first not yet summed, and of
// b (null: zeros, n then at most the first operand's columns left). Stops
// short, with the error set, when the first operand cannot be read again.
char *add_first(input &r, const char *b, std::size_t n, int &carry, char *out)
{
    while (n > 0 && r.a.len > 0) {
        std::size_t m = 0;
        const char *p = take(r.a, inbuf, n, m, r.err);
        if (p == nullptr)
            return out;
        out = add_run(p, b, m, carry, out);
        b = b != nullptr ? b + m : nullptr;
        n -= m;
    }
    return n > 0 ? add_run(b, nullptr, n, carry, out) : out;
}

// Columns at a time that fit the output buffer, of at most 2 bytes each.
constexpr std::size_t piece = out_block / 4;

// Sums the pair whose first operand starts at r.pos: the first is kept where
// it fits (first.h), the second summed against it as it is read. False, with nothing written
// for the pair, when the input ends before its second operand starts or fails before it ends,
// or strict input breaks its form; such a failure leaves out what is not yet written of its sum.
bool sum_pair(input &r, bool last)
{
    r.a = starting_at(r.pos);
    read_operand(r, [&](const char *p, std::size_t n) { append(r.a, p, n); });
    if (r.bad.what != flaw::none || !skip_space(r))
        return false;
    output &o = r.o;
    const std::uint64_t mark = o.sent + o.len;
    int carry = 0;
    read_operand(r, [&](const char *p, std::size_t n) {
        for (std::size_t m = 0; n > 0 && o.err == 0 && r.err == 0; p += m, n -= m) {
            m = std::min(n, piece);
            commit(o, add_first(r, p, m, carry, reserve(o, 2 * m)));
        }
    });
    while (r.a.len > 0 && o.err == 0 && r.err == 0 && r.bad.what == flaw::none) {
        std::size_t m = upto(piece, r.a.len);
        commit(o, add_first(r, nullptr, m, carry, reserve(o, 2 * m)));
    }
    if (r.err != 0 || r.bad.what != flaw::none) {
        if (mark >= o.sent) // nothing of the sum has gone out yet: none of it will
            o.len = static_cast<std::size_t>(mark - o.sent);
        return false;
    }
    put_carry(o, carry);
    if (!last)
        put(o, "\n");
    return true;
}

// Sums the pairs that fit a window each, as many as there are from r.pos.
void sum_short_pairs(input &r, long long &count)
{
    const char *p = inbuf + r.pos;
    char *out = reserve(r.o, 64);
    path().short_pairs(p, inbuf + r.end, count, out, room_end());
    commit(r.o, out);
    r.pos = static_cast<std::size_t>(p - inbuf);
}

} // namespace

namespace {

// Strict, the fault that ends a run cut short in a pair by the end of input,
// unless the pair broke the input's form first or a read failed.
void ended_early(input &r, bool counted, bool between_pairs)
{
    if (r.strict && r.bad.what == flaw::none && r.err == 0 && (counted || !between_pairs))
        r.bad = {flaw::ends, 0, 0, r.taken};
}

} // namespace

outcome sum_input(const source &in, const sink &out, reading how, const readiness &ready)
{
    output o{out, 0, 0};
    input r{in, ready, o, 0, 0, 0, false, {}, 0, how.strict, {}};
    const fault none{};
    long long count = 0, of = 0;
    try {
        // Uncounted, the count never comes down to the last pair's 1.
        count = !how.counted ? LLONG_MAX : how.strict ? read_strict_count(r) : read_count(r);
        of = count;
        while (count > 0 && o.err == 0) {
            sum_short_pairs(r, count);
            if (count == 0)
                break;
            if (!skip_space(r)) {
                ended_early(r, how.counted, true);
                break;
            }
            if (!sum_pair(r, count == 1)) {
                ended_early(r, how.counted, false);
                break; // a pair cut short by the end of input, by a failed read, or by a fault
            }
            count--;
        }
    } catch (const std::bad_alloc &) {
        flush(o);
        return {side::memory, ENOMEM, 0, none};
    }
    flush(o);
    if (o.err != 0)
        return {side::output, o.err, r.end - r.pos, none};
    if (r.err != 0)
        return {side::input, r.err, 0, none};
    if (r.bad.what != flaw::none) {
        fault f = r.bad;
        if (f.what == flaw::not_digit || f.what == flaw::ends) {
            f.pair = of - count + 1;
            f.of = how.counted ? of : 0;
        }
        return {side::malformed, 0, 0, f};
    }
    return {side::none, 0, r.end - r.pos, none};
}

outcome sum_cases(const source &in, const sink &out, const readiness &ready)
{
    return sum_input(in, out, {true, false}, ready);
}

outcome sum_pairs(const source &in, const sink &out, const readiness &ready)
{
    return sum_input(in, out, {false, false}, ready);
}

std::string reason(const fault &f)
{
    const std::string pair = "pair " + std::to_string(f.pair);
    const std::string of = f.of > 0 ? " of " + std::to_string(f.of) : "";
    // In the order of flaw, from none.
    const std::string what[] = {"",
                                "no count",
                                "count: not a digit",
                                "count: negative",
                                "count: too large",
                                pair + ": not a digit",
                                "input ends in " + pair + of};
    static_assert(static_cast<std::size_t>(flaw::ends) + 1 == std::size(what));
    return what[static_cast<std::size_t>(f.what)] + " at byte " + std::to_string(f.at);
}

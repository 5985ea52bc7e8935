#include "driver.h"

#include "adder.h"
#include "count.h"
#include "dispatch.h"
#include "first.h"
#include "where.h"
#include "word.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

namespace {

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
    static_assert(sizeof(mark) * CHAR_BIT == 64, "the output is counted past 4 GiB");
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
    const std::size_t from = r.pos;
    r.pos = static_cast<std::size_t>(p - inbuf);
    note_lines(r, from, r.pos);
}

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
    r.note = how.strict && !rereadable();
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
        return {side::out_of_memory, ENOMEM, 0, none};
    }
    flush(o);
    if (o.err != 0)
        return {side::output, o.err, r.end - r.pos, none};
    if (r.err != 0)
        return {side::input, r.err, 0, none};
    if (r.bad.what != flaw::none) {
        fault f = r.bad;
        locate(r, f);
        if (f.what == flaw::not_digit || f.what == flaw::ends) {
            f.pair = of - count + 1;
            f.of = how.counted ? of : 0;
        }
        return {side::bad_input, 0, 0, f};
    }
    return {side::none, 0, r.end - r.pos, none};
}

#include "driver.h"

#include "adder.h"
#include "count.h"
#include "dispatch.h"
#include "first.h"
#include "lines.h"
#include "where.h"
#include "word.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

namespace {

// What --strict keeps as the input is used: the first fault, its pair not yet
// set, and from input that cannot be read again the line feeds of the bytes
// used (note_lines, input.h).
struct strict_check {
    bool on;
    fault bad;
    bool noting;
    lines seen;
};

// Where the line feeds are noted, or null where they are not.
lines *noted(strict_check &check) { return check.noting ? &check.seen : nullptr; }

bool faulty(const strict_check &check) { return check.bad.what != flaw::none; }

// Reads a token whose first byte is at buf.pos, up to the whitespace after it,
// which is left unused, first being the operand whose columns the buffer
// keeps; use is given each piece of the operand the token holds, the bytes
// before its first zero byte.
// Strict, with bad not null, the token must be digits: at the first byte that
// is neither a digit nor the whitespace after them, bad is set and the token
// left there.
template <class Use>
void read_operand(input &buf, const supply &from, first_operand &first, fault *bad, Use use)
{
    const kernels &k = path();
    bool zero = false;
    for (;;) {
        const char *p = inbuf + buf.pos;
        const char *q = bad != nullptr ? k.find_nondigit(p, inbuf + buf.end)
                                       : find_stop(p, inbuf + buf.end, !zero, k.find_low);
        if (!zero && q > p)
            use(p, static_cast<std::size_t>(q - p));
        buf.pos = static_cast<std::size_t>(q - inbuf);
        if (buf.pos < buf.end) {
            if (is_space(*q))
                return;
            if (bad != nullptr) {
                *bad = {flaw::not_digit, 0, 0, offset(buf, buf.pos)};
                return;
            }
            zero = true;
            buf.pos++;
        } else if (!refill(buf, from, first)) {
            return;
        }
    }
}

// Sums n columns of the first operand, from its first not yet summed, and of
// b (null: zeros, n then at most the first operand's columns left). Stops
// short, with err set, when the first operand cannot be read again.
char *add_first(first_operand &first, const rereader &again, const char *b, std::size_t n,
                int &carry, char *out, int &err)
{
    while (n > 0 && first.len > 0) {
        std::size_t m = 0;
        const char *p = take(first, inbuf, again, n, m, err);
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

// Sums the pair whose first operand starts at buf.pos: the first is kept where
// it fits (first.h), the second summed against it as it is read. False, with nothing written
// for the pair, when the input ends before its second operand starts or fails before it ends,
// or strict input breaks its form; such a failure leaves out what is not yet written of its sum.
bool add_operands(input &buf, const supply &from, strict_check &check, bool last)
{
    fault *bad = check.on ? &check.bad : nullptr;
    first_operand first = starting_at(buf.pos);
    read_operand(buf, from, first, bad, [&](const char *p, std::size_t n) { append(first, p, n); });
    if (faulty(check) || !skip_space(buf, from, first, noted(check)))
        return false;
    output &sums = from.sums;
    const std::uint64_t mark = sums.sent + sums.len;
    static_assert(sizeof(mark) * CHAR_BIT == 64, "the output is counted past 4 GiB");
    int carry = 0;
    read_operand(buf, from, first, bad, [&](const char *p, std::size_t n) {
        for (std::size_t m = 0; n > 0 && sums.err == 0 && buf.err == 0; p += m, n -= m) {
            m = std::min(n, piece);
            commit(sums, add_first(first, from.again, p, m, carry, reserve(sums, 2 * m), buf.err));
        }
    });
    while (first.len > 0 && sums.err == 0 && buf.err == 0 && !faulty(check)) {
        std::size_t m = upto(piece, first.len);
        commit(sums,
               add_first(first, from.again, nullptr, m, carry, reserve(sums, 2 * m), buf.err));
    }
    if (buf.err != 0 || faulty(check)) {
        if (mark >= sums.sent) // nothing of the sum has gone out yet: none of it will
            sums.len = static_cast<std::size_t>(mark - sums.sent);
        return false;
    }
    put_carry(sums, carry);
    if (!last)
        put(sums, "\n");
    return true;
}

// Sums the pairs that fit a window each, as many as there are from buf.pos.
void sum_short_pairs(input &buf, output &sums, long long &count, lines *noted)
{
    const char *p = inbuf + buf.pos;
    char *out = reserve(sums, 64);
    path().short_pairs(p, inbuf + buf.end, count, out, room_end());
    commit(sums, out);
    const std::size_t start = buf.pos;
    buf.pos = static_cast<std::size_t>(p - inbuf);
    note_lines(noted, buf, start, buf.pos);
}

// Strict, the fault that ends a run cut short in a pair by the end of input,
// unless the pair broke the input's form first or a read failed.
void ended_early(strict_check &check, const input &buf, bool counted, bool between_pairs)
{
    if (check.on && !faulty(check) && buf.err == 0 && (counted || !between_pairs))
        check.bad = {flaw::ends, 0, 0, buf.taken};
}

} // namespace

outcome sum_input(const source &in, const rereader &again, const sink &out, reading how,
                  const readiness &ready)
{
    output sums{out, 0, 0};
    const supply from{in, again, ready, sums};
    input buf{0, 0, 0, false, 0};
    strict_check check{how.strict, {}, how.strict && !again, {}};
    const fault none{};
    long long count = 0, of = 0;
    try {
        // Uncounted, the count never comes down to the last pair's 1.
        count = !how.counted ? LLONG_MAX
                : how.strict ? read_strict_count(buf, from, noted(check), check.bad)
                             : read_count(buf, from);
        of = count;
        while (count > 0 && sums.err == 0) {
            sum_short_pairs(buf, sums, count, noted(check));
            if (count == 0)
                break;
            if (!skip_space(buf, from, noted(check))) {
                ended_early(check, buf, how.counted, true);
                break;
            }
            if (!add_operands(buf, from, check, count == 1)) {
                ended_early(check, buf, how.counted, false);
                break; // a pair cut short by the end of input, by a failed read, or by a fault
            }
            count--;
        }
    } catch (const std::bad_alloc &) {
        flush(sums);
        return {side::too_long, ENOMEM, 0, none};
    }
    flush(sums);
    if (sums.err != 0)
        return {side::output, sums.err, buf.end - buf.pos, none};
    if (buf.err != 0)
        return {side::input, buf.err, 0, none};
    if (faulty(check)) {
        fault f = check.bad;
        locate(buf, from, noted(check), f);
        if (f.what == flaw::not_digit || f.what == flaw::ends) {
            f.pair = of - count + 1;
            f.of = how.counted ? of : 0;
        }
        return {side::bad_input, 0, 0, f};
    }
    return {side::none, 0, buf.end - buf.pos, none};
}

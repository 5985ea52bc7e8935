/*
 * Reads the count a byte at a time from inbuf, asking has_byte before each digit. The lenient
 * reader clamps what is too large; the strict one stops at the first flaw, recording its kind and
 * input offset.
 */
#include "count.h"

#include "word.h"

#include <climits>

long long read_count(input &buf, const supply &from)
{
    if (!skip_space(buf, from, nullptr))
        return 0;
    bool minus = false;
    if (inbuf[buf.pos] == '+' || inbuf[buf.pos] == '-') {
        minus = inbuf[buf.pos] == '-';
        buf.pos++;
    }
    long long n = 0;
    while (has_byte(buf, from) && inbuf[buf.pos] >= '0' && inbuf[buf.pos] <= '9') {
        int d = inbuf[buf.pos] - '0';
        // Tested before multiplying, so n cannot overflow: 922337203685477580 still takes a 7, but
        // an 8 gives LLONG_MAX, which further digits leave unchanged.
        n = n > (LLONG_MAX - d) / 10 ? LLONG_MAX : n * 10 + d;
        buf.pos++;
    }
    return minus ? -n : n;
}

long long read_strict_count(input &buf, const supply &from, lines *noted, fault &bad)
{
    auto wrong = [&](flaw what, std::uint64_t at) {
        bad = {what, 0, 0, at};
        return 0LL;
    };
    if (!skip_space(buf, from, noted))
        return wrong(flaw::no_count, buf.taken);
    const std::uint64_t sign = offset(buf, buf.pos);
    bool minus = inbuf[buf.pos] == '-', digits = false;
    if (minus || inbuf[buf.pos] == '+')
        buf.pos++;
    long long n = 0;
    for (; has_byte(buf, from) && inbuf[buf.pos] >= '0' && inbuf[buf.pos] <= '9';
         buf.pos++, digits = true) {
        int d = inbuf[buf.pos] - '0';
        // Only zeros pass after a minus, so n needs no negating: -0 gives 0, -05 is refused at its
        // sign.
        if (minus && d != 0)
            return wrong(flaw::count_negative, sign);
        if (n > (LLONG_MAX - d) / 10)
            return wrong(flaw::count_too_large, offset(buf, buf.pos));
        n = n * 10 + d;
    }
    if (buf.pos == buf.end && buf.err == 0) // the input has ended
        return digits ? n : wrong(flaw::no_count, buf.taken);
    if (buf.pos < buf.end && !digits && is_space(inbuf[buf.pos])) // a sign alone
        return wrong(flaw::no_count, offset(buf, buf.pos));
    if (buf.pos < buf.end && (!digits || !is_space(inbuf[buf.pos])))
        return wrong(flaw::count_not_digit, offset(buf, buf.pos));
    // Also reached when buf.err ended the bytes: bad is then left unset, and only buf.err tells.
    return n;
}

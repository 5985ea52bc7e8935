#include "count.h"

#include "word.h"

#include <climits>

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
    while (has_byte(r) && inbuf[r.pos] >= '0' && inbuf[r.pos] <= '9') {
        int d = inbuf[r.pos] - '0';
        n = n > (LLONG_MAX - d) / 10 ? LLONG_MAX : n * 10 + d;
        r.pos++;
    }
    return minus ? -n : n;
}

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
    for (; has_byte(r) && inbuf[r.pos] >= '0' && inbuf[r.pos] <= '9'; r.pos++, digits = true) {
        int d = inbuf[r.pos] - '0';
        if (minus && d != 0)
            return wrong(flaw::count_negative, sign);
        if (n > (LLONG_MAX - d) / 10)
            return wrong(flaw::count_too_large, offset(r, r.pos));
        n = n * 10 + d;
    }
    if (r.pos == r.end && r.err == 0) // the input has ended
        return digits ? n : wrong(flaw::no_count, r.taken);
    if (r.pos < r.end && !digits && is_space(inbuf[r.pos])) // a sign alone
        return wrong(flaw::no_count, offset(r, r.pos));
    if (r.pos < r.end && (!digits || !is_space(inbuf[r.pos])))
        return wrong(flaw::count_not_digit, offset(r, r.pos));
    return n;
}

// The driver's behaviour built the simplest way, on the whole input at once,
// with the tests' one plain sum (columns.h). The fuzzer holds the program to it.
#pragma once

#include "columns.h"
#include "dispatch.h"
#include "driver.h"
#include "fault.h"
#include "input.h"
#include "memory_io.h"
#include "output.h"
#include "reread.h"
#include "scoped_path.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

inline bool is_blank(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// The driver with a count (revsum) or without (revsum --pairs), not strict,
// on input that cannot be read again.
inline outcome sum_cases(const source &in, const sink &out, const readiness &ready = always_ready)
{
    return sum_input(in, {}, out, {true, false}, ready);
}
inline outcome sum_pairs(const source &in, const sink &out, const readiness &ready = always_ready)
{
    return sum_input(in, {}, out, {false, false}, ready);
}

struct ran {
    std::string out;
    outcome result;
    std::size_t taken; // bytes the source handed over
};

// Runs the driver on input handed over in reads of the sizes that chunk gives,
// the input ready before a read when ready says so; with a count and not
// strict unless how says otherwise; where again is not empty, read again with
// it as a file is.
template <class Chunk>
ran drive(std::string_view input, Chunk chunk, const readiness &ready = always_ready,
          reading how = {true, false}, const rereader &again = {})
{
    ran r{};
    r.result =
        sum_input(memory_source(input, chunk, r.taken), again, memory_sink(r.out), how, ready);
    return r;
}

// The output for input, and in used the bytes used of it.
inline std::string reference_sums(std::string_view in, std::size_t &used)
{
    std::size_t i = 0;
    auto skip = [&] {
        while (i < in.size() && is_blank(in[i]))
            i++;
    };
    skip();
    bool minus = false;
    if (i < in.size() && (in[i] == '-' || in[i] == '+'))
        minus = in[i++] == '-';
    long long count = 0;
    for (; i < in.size() && in[i] >= '0' && in[i] <= '9'; i++)
        count = count > (LLONG_MAX - 9) / 10 ? LLONG_MAX : count * 10 + (in[i] - '0');
    if (minus)
        count = -count;
    used = i;
    std::string out;
    auto token = [&] {
        skip();
        std::size_t start = i;
        while (i < in.size() && !is_blank(in[i]))
            i++;
        std::string_view t = in.substr(start, i - start);
        return t.substr(0, std::min(t.size(), t.find('\0'))); // up to a zero byte
    };
    for (; count > 0; count--) {
        skip();
        std::string_view a = token();
        skip();
        if (i == in.size()) { // the input ends before the pair is whole: all of it was read
            used = i;
            break;
        }
        std::string_view b = token();
        used = i;
        out += plain_sum(a, b);
        if (count != 1)
            out += '\n';
    }
    return out;
}

// What a strict run gives: the sums before the first fault, each with its line
// feed; the digits of the faulty pair's sum that were summed before the fault,
// one for each digit of its second operand before it, which may follow them
// when they had begun to go out; the message, empty for input that is well
// formed; and then, in used, the bytes used of the input.
struct strict_sums {
    std::string out, partial, message;
    std::size_t used;
};

// Where byte at of in is, as an editor counts: "line 3, column 6 (byte 12)".
inline std::string place(std::string_view in, std::size_t at)
{
    const std::string_view before = in.substr(0, at);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lf = before.rfind('\n');
    const std::size_t column = lf == before.npos ? at + 1 : at - lf;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(at) + ")";
}

// Byte at of in, which is no digit, as a message names it.
inline std::string shown(std::string_view in, std::size_t at)
{
    if (at == 0 && in.starts_with("\xEF\xBB\xBF"))
        return "a UTF-8 byte order mark";
    const auto c = static_cast<unsigned char>(in[at]);
    if (c >= 0x21 && c <= 0x7e)
        return std::string("'") + in[at] + "'";
    const char *hex = "0123456789ABCDEF";
    return std::string("\\x") + hex[c >> 4] + hex[c & 15];
}

inline strict_sums reference_strict(std::string_view in, bool counted)
{
    strict_sums s{};
    std::size_t i = 0;
    auto fault = [&](const std::string &what, std::size_t at) {
        s.message = what + " at " + place(in, at);
        return s;
    };
    auto digit = [&](std::size_t j) { return j < in.size() && in[j] >= '0' && in[j] <= '9'; };
    auto ended = [&](std::size_t j) { return j == in.size() || is_blank(in[j]); };
    auto skip = [&] {
        while (i < in.size() && is_blank(in[i]))
            i++;
    };
    long long count = LLONG_MAX;
    if (counted) {
        skip();
        const std::size_t sign = i;
        bool minus = i < in.size() && in[i] == '-';
        if (minus || (i < in.size() && in[i] == '+'))
            i++;
        if (i == in.size())
            return fault("no count", i);
        const std::size_t first = i;
        for (count = 0; digit(i); i++) {
            int d = in[i] - '0';
            if (minus && d != 0)
                return fault("count: negative", sign);
            if (count > (LLONG_MAX - d) / 10)
                return fault("count: too large", i);
            count = count * 10 + d;
        }
        if (i == first && ended(i)) // a sign alone
            return fault("no count", i);
        if (i == first || !ended(i))
            return fault("count: " + shown(in, i) + " is not a digit", i);
    }
    s.used = i;
    for (long long nth = 1; nth <= count; nth++) {
        const std::string pair = "pair " + std::to_string(nth);
        const std::string ends =
            "input ends in " + pair + (counted ? " of " + std::to_string(count) : "");
        skip();
        if (i == in.size()) {
            if (counted)
                return fault(ends, i);
            s.used = i;
            break;
        }
        const std::size_t a0 = i;
        while (digit(i))
            i++;
        if (!ended(i))
            return fault(pair + ": " + shown(in, i) + " is not a digit", i);
        std::string_view a = in.substr(a0, i - a0);
        skip();
        if (i == in.size())
            return fault(ends, i);
        const std::size_t b0 = i;
        while (digit(i))
            i++;
        std::string_view b = in.substr(b0, i - b0);
        if (!ended(i)) {
            s.partial.resize(2 * b.size());
            int carry = 0;
            const char *end = add_columns_plain(a, b, 0, b.size(), carry, s.partial.data());
            s.partial.resize(static_cast<std::size_t>(end - s.partial.data()));
            return fault(pair + ": " + shown(in, i) + " is not a digit", i);
        }
        s.out += plain_sum(a, b);
        if (!counted || nth != count)
            s.out += '\n';
        s.used = i;
    }
    return s;
}

// Whether a strict run gave what the reference says, down to the bytes it
// left unused when the input is well formed; what differs, in why. The
// faulty pair's first digits may follow only where they could have begun to
// go out: where the output buffer, holding at most the sums before them and
// them, with room asked for two bytes a column of them, overflowed.
inline bool strictly_as(const strict_sums &want, const ran &r, std::string &why)
{
    const bool could_begin = want.out.size() + 3 * want.partial.size() > out_block;
    const bool whole = r.out == want.out, begun = could_begin && r.out == want.out + want.partial;
    const bool failed = !want.message.empty();
    why.clear();
    if (!whole && !begun)
        why.append(std::to_string(r.out.size()))
            .append(" bytes out against ")
            .append(std::to_string(want.out.size()))
            .append("; ");
    if (r.result.failed != (failed ? side::bad_input : side::none))
        why.append("failed ")
            .append(std::to_string(static_cast<int>(r.result.failed)))
            .append("; ");
    else if (failed && reason(r.result.bad) != want.message)
        why.append("'")
            .append(reason(r.result.bad))
            .append("' against '")
            .append(want.message)
            .append("'; ");
    else if (!failed && r.taken - r.result.unread != want.used)
        why.append(std::to_string(r.taken - r.result.unread))
            .append(" bytes used against ")
            .append(std::to_string(want.used));
    return why.empty();
}

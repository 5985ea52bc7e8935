// The driver's behaviour built the simplest way, on the whole input at once,
// with sums from the plain column loop. The fuzzer holds the program to it.
#pragma once

#include "adder.h"
#include "dispatch.h"
#include "driver.h"
#include "memory_io.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

inline bool is_blank(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// Runs check on each path this machine can run, by name, the word path
// first: every fast path is held to the same cases as the portable one. The
// widest is left in use, as at start-up.
template <class Check> void on_each_path(Check check)
{
    for (const kernels *k : runnable_paths()) {
        use_path(k->name);
        check();
    }
}

// The sum by the column loop alone.
inline std::string plain_sum(std::string_view a, std::string_view b)
{
    std::size_t cols = std::max(a.size(), b.size());
    std::string out(2 * cols, '\0');
    int carry = 0;
    const char *end = add_columns_plain(a, b, 0, cols, carry, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return carry != 0 ? out + std::to_string(carry) : out;
}

struct ran {
    std::string out;
    outcome result;
    std::size_t taken; // bytes the source handed over
};

// Runs the driver on input handed over in reads of the sizes that chunk gives,
// the input ready before a read when ready says so.
template <class Chunk>
ran drive(std::string_view input, Chunk chunk, const readiness &ready = always_ready)
{
    ran r{};
    r.result = sum_cases(memory_source(input, chunk, r.taken), memory_sink(r.out), ready);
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

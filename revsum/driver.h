// The case driver: a count, then that many pairs of operands, one sum each.
#pragma once

#include "output.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads up to n bytes into p: the count read, 0 at end of input, or -errno.
using source = std::function<long(char *p, std::size_t n)>;
// Whether a read would return now rather than wait for input.
using readiness = std::function<bool()>;
// Input that never waits, as a file's or memory's.
inline bool always_ready() { return true; }

enum class side : std::uint8_t { none, input, output, memory };

struct outcome {
    side failed;        // where the run failed, if it did
    int err;            // the errno of that failure
    std::size_t unread; // bytes read from in past the last one used
};

// Reads the count and the cases from in and writes their sums to out, a line
// feed after each but the last announced one. Stops at end of input, and as
// soon as the last announced pair has been read, reading nothing after it.
// Output goes out in blocks, and before a read that would wait, all that is
// pending up to its last line feed: no finished sum is held back while the
// input is idle, and none shows up in part unless it fills a block. An
// operand too long for the memory to hold ends the run as a failure.
outcome sum_cases(const source &in, const sink &out, const readiness &ready = always_ready);

// The same with no count: every pair up to the end of input is summed, and
// every sum ends with a line feed, so that runs over parts of the input join.
outcome sum_pairs(const source &in, const sink &out, const readiness &ready = always_ready);

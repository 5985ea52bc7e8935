// The case driver: a count, then that many pairs of operands, one sum each.
#pragma once

#include "output.h"
#include "reread.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The input buffer's bounds. Input is read block bytes at a time, after what
// is kept of the pair being summed: its first operand's columns not yet
// summed, up to keep_most bytes of them, which stay in place while the next
// read fits behind them and are moved to the start when they are at most
// small_keep bytes or it would not. A longer one is held outside the buffer
// (first.h). No read goes past capacity bytes from the buffer's start.
namespace input_bounds {
constexpr std::size_t block = std::size_t{128} * 1024;
constexpr std::size_t keep_most = std::size_t{256} * 1024;
constexpr std::size_t small_keep = 4096;
constexpr std::size_t capacity = 4 * keep_most + block;
static_assert(keep_most + block <= capacity,
              "a kept operand moved to the start leaves a read's room");
static_assert(small_keep < keep_most);
} // namespace input_bounds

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

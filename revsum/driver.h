// The case driver: a count, then that many pairs of operands, one sum each.
#pragma once

#include "output.h"
#include "reread.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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

// Where a run failed: malformed is strict input that is not a count and its
// pairs of digits (fault, below).
enum class side : std::uint8_t { none, input, output, memory, malformed };

// What strict reading found wrong first, and where: at is the offset of the
// first byte that is wrong, from 0 at the first byte read, or of the end of
// input when it ends too soon.
enum class flaw : std::uint8_t {
    none,
    no_count,        // the input ends before the count has a digit
    count_not_digit, // a byte in the count, or just after its sign, that no count holds
    count_negative,  // a count below 0: at is its sign's
    count_too_large, // a count of more pairs than any input can hold: at is the digit past 2^63 - 1
    not_digit,       // a byte in an operand that is no digit, the zero byte too
    ends,            // the input ends before the pair's second operand
};

struct fault {
    flaw what;
    long long pair, of; // the pair, from 1, and the count of them; of is 0 with no count
    std::uint64_t at;
};

struct outcome {
    side failed;        // where the run failed, if it did
    int err;            // the errno of that failure
    std::size_t unread; // bytes read from in past the last one used
    fault bad;          // what was wrong, when failed is malformed
};

// The message for a fault, without the program's name: "pair 3: not a digit
// at byte 17", "input ends in pair 5 of 6 at byte 90", "no count at byte 0".
std::string reason(const fault &f);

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

// How a run reads: with a count (sum_cases) or not (sum_pairs); strict, the
// input must be a count, an optional sign and decimal digits ended by
// whitespace or the end of input, and that many pairs of operands of decimal
// digits only (with no count, pairs to the end, every pair whole). The first
// byte that breaks this, or an end of input before the last pair, ends the
// run as malformed, after the sums before that pair; of its own sum nothing
// is written unless some of it had gone out, as after a failed read. Input
// that is well formed gives the same bytes, and leaves the same bytes unread,
// as when not strict.
struct reading {
    bool counted, strict;
};
outcome sum_input(const source &in, const sink &out, reading how,
                  const readiness &ready = always_ready);

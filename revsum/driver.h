// The case driver: a count, then that many pairs of operands, one sum each.
#pragma once

#include "fault.h"
#include "input.h"
#include "output.h"
#include "reread.h"

#include <cstddef>
#include <cstdint>

// Where a run failed: too_long is an operand longer than the memory holds,
// bad_input strict input that is not a count and its pairs of digits (fault.h).
enum class side : std::uint8_t { none, input, output, too_long, bad_input };

struct outcome {
    side failed;        // where the run failed, if it did
    int err;            // the errno of that failure
    std::size_t unread; // bytes read from in past the last one used
    fault bad;          // what was wrong, when failed is bad_input
};

// How a run reads: with a count or not, and strict or not.
struct reading {
    bool counted, strict;
};

// Reads the count and the cases from in and writes their sums to out, a line
// feed after each but the last announced one. Stops at end of input, and as
// soon as the last announced pair has been read, reading nothing after it.
// With no count, every pair up to the end of input is summed, and every sum
// ends with a line feed, so that runs over parts of the input join.
// Where in is a file, again reads it at an offset (reread.h), so that a first
// operand too long to keep in the buffer is read there again rather than
// held in memory; empty, it is held.
// Output goes out in blocks, and before a read that would wait, all that is
// pending up to its last line feed: no finished sum is held back while the
// input is idle, and none shows up in part unless it fills a block.
// Strict, the input must be a count, an optional sign and decimal digits
// ended by whitespace or the end of input, and that many pairs of operands of
// decimal digits only (with no count, pairs to the end, every pair whole).
// The first byte that breaks this, or an end of input before the last pair,
// ends the run as bad input, after the sums before that pair; of its own sum
// nothing is written unless some of it had gone out, as after a failed read.
// Input that is well formed gives the same bytes, and leaves the same bytes
// unread, as when not strict.
outcome sum_input(const source &in, const rereader &again, const sink &out, reading how,
                  const readiness &ready = always_ready);

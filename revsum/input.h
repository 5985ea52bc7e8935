// The input buffer: what has been read of standard input and not yet used,
// and the first operand's columns that stay in it while they fit.
#pragma once

#include "first.h"
#include "kernels.h"
#include "lines.h"
#include "output.h"
#include "reread.h"

#include <climits>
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
// Room past the capacity for the wide loads that look at the last bytes read.
constexpr std::size_t slack = 64;
static_assert(slack >= short_pairs_overread, "the short pairs' loads past the data stay in inbuf");
} // namespace input_bounds

// Reads up to n bytes into p: the count read, 0 at end of input, or -errno.
using source = std::function<long(char *p, std::size_t n)>;
// Whether a read would return now rather than wait for input.
using readiness = std::function<bool()>;
// Input that never waits, as a file's or memory's.
inline bool always_ready() { return true; }

// Where the buffer is filled from: the reads of the input, its reads again
// where it is a file (empty where it is not), whether a read would wait, and
// the output, whose ended lines go out before a read that would.
struct supply {
    const source &in;
    const rereader &again;
    const readiness &ready;
    output &sums;
};

// Input is read into inbuf as input_bounds says.
extern char inbuf[input_bounds::capacity + input_bounds::slack];

// What has been read into inbuf, and what of it is used. Around every read
// (bounds_hold, input.cpp): the used bytes come first, pos <= end <=
// capacity, and each read has a block of room besides; a first operand's
// columns not yet summed lie among the used bytes where they are in the
// buffer, and in what has been read and used where they are in the file.
struct input {
    std::size_t pos, end; // the bytes of inbuf not yet used
    std::uint64_t taken;  // bytes read from the input, the last of them at inbuf + end - 1
    bool ended;           // a read has returned 0: nothing more is read after it
    int err;              // the errno of a failed read, or 0
};
static_assert(sizeof(input::taken) * CHAR_BIT == 64, "input is counted past 4 GiB");

// The offset in the input of inbuf + at, a byte of those read.
std::uint64_t offset(const input &buf, std::size_t at);

// Reads more once all that is buffered has been used, keeping the first
// operand's columns not yet summed. False at the end of input, or after a
// failed read; once a read has returned 0 or failed, none is made again: a
// terminal's end of input comes once, and another read would wait for more.
bool refill(input &buf, const supply &from, first_operand &first);

// The same where no operand is being read, so that nothing is kept.
bool refill(input &buf, const supply &from);

// Whether there is a byte to look at, reading when the buffer is used up.
bool has_byte(input &buf, const supply &from);

// Notes the line feeds of inbuf[from, to), bytes just used, in noted, when
// it is not null. Only whitespace holds line feeds, so the bytes that a run
// steps over between tokens are all that it notes, the tokens' own left
// uncounted; where the input can be read again nothing is noted, and its line
// feeds are counted once a fault is found (where.h). Either way input that is
// well formed is read about as fast as without.
void note_lines(lines *noted, const input &buf, std::size_t from, std::size_t to);

// Uses the whitespace from buf.pos, its line feeds noted as note_lines says:
// whether a byte that is not whitespace follows.
bool skip_space(input &buf, const supply &from, first_operand &first, lines *noted);
bool skip_space(input &buf, const supply &from, lines *noted);

// One read from in into the room after buf.end, first being the operand whose
// columns the buffer keeps: false at the end of input or after a failed read.
bool read_block(input &buf, const source &in, const first_operand &first);

// The first byte of [p, end) that ends an operand: whitespace, or with
// zero_too a zero byte; end if none does. The bytes below 0x21 are found by
// find_low, the path's kernel unless a test gives its own.
const char *find_stop(const char *p, const char *end, bool zero_too,
                      const char *(*find_low)(const char *, const char *));

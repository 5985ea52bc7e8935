// The name listing: a header, one line per name with its code, a closing line.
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

enum class side : std::uint8_t { none, input, output };

struct outcome {
    side failed; // where the run failed, if it did
    int err;     // the errno of that failure
};

// Lists every name read from in on out. Output goes out in blocks, and before
// a read that would wait, all that is pending up to its last line feed: no
// finished line is held back while the input is idle, and a partial one waits
// for its end, a full block or the end of input. A read failure ends the
// listing with the lines of the names that whitespace ended before it, without
// the closing line: nothing of a line shorter than a block goes out before it
// has ended. A write failure ends the run at once. The letter code table must
// have been filled.
outcome list_names(const source &in, const sink &out, const readiness &ready = always_ready);

// The same without the header and the closing line: only the names' lines,
// which listings of parts of the input can be joined from.
outcome list_name_lines(const source &in, const sink &out, const readiness &ready = always_ready);

// The names' lines alone in tab-separated form: each name, a tab, its code and
// a line feed, with no padding, header or closing line.
outcome list_tsv(const source &in, const sink &out, const readiness &ready = always_ready);

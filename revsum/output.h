// Standard output through one block-sized buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// Writes up to n bytes from p: the count written, or -errno.
using sink = std::function<long(const char *p, std::size_t n)>;

struct output {
    const sink &out;
    std::size_t len;        // bytes waiting in the buffer
    int err;                // the errno of the first failed write, or 0
    std::uint64_t sent = 0; // bytes handed to out before those, past 4 GiB on every system
};

constexpr std::size_t out_block = std::size_t{128} * 1024;

// Where standard output is a regular file, offset is where in it the next
// byte goes: from then on every write but the last, and those before a read
// that would wait, ends on one of the file's out_block boundaries, which a
// file system takes faster, and what is past the boundary moves to the
// buffer's start. Negative where it is not a file, as at start: the buffer
// is written whole.
void output_file_at(std::int64_t offset);

// Room for n more bytes, n at most out_block; commit says how many were used.
char *reserve(output &o, std::size_t n);
void commit(output &o, const char *end);
// The end of the room that reserve gives.
const char *room_end();
void put(output &o, std::string_view s);
// Writes what is buffered; after a failure, discards it.
void flush(output &o);
// The same up to the last line feed buffered, keeping the partial line after
// it, so that no line shows up before it has ended.
void flush_lines(output &o);

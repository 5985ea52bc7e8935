// The columns of a pair's first operand not yet summed, which its second is
// summed against as it is read. They are kept in one of three places: the input
// buffer, while they fit there; the file that standard input is, read again
// as the sum needs them (reread.h); or memory, where they are held (held.h).
// Columns are counted in 64 bits on every target: an operand may be longer
// than 4 Gi digits, even where a size_t is 32 bits.
#pragma once

#include "reread.h"

#include <climits>
#include <cstddef>
#include <cstdint>

using columns = std::uint64_t;
static_assert(sizeof(columns) * CHAR_BIT == 64, "operand lengths never wrap");

enum class kept : std::uint8_t { in_buffer, in_file, in_memory };

struct first_operand {
    kept where;
    columns len;           // not yet summed
    std::size_t at;        // in the buffer: where the first of them is
    std::uint64_t file_at; // in the file: where the first of them is, as the reads count
};

// A new operand, its first column at offset at of the buffer.
constexpr first_operand starting_at(std::size_t at) { return {kept::in_buffer, 0, at, 0}; }

// The least of n and len: the columns of a step of at most n.
constexpr std::size_t upto(std::size_t n, columns len)
{
    return len < n ? static_cast<std::size_t>(len) : n;
}

// The n columns just read at p, the next of the operand: in the buffer and in
// the file they stay where they were read; held, they are copied.
void append(first_operand &first, const char *p, std::size_t n);

// Moves the operand out of buffer, where its columns at first.at no longer fit:
// to the file when again can read it (reread.h), offset being where in it
// those columns were read; else into memory.
void move_out(first_operand &first, const char *buffer, std::uint64_t offset,
              const rereader &again);

// The operand's next columns, at most n, where buffer is the input buffer and
// again reads the file: got of them, at least one when n is not 0 and any are
// left. Null, with err set, when the file cannot give them again.
const char *take(first_operand &first, const char *buffer, const rereader &again, std::size_t n,
                 std::size_t &got, int &err);

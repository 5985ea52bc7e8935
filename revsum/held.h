// A pair's first operand too long to keep in the input buffer, held once
// until the second operand has been summed against it. Its columns are held
// in units of held_unit: a unit of digits only packed two digits to a byte, a
// unit with any other byte as it came. Units are laid out in chunks of
// held_chunk bytes, none across a chunk's end. What is held is bounded by
// memory, so its sizes are size_t.
#pragma once

#include <cstddef>

inline constexpr std::size_t held_unit = 64;                    // columns
inline constexpr std::size_t held_chunk = std::size_t{2} << 20; // bytes
// The columns of digits that fill a chunk.
inline constexpr std::size_t held_chunk_digits = held_chunk / (held_unit / 2) * held_unit;

// Starts holding a new operand, the memory of earlier ones kept for it.
void hold_anew();

// Holds the next n columns, from p. Memory that runs out throws.
void hold(const char *p, std::size_t n);

// The next columns held, in order, as they came: at most n of them, and at
// least one when n is not 0 and any are left; got says how many.
const char *held_columns(std::size_t n, std::size_t &got);

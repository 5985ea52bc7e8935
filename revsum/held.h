// A pair's first operand too long to keep in the input buffer, held once
// until the second operand has been summed against it. Digits are held two
// to a byte, 64 columns at a time; a group of 64 with a byte that is no digit
// is held as it came.
#pragma once

#include <cstddef>

// Starts holding a new operand, the memory of earlier ones kept for it.
void hold_anew();

// Holds the next n columns, from p. Memory that runs out throws.
void hold(const char *p, std::size_t n);

// The next columns held, in order, as they came: at most n of them, and at
// least one when n is not 0 and any are left; got says how many.
const char *held_columns(std::size_t n, std::size_t &got);

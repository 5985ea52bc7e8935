// Addition of two decimal numbers written least significant digit first.
#pragma once

#include "output.h"

#include <cstddef>
#include <string_view>

// Adds n columns of a and b to carry, which holds the carry into the next
// column afterwards; a null b counts as zeros. Each column's digit is the
// running value modulo 10, written with "%d"; a byte counts as its signed
// value minus 48, so bytes that are not digits give exact, if strange,
// results. Writes at most 2 * n bytes into out and returns the end of what it
// wrote. Reads only the n bytes of each operand.
char *add_run(const char *a, const char *b, std::size_t n, int &carry, char *out);

// Writes the digits of a + b: one per column of the longer operand, then the
// final carry when it is not 0. add_reversed is the adder's plain interface,
// two whole operands in and their sum out, over the same runs as the driver.
void add_reversed(std::string_view a, std::string_view b, output &o);

// Writes the final carry of a sum, when it is not 0.
void put_carry(output &o, int carry);

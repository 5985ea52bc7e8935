// A first operand's columns left in the file that standard input is, and
// read from it again as the sum needs them, so that memory does not grow with
// their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads up to n bytes into p from offset at of the input, counted as the
// reads count them, without moving it: the count read, 0 at its end, or
// -errno. Empty where the input cannot be read again.
using rereader = std::function<long(char *p, std::size_t n, std::uint64_t at)>;

// The most columns that one read again gives.
inline constexpr std::size_t reread_block = std::size_t{128} * 1024;

// Up to n columns, read with again from offset at: got of them, at least
// one when n is not 0. Null, with err set, when the read fails or finds the
// end: the file has become shorter than it was.
const char *read_again(const rereader &again, std::uint64_t at, std::size_t n, std::size_t &got,
                       int &err);

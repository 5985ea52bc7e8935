// Standard input as a file that can be moved in and read again, where it is
// one: what revsum needs of its system beyond the streams (streams.h).
#pragma once

#include <cstddef>
#include <cstdint>

// Moves a seekable standard input back by n bytes, read but not used, so that
// whoever reads it next starts there; a pipe or terminal cannot take them back.
void give_back(std::size_t n);

// Whether standard input is a file that reread_input can read again.
bool input_rereadable();

// Reads up to n bytes of standard input at offset at, counted from where it
// stood when input_rereadable was first asked, without moving it: the count,
// 0 at its end, or -errno. Only where input_rereadable says so.
long reread_input(char *p, std::size_t n, std::uint64_t at);

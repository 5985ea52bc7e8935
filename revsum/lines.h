// Where a strict fault is, as an editor counts: its line and column.
#pragma once

#include "fault.h"
#include "input.h"

#include <cstddef>

// Counts the line feeds in inbuf[from, to), bytes just used. Only whitespace
// holds line feeds, so the bytes that a run steps over between tokens are
// all that it notes, the tokens' own left uncounted; and where the input can
// be read again, as a file can, nothing is noted: the line feeds are counted
// there once a fault is found. Either way input that is well formed is read
// about as fast as without.
void note_lines(input &r, std::size_t from, std::size_t to);

// Sets where f is, its line and column, and the byte that is wrong, from the
// input read again or from what has been noted; a byte order mark at the
// start of the input is read whole to be told as one.
void locate(input &r, fault &f);

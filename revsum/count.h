// The count that comes before the pairs, read leniently or strictly.
#pragma once

#include "fault.h"
#include "input.h"
#include "lines.h"

// The count as "%d" reads it: whitespace, a sign, digits. No digits give 0;
// a count too large for any input holds at its bound rather than wrap.
long long read_count(input &buf, const supply &from);

// The count, strictly: after whitespace, an optional sign and decimal digits
// that whitespace or the end of input ends, and no more than 2^63 - 1; -0 is 0.
// Anything else is set in bad, and 0 is returned. The line feeds of the
// whitespace go to noted, as note_lines says (input.h).
long long read_strict_count(input &buf, const supply &from, lines *noted, fault &bad);

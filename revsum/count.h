// The count that comes before the pairs, read leniently or strictly.
#pragma once

#include "input.h"

// The count as "%d" reads it: whitespace, a sign, digits. No digits give 0;
// a count too large for any input holds at its bound rather than wrap.
long long read_count(input &r);

// The count, strictly: after whitespace, an optional sign and decimal digits
// that whitespace or the end of input ends, and no more than 2^63 - 1; -0 is 0.
// Anything else is a fault, and 0 is returned.
long long read_strict_count(input &r);

// Where a strict fault is, as an editor counts: its line and column.
#pragma once

#include "fault.h"
#include "input.h"
#include "lines.h"

// Sets where f is, its line and column, and the byte that is wrong: from the
// line feeds noted as the input was used (note_lines, input.h), or where
// noted is null from the input read again, as a file can be; a byte order
// mark at the start of the input is read whole to be told as one.
void locate(input &buf, const supply &from, const lines *noted, fault &f);

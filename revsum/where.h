// Where a strict fault is, as an editor counts: its line and column.
#pragma once

#include "fault.h"
#include "input.h"

// Sets where f is, its line and column, and the byte that is wrong: from the
// input read again where it can be, as a file can, else from the line feeds
// noted as the input was used (note_lines, input.h); a byte order mark at the
// start of the input is read whole to be told as one.
void locate(input &r, fault &f);

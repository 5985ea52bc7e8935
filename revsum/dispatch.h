// The code path for the processor that runs the program: AVX2 where the
// processor has it, the portable word-at-a-time code everywhere else. Both
// give the same bytes.
#pragma once

// Whether the AVX2 path is in use.
bool avx2();

// Turns the AVX2 path off, or back on where the processor has it, so that
// tests can hold both paths to the same cases.
void use_avx2(bool on);

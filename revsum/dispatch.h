// The code paths for the processor that runs the program: AVX2 where an
// x86-64 processor has it, NEON on aarch64, where every processor has it, and
// the portable word-at-a-time code everywhere else. All give the same bytes.
#pragma once

// Whether the AVX2 paths are in use.
bool avx2();

// Whether the NEON paths are in use.
bool neon();

// Whether any vector path is in use.
bool vectors();

// Turns the vector paths off, or back on where the processor has them, so
// that tests can hold the portable paths to the same cases.
void use_vectors(bool on);

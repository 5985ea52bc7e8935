// The code path for the processor that runs the program: AVX2 on x86-64
// where the processor has it, NEON on aarch64, the portable word-at-a-time
// code everywhere else. Each gives the same bytes.
#pragma once

// Whether the AVX2 path is in use.
bool avx2();

// Whether the NEON path is in use.
bool neon();

// Turns the AVX2 path off, or back on where the processor has it.
void use_avx2(bool on);

// Turns this machine's vector path (AVX2 or NEON) off, or back on where the
// processor has it, so that tests can hold it and the portable path to the
// same cases.
void use_vectors(bool on);

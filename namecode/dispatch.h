// The kernels for the processor that runs the program, picked once at
// start-up: AVX-512, else AVX2, on x86-64 where the processor has it, NEON on
// aarch64, the portable word-at-a-time kernels everywhere else. Each gives the
// same bytes.
#pragma once

#include "kernels.h"

#include <string_view>

// Every path's name, whether or not this build has it and this processor runs it.
inline constexpr const char *path_names[] = {"avx512", "avx2", "neon", "words"};

// The kernels in use: this processor's fastest, unless use() said otherwise.
const kernels &in_use();

// The kernels of that name where this build has them and this processor runs
// them, else none.
const kernels *path_named(std::string_view name);

// Puts k in use, so that tests can hold each path to the same cases.
void use(const kernels &k);

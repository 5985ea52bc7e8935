// The NEON kernels, built on aarch64 unless the build is portable: every
// aarch64 processor has NEON. Long names take the portable kernels.
#pragma once

#include "kernels.h"

#if defined(__aarch64__) && !defined(FILTERS_PORTABLE)
#define NAMECODE_NEON 1
extern const kernels neon_kernels;
#endif

// The AVX2 kernels, built on x86-64 unless the build is portable
// (FILTERS_PORTABLE), and run only where the processor has AVX2, BMI1 and BMI2
// (dispatch.cpp).
#pragma once

#include "kernels.h"

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define NAMECODE_AVX2 1
extern const kernels avx2_kernels;
#endif

// The AVX-512 kernels, built on x86-64 unless the build is portable
// (FILTERS_PORTABLE), and run only where the processor has AVX-512 F, BW, VL,
// VBMI, VBMI2, BITALG and VPOPCNTDQ, BMI1 and BMI2 (dispatch.cpp).
#pragma once

#include "kernels.h"

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
#define NAMECODE_AVX512 1
extern const kernels avx512_kernels;
#endif

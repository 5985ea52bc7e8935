#include "dispatch.h"

#include "avx2.h"
#include "avx512.h"
#include "neon.h"
#include "words.h"

#include <algorithm>
#include <iterator>

namespace {

// This processor's kernels, the fastest first.
const kernels *const paths[] = {
#ifdef NAMECODE_AVX512
    &avx512_kernels,
#endif
#ifdef NAMECODE_AVX2
    &avx2_kernels,
#endif
#ifdef NAMECODE_NEON
    &neon_kernels, // every aarch64 processor has NEON
#endif
    &words_kernels,
};

bool runs([[maybe_unused]] const kernels &k)
{
#ifdef NAMECODE_AVX512
    if (&k == &avx512_kernels) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512bitalg") &&
               __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2");
    }
#endif
#ifdef NAMECODE_AVX2
    if (&k == &avx2_kernels) {
        __builtin_cpu_init(); // this may run before the runtime's own start-up has asked
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2");
    }
#endif
    return true;
}

// The words kernels, last, run everywhere.
const kernels *fastest()
{
    return *std::find_if(std::begin(paths), std::end(paths),
                         [](const kernels *k) { return runs(*k); });
}

const kernels *current = fastest();

} // namespace

const kernels &in_use() { return *current; }

const kernels *path_named(std::string_view name)
{
    const auto *k = std::find_if(std::begin(paths), std::end(paths),
                                 [&](const kernels *p) { return p->name == name && runs(*p); });
    return k != std::end(paths) ? *k : nullptr;
}

void use(const kernels &k) { current = &k; }

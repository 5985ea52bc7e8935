#include "dispatch.h"

#include "paths.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

// The paths this build has, the portable one first, the widest last.
const kernels *const built[] = {
    &words_kernels,
#ifdef AVX2_PATH
    &avx2_kernels,
#endif
#ifdef AVX512_PATH
    &avx512_kernels,
#endif
#ifdef NEON_PATH
    &neon_kernels,
#endif
};

// Whether this processor has the instructions of k, a check for each path
// that needs one. x86's are asked of the processor itself
// (__builtin_cpu_init): this may run before the runtime's own start-up has.
bool runs([[maybe_unused]] const kernels &k)
{
#ifdef AVX512_PATH
    if (&k == &avx512_kernels) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512bitalg") &&
               __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx2") &&
               __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }
#endif
#ifdef AVX2_PATH
    if (&k == &avx2_kernels) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2");
    }
#endif
    return true; // the words path, and NEON, which every aarch64 processor has
}

// The paths this processor runs, in built's order, found once at start-up.
struct found {
    std::array<const kernels *, std::size(built)> paths;
    std::size_t n;
};

found runnable_ones()
{
    found r{};
    auto end = std::copy_if(std::begin(built), std::end(built), r.paths.begin(),
                            [](const kernels *k) { return runs(*k); });
    r.n = static_cast<std::size_t>(end - r.paths.begin());
    return r;
}

const found runnable = runnable_ones();
// The widest, put in use before main: nothing runs a kernel before then.
const kernels *in_use = runnable.paths[runnable.n - 1];

} // namespace

const kernels &path() { return *in_use; }

std::span<const kernels *const> built_paths() { return built; }

std::span<const kernels *const> runnable_paths() { return {runnable.paths.data(), runnable.n}; }

bool use_path(std::string_view name)
{
    const auto paths = runnable_paths();
    const auto k =
        std::find_if(paths.begin(), paths.end(), [&](const kernels *p) { return p->name == name; });
    if (k == paths.end())
        return false;
    in_use = *k;
    return true;
}

#include "dispatch.h"

#include "paths.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

// The paths this build has, the portable one first, the widest last.
const kernels *const built[] = {
    &words_kernels,
#ifdef AVX2_PATH
    &avx2_kernels,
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
#ifdef AVX2_PATH
    if (&k == &avx2_kernels) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2");
    }
#endif
    return true; // the words path, and NEON, which every aarch64 processor has
}

const kernels *in_use = &words_kernels; // until start-up has made the choice below
[[maybe_unused]] const bool widest_in_use = use_path(runnable_paths().back()->name);

} // namespace

const kernels &path() { return *in_use; }

std::span<const kernels *const> built_paths() { return built; }

std::span<const kernels *const> runnable_paths()
{
    static const auto runnable = [] {
        std::array<const kernels *, std::size(built)> r{};
        auto end = std::copy_if(std::begin(built), std::end(built), r.begin(),
                                [](const kernels *k) { return runs(*k); });
        return std::pair{r, static_cast<std::size_t>(end - r.begin())};
    }();
    return {runnable.first.data(), runnable.second};
}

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

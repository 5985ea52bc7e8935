#include "dispatch.h"

#include "paths.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// The one place that says what runs where: the paths this processor can
// run, the widest last.
std::span<const kernels *const> this_machine()
{
    static const auto paths = [] {
        std::array<const kernels *, 3> r{&word_kernels, nullptr, nullptr};
#ifdef REVSUM_AVX2
        __builtin_cpu_init(); // this may run before the runtime's own start-up has asked
        if (__builtin_cpu_supports("avx2"))
            r[1] = &avx2_kernels;
        // VBMI and VBMI2 leave out the older processors whose clock drops under
        // 512-bit work; the path takes its other kernels from AVX2's.
        if (r[1] != nullptr && __builtin_cpu_supports("avx512f") &&
            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
            __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
            __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
            __builtin_cpu_supports("popcnt"))
            r[2] = &avx512_kernels;
#endif
#ifdef REVSUM_NEON
        r[1] = &neon_kernels; // every aarch64 processor has NEON
#endif
        return r;
    }();
    return {paths.data(), static_cast<std::size_t>(std::find(paths.begin(), paths.end(), nullptr) -
                                                   paths.begin())};
}

const kernels *in_use = &word_kernels; // until start-up has made the choice below
[[maybe_unused]] const bool widest_in_use = use_path(this_machine().back()->name);

} // namespace

const kernels &path() { return *in_use; }

std::span<const kernels *const> runnable_paths() { return this_machine(); }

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

#include "dispatch.h"

#include "paths.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

// The built paths (paths.h) that this processor runs, each by its table's own
// check, in built's order, found once at start-up.
struct found {
    std::array<const kernels *, std::size(built)> paths;
    std::size_t n;
};

found runnable_ones()
{
    found r{};
    auto end = std::copy_if(std::begin(built), std::end(built), r.paths.begin(),
                            [](const kernels *k) { return k->runs(); });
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

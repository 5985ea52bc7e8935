// Runs a program's kernels by name in tests, with each program's own
// dispatch.h, whose names are the same in both.
#pragma once

#include "dispatch.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

// Whether this processor runs the path of that name.
inline bool runnable(std::string_view name)
{
    const auto paths = runnable_paths();
    return std::any_of(paths.begin(), paths.end(),
                       [&](const kernels *k) { return k->name == name; });
}

// Puts the path of that name in use while it lives, and the one in use
// before it back at its end. The path must be runnable, and be the one in use
// once it has been asked for: otherwise the constructor throws, which fails
// the test (or stops a fuzzer) that asked.
class scoped_path {
  public:
    explicit scoped_path(std::string_view name) : before(path().name)
    {
        if (!use_path(name) || path().name != name) {
            use_path(before);
            throw std::logic_error("the " + std::string(name) +
                                   " path is not in use once asked for");
        }
    }
    ~scoped_path() { use_path(before); }
    scoped_path(const scoped_path &) = delete;
    scoped_path &operator=(const scoped_path &) = delete;

  private:
    std::string_view before;
};

// Runs check on each path this machine can run, by name, the words path
// first, so that every fast path is held to the same cases as the portable
// one; the path in use before is put back.
template <class Check> void on_each_path(Check check)
{
    for (const kernels *k : runnable_paths()) {
        const scoped_path on(k->name);
        check();
    }
}

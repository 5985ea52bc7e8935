// Suites of tests run on each path this build has, by name: each test of a
// suite made of OnEachPath runs with its path in use, or is skipped, saying
// so, where this processor cannot run it. A suite may run too with each of a
// program's settings (Setting: its names, and what puts each in force and
// takes it back); it is instantiated with each_path<Setting>() and path_name.
#pragma once

#include "dispatch.h"
#include "scoped_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct path_case {
    const char *path;
    const char *setting; // one of Setting::names; "" for the program as it starts
};

// No setting of the program's own.
struct no_setting {
    static constexpr const char *names[] = {""};
    static void apply(std::string_view /*name*/) {}
    static void reset() {}
};

template <class Setting = no_setting>
class OnEachPath : public ::testing::TestWithParam<path_case> {
  protected:
    void SetUp() override
    {
        if (!runnable(GetParam().path))
            GTEST_SKIP() << "this processor cannot run the " << GetParam().path << " path";
        on.emplace(GetParam().path); // which fails the test unless that path is then in use
        Setting::apply(GetParam().setting);
    }
    void TearDown() override
    {
        Setting::reset();
        on.reset();
    }

  private:
    std::optional<scoped_path> on;
};

// Each path this build has, with each setting.
template <class Setting = no_setting> auto each_path()
{
    std::vector<path_case> cases;
    const auto built = built_paths();
    for (const char *setting : Setting::names) {
        const auto with_setting = [&](const kernels *k) { return path_case{k->name, setting}; };
        std::transform(built.begin(), built.end(), std::back_inserter(cases), with_setting);
    }
    return ::testing::ValuesIn(cases);
}

inline std::string path_name(const ::testing::TestParamInfo<path_case> &p)
{
    const std::string_view setting = p.param.setting;
    return std::string(p.param.path) + (setting.empty() ? "" : "_") + std::string(setting);
}

// gtest names a case's parameter by it.
inline void PrintTo(const path_case &p, std::ostream *os)
{
    *os << path_name(::testing::TestParamInfo<path_case>(p, 0));
}

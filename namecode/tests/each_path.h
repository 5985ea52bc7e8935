// Tests that run on each path's kernels by name, on each path this build has
// (skipped, saying so, where this processor cannot run it), each with the
// letter code table as it is by default and with the case folded (-i): a
// suite is made of OnEachPath and instantiated with each_path() and path_name.
#pragma once

#include "dispatch.h"
#include "listing.h"
#include "scoped_path.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct path_case {
    const char *path;
    bool fold; // the case folded, as -i does
};

class OnEachPath : public ::testing::TestWithParam<path_case> {
  protected:
    void SetUp() override
    {
        if (!runnable(GetParam().path))
            GTEST_SKIP() << "this processor cannot run the " << GetParam().path << " path";
        on.emplace(GetParam().path); // which fails the test unless that path is then in use
        gen(GetParam().fold);
    }
    void TearDown() override
    {
        gen();
        on.reset();
    }

  private:
    std::optional<scoped_path> on;
};

// Each path this build has, with the case as it is and folded.
inline auto each_path()
{
    std::vector<path_case> cases;
    const auto built = built_paths();
    for (bool fold : {false, true}) {
        auto on = [fold](const kernels *k) { return path_case{k->name, fold}; };
        std::transform(built.begin(), built.end(), std::back_inserter(cases), on);
    }
    return ::testing::ValuesIn(cases);
}

inline std::string path_name(const ::testing::TestParamInfo<path_case> &p)
{
    return std::string(p.param.path) + (p.param.fold ? "_folded" : "");
}

// gtest names a case's parameter by it.
inline void PrintTo(const path_case &p, std::ostream *os)
{
    *os << path_name(::testing::TestParamInfo<path_case>(p, 0));
}

// The input a case is tested on: where the table folds the case, with every
// upper-case letter at an odd offset made lower case, so that names of mixed
// case, and starting with either case, meet the folded table; else the input
// itself.
inline std::string cased(std::string input)
{
    if (folds_case())
        for (std::size_t i = 1; i < input.size(); i += 2)
            if (input[i] >= 'A' && input[i] <= 'Z')
                input[i] = static_cast<char>(input[i] - 'A' + 'a');
    return input;
}

// Tests that run on each path's kernels by name, on the machines that have
// them (the others skip them), each with the letter code table as it is by
// default and with the case folded (-i): a suite is made of OnEachPath and
// instantiated with each_path and path_name.
#pragma once

#include "dispatch.h"
#include "listing.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct path_case {
    const char *path;
    bool fold; // the case folded, as -i does
};

class OnEachPath : public ::testing::TestWithParam<path_case> {
  protected:
    void SetUp() override
    {
        const kernels *k = path_named(GetParam().path);
        if (k == nullptr)
            GTEST_SKIP() << "no " << GetParam().path << " path here";
        gen(GetParam().fold);
        use(*k);
    }
    void TearDown() override
    {
        gen();
        use(*saved);
    }

  private:
    const kernels *saved = &in_use();
};

inline const auto each_path = ::testing::Values(
    path_case{"avx512", false}, path_case{"avx2", false}, path_case{"neon", false},
    path_case{"words", false}, path_case{"avx512", true}, path_case{"avx2", true},
    path_case{"neon", true}, path_case{"words", true});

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

// Tests that run on this machine's vector path (AVX2 or NEON), where the
// processor has one, and on the portable path, each with the letter code
// table as it is by default and with the case folded (-i): a suite is made of
// OnEachPath and instantiated with each_path and path_name.
#pragma once

#include "dispatch.h"
#include "listing.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <string>

struct path_case {
    bool vectors; // the vector path, else the portable one
    bool fold;    // the case folded, as -i does
};

class OnEachPath : public ::testing::TestWithParam<path_case> {
  protected:
    void SetUp() override
    {
        gen(GetParam().fold);
        use_vectors(GetParam().vectors);
    }
    void TearDown() override
    {
        gen();
        use_vectors(true);
    }
};

inline const auto each_path = ::testing::Values(path_case{true, false}, path_case{false, false},
                                                path_case{true, true}, path_case{false, true});

inline std::string path_name(const ::testing::TestParamInfo<path_case> &p)
{
    return std::string(p.param.vectors ? "vectors" : "portable") + (p.param.fold ? "_folded" : "");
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

// Tests that run on the AVX2 path, where the processor has it, and on the
// portable path: a suite is made of OnEachPath and instantiated with
// each_path and path_name.
#pragma once

#include "listing.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <string>

class OnEachPath : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override
    {
        gen();
        use_avx2(GetParam());
    }
    void TearDown() override { use_avx2(true); }
};

inline const auto each_path = ::testing::Values(true, false);

inline std::string path_name(const ::testing::TestParamInfo<bool> &p)
{
    return p.param ? "avx2" : "portable";
}

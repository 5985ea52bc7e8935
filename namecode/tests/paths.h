// Tests that run on this machine's vector path (AVX2 or NEON), where the
// processor has one, and on the portable path: a suite is made of OnEachPath
// and instantiated with each_path and path_name.
#pragma once

#include "dispatch.h"
#include "listing.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <string>

class OnEachPath : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override
    {
        gen();
        use_vectors(GetParam());
    }
    void TearDown() override { use_vectors(true); }
};

inline const auto each_path = ::testing::Values(true, false);

inline std::string path_name(const ::testing::TestParamInfo<bool> &p)
{
    return p.param ? "vectors" : "portable";
}

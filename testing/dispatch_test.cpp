// Each program's choice of path, built with its own dispatch: which path
// start-up puts in use, and each path put in use by name. The start-up choice
// is seen before any test runs, so that it holds whatever the tests before
// this one switched, in any order.
#include "dispatch.h"
#include "scoped_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

const kernels *at_startup = nullptr;

struct startup_choice : ::testing::Environment {
    void SetUp() override { at_startup = &path(); }
};

[[maybe_unused]] ::testing::Environment *const seen =
    ::testing::AddGlobalTestEnvironment(new startup_choice);

std::vector<std::string> names_of(std::span<const kernels *const> paths)
{
    std::vector<std::string> names;
    std::transform(paths.begin(), paths.end(), std::back_inserter(names),
                   [](const kernels *k) { return k->name; });
    return names;
}

TEST(Dispatch, TheWordsPathIsBuiltFirstAndRunsEverywhere)
{
    const auto built = names_of(built_paths()), runs = names_of(runnable_paths());
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(built.front(), "words");
    EXPECT_EQ(runs.front(), "words");
    // The runnable paths are built ones, in the same order.
    auto at = built.begin();
    for (const std::string &name : runs) {
        at = std::find(at, built.end(), name);
        ASSERT_NE(at, built.end()) << name << " runs, not built, or out of order";
        ++at;
    }
    // Each name once, or a path of a name taken twice could not be asked for.
    auto sorted = built;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(Dispatch, StartUpPutsTheWidestRunnablePathInUse)
{
    ASSERT_NE(at_startup, nullptr);
    EXPECT_STREQ(at_startup->name, runnable_paths().back()->name);
}

TEST(Dispatch, AnUnknownNameIsRefusedAndNothingChanges)
{
    for (const kernels *k : runnable_paths()) {
        const scoped_path on(k->name);
        for (std::string_view name : {"sse9", "", "word", "avx", "avx2 ", "WORDS"}) {
            EXPECT_FALSE(use_path(name)) << name;
            EXPECT_EQ(&path(), k) << name;
        }
    }
}

// Each path this build has, by name: in use once asked for where this
// processor runs it, refused otherwise; the one before it back afterwards.
class DispatchByName : public ::testing::TestWithParam<std::string> {};

TEST_P(DispatchByName, IsInUseOnceAskedForWhereThisProcessorRunsIt)
{
    const std::string &name = GetParam();
    const kernels *before = &path();
    if (!runnable(name)) {
        EXPECT_FALSE(use_path(name));
        EXPECT_EQ(&path(), before);
        GTEST_SKIP() << "this processor cannot run the " << name << " path";
    }
    {
        const scoped_path on(name);
        EXPECT_EQ(path().name, name);
    }
    EXPECT_EQ(&path(), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, DispatchByName, ::testing::ValuesIn(names_of(built_paths())),
                         [](const auto &p) { return p.param; });

} // namespace

// Each program's choice of path, built with its own dispatch: which path
// start-up puts in use, and each path put in use by name. The start-up choice
// is seen before any test runs, so that it holds whatever the tests before
// this one switched, in any order.
#include "dispatch.h"
#include "scoped_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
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

// The flags that Linux lists for the first processor in /proc/cpuinfo, or none
// where it lists none: what the processor has, told by the system, not by the
// checks that the paths make.
std::vector<std::string> cpu_flags()
{
    std::ifstream info("/proc/cpuinfo");
    std::vector<std::string> flags;
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string w; words >> w;)
            flags.push_back(w);
        break;
    }
    return flags;
}

// A path's own check must not turn it down where the processor runs it: on
// an x86-64 processor with every extension that any path may ask for (cpu.h),
// in the names Linux gives them, each path built runs.
TEST(Dispatch, EveryPathRunsWhereTheProcessorHasEveryExtension)
{
#if defined(__linux__) && defined(__x86_64__)
    const auto flags = cpu_flags();
    for (const char *want : {"avx2", "bmi1", "bmi2", "popcnt", "avx512f", "avx512bw", "avx512vl",
                             "avx512vbmi", "avx512_vbmi2", "avx512_bitalg", "avx512_vpopcntdq"})
        if (std::find(flags.begin(), flags.end(), want) == flags.end())
            GTEST_SKIP() << "this processor has no " << want;
    EXPECT_EQ(names_of(runnable_paths()), names_of(built_paths()));
#else
    GTEST_SKIP() << "the extensions are asked of Linux on x86-64 alone";
#endif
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

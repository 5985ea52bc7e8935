#include "dispatch.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
bool has_avx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
}

// Said where it is so, since every test on each path then leaves it out.
TEST(Dispatch, TheAvx512PathIsTheWidestWhereTheProcessorHasIt)
{
    if (!has_avx512())
        GTEST_SKIP() << "this processor has no AVX-512 F, BW, VL, VBMI and VBMI2: "
                        "the AVX-512 path is not tested";
    EXPECT_STREQ(runnable_paths().back()->name, "avx512");
}
#endif

TEST(Dispatch, TheWidestPathThisMachineRunsIsInUseAndEachIsChosenByName)
{
    std::vector<std::string> names;
    std::transform(runnable_paths().begin(), runnable_paths().end(), std::back_inserter(names),
                   [](const kernels *k) { return k->name; });
    std::vector<std::string> want{"words"};
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(FILTERS_PORTABLE)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        want.emplace_back("avx2");
    if (has_avx512())
        want.emplace_back("avx512");
#elif defined(__aarch64__) && !defined(FILTERS_PORTABLE)
    want.emplace_back("neon");
#endif
    EXPECT_EQ(names, want);
    EXPECT_EQ(path().name, want.back()); // left so by every test that switches
    EXPECT_FALSE(use_path("sse9"));
    EXPECT_EQ(path().name, want.back());
    for (const std::string &name : names) {
        EXPECT_TRUE(use_path(name));
        EXPECT_EQ(path().name, name);
    }
}

const char *plain_find_low(const char *p, const char *end)
{
    while (p < end && static_cast<unsigned char>(*p) >= 0x21)
        p++;
    return p;
}

TEST(Kernels, FindLowStopsAtTheFirstLowByteOnInputCutAtEveryPoint)
{
    // Bytes on either side of 0x21 and of the high bit, sparse and in runs,
    // so that a word's false flags above its first low byte are tried.
    const std::string bytes("\x00\x20\x21\x7f\x80\xa0\xff"
                            "aaaaaaaaaaaaaaaaaaaa",
                            27);
    std::mt19937 rng(11);
    on_each_path([&] {
        for (int trial = 0; trial < 300; trial++) {
            std::string s(100, 'x');
            for (char &c : s)
                if (rng() % 16 == 0)
                    c = bytes[rng() % bytes.size()];
            for (std::size_t from = 0; from < 8; from++)
                for (std::size_t to = from; to <= s.size(); to++) {
                    const char *p = s.data() + from, *end = s.data() + to;
                    ASSERT_EQ(path().find_low(p, end), plain_find_low(p, end))
                        << path().name << ": " << trial << ", [" << from << ", " << to << ")";
                }
        }
    });
}

TEST(Kernels, EachPathSplitsTokensAtTheWhitespaceBytesAlone)
{
    // Each byte value inside the first operand of a pair in the window's
    // middle, and in the first operand's place after a pair: whitespace
    // splits there, any other byte is part of its operand.
    on_each_path([] {
        for (int b = 0; b < 256; b++) {
            const char c = static_cast<char>(b);
            std::string input = "5 1 2 12";
            input += c;
            input += "34 5 6 7 8 ";
            input += c;
            input += " 9 1 1" + std::string(80, ' ');
            std::size_t used = 0;
            const std::string want = reference_sums(input, used);
            EXPECT_EQ(drive(input, reads_of(input.size())).out, want) << path().name << ", " << b;
        }
    });
}

// The units of 64 digits at p packed two to a byte, the first in the low half.
std::string plain_pack(std::string_view digits)
{
    std::string out(digits.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); i++)
        out[i] = static_cast<char>((digits[2 * i] - '0') | (digits[2 * i + 1] - '0') << 4);
    return out;
}

TEST(Kernels, PackStopsAtTheUnitWithAByteThatIsNoDigitAndUnpackGivesTheDigitsBack)
{
    std::mt19937 rng(13);
    std::string digits(std::size_t{4} * 64, '0');
    std::generate(digits.begin(), digits.end(),
                  [&] { return static_cast<char>('0' + rng() % 10); });
    const std::string want = plain_pack(digits);
    on_each_path([&] {
        std::string packed(want.size(), '\0'), back(digits.size(), '\0');
        ASSERT_EQ(path().pack(digits.data(), 4, packed.data()), 4u) << path().name;
        EXPECT_EQ(packed, want) << path().name;
        path().unpack(packed.data(), 4, back.data());
        EXPECT_EQ(back, digits) << path().name;
        // A byte that is no digit at each column of the third unit: the two
        // before it packed.
        for (std::size_t at = 128; at < 192; at++)
            for (char bad : {'/', ':', '\0', '\x80', '\xff'}) {
                std::string d = digits, out(want.size(), '\0');
                d[at] = bad;
                EXPECT_EQ(path().pack(d.data(), 4, out.data()), 2u)
                    << path().name << ", " << +bad << " at " << at;
                EXPECT_EQ(out.substr(0, 64), want.substr(0, 64)) << path().name;
            }
    });
}

} // namespace

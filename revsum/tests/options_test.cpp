// Sums of pairs with no count (sum_pairs, revsum --pairs), held to the counted
// reference: the sums of a count's worth of pairs, each ended by a line feed.
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The counted reference for a count of all the whole pairs input holds, with
// a line feed after the last sum too.
std::string uncounted_reference(std::string_view input)
{
    std::size_t tokens = 0;
    for (std::size_t i = 0; i < input.size(); i++)
        tokens += !is_blank(input[i]) && (i == 0 || is_blank(input[i - 1])) ? 1U : 0U;
    std::size_t used = 0;
    std::string sums = reference_sums(std::to_string(tokens / 2) + " " + std::string(input), used);
    return tokens >= 2 ? sums + "\n" : sums;
}

std::vector<std::string> inputs()
{
    std::vector<std::string> all = {"",
                                    " \r\n",
                                    "24 1\n435 754\n9 8\n",
                                    "12 345",
                                    "3\n24 1\n",
                                    "1 1\n7",
                                    std::string("12\0009 345 1 1", 11),
                                    std::string(300000, '9') + " 1\n" + std::string(40, '9') +
                                        " 1"};
    std::mt19937 rng(7);
    const std::string bytes = "0123456789999/:a", blanks = " \t\n\r";
    for (int i = 0; i < 60; i++) {
        std::string input;
        for (int t = static_cast<int>(rng() % 12); t > 0; t--) {
            std::string s(rng() % 8 == 0 ? 1 + rng() % 2000 : 1 + rng() % 40, '0');
            std::generate(s.begin(), s.end(), [&] { return bytes[rng() % bytes.size()]; });
            input += s + blanks[rng() % blanks.size()];
        }
        if (rng() % 2 == 0 && !input.empty())
            input.pop_back(); // the input ends with its last operand
        all.push_back(input);
    }
    return all;
}

TEST(Pairs, EveryPairToTheEndIsSummedInAnyChunking)
{
    on_each_path([] {
        for (const auto &input : inputs()) {
            for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
                std::string out;
                std::size_t taken = 0;
                outcome r =
                    sum_pairs(memory_source(input, reads_of(chunk), taken), memory_sink(out));
                ASSERT_EQ(out, uncounted_reference(input))
                    << "chunk " << chunk << ", input " << input;
                EXPECT_EQ(r.failed, side::none);
                EXPECT_EQ(taken, input.size()) << "all of the input is read";
            }
        }
    });
}

// Before each wait for input, every sum of a pair that has ended is written,
// with its line feed.
TEST(Pairs, BeforeEachWaitEverySumOfAnEndedPairIsWritten)
{
    on_each_path([] {
        for (const char *input : {"24 1\n435 754\n9 8", "1 1 22 22\r\n333 333 4"}) {
            for (std::size_t chunk : {std::size_t{1}, std::size_t{4}}) {
                for (const auto &[written, ended] : idle_reads(sum_pairs, input, chunk))
                    EXPECT_EQ(written, uncounted_reference(ended))
                        << "after " << ended << ", chunk " << chunk;
            }
        }
    });
}

} // namespace

// Run in a build of the core with one step broken (tests/CMakeLists.txt,
// revsum_broken): BROKEN_RUN, input that reaches the step, ends the run at
// the contract that guards it, with status 70 and its message, BROKEN_MESSAGE.
#include "held.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds an operand of a chunk, a unit and a few columns, and reads it back:
// its last unit is alone in the last batch that the reader unpacks.
[[maybe_unused]] void hold_and_read_back()
{
    const std::string digits(held_chunk_digits + held_unit + 5, '4');
    hold_anew();
    hold(digits.data(), digits.size());
    for (std::size_t got = 1; got > 0;)
        held_columns(1000, got);
}

// Sums pairs whose first operands, longer than the buffer moves to its start,
// are cut by reads again and again, so that what is kept of them stays where
// it is and each read goes in after it, until the buffer is full.
[[maybe_unused]] void sum_pairs_filling_the_buffer()
{
    const std::string first(100000, '3');
    std::string input = "40";
    for (int i = 0; i < 40; i++)
        input.append(" ").append(first).append(" 1");
    drive(input, reads_of(input_bounds::block));
}

TEST(Broken, TheBrokenStepsContractEndsTheRun)
{
    EXPECT_EXIT(BROKEN_RUN(), testing::ExitedWithCode(70),
                "^revsum: internal error: " BROKEN_MESSAGE "\n$");
}

} // namespace

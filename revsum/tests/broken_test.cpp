// Run in a build of the core with one step of the held store broken
// (tests/CMakeLists.txt, revsum_broken): holding an operand of a chunk and a
// unit and a few columns, and reading it back, ends the run at the contract
// that guards that step, with status 70 and its message, BROKEN_MESSAGE.
// Its last unit is alone in the last batch that the reader unpacks.
#include "held.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void hold_and_read_back()
{
    const std::string digits(held_chunk_digits + held_unit + 5, '4');
    hold_anew();
    hold(digits.data(), digits.size());
    for (std::size_t got = 1; got > 0;)
        held_columns(1000, got);
}

TEST(Broken, TheBrokenStepsContractEndsTheRun)
{
    EXPECT_EXIT(hold_and_read_back(), testing::ExitedWithCode(70),
                "^revsum: internal error: " BROKEN_MESSAGE "\n$");
}

} // namespace

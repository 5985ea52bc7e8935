// Each contract (contract.h) shown firing where it stands, on what the step it
// guards would leave if it broke: a read that gives more than it was asked, a
// buffer left without its room, a scan that stays. Builds of the core with a
// step broken show the rest, and the read's room again, through the driver
// (broken_test.cpp). A death test forks, which the emulators of the cross
// builds do not carry through: there, none is built.
#ifndef FILTERS_EMULATED

#include "contract.h"
#include "first.h"
#include "input.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The run ends with status 70 and the contract's message alone.
auto breach(const std::string &what) { return "^revsum: internal error: " + what + "\n$"; }

// A broken contract ends the run at once, in every build, with a status of
// its own and what broke.
TEST(Contract, ABreachEndsTheRunWithStatus70)
{
    EXPECT_EXIT(require(false, "a step took no column"), testing::ExitedWithCode(70),
                breach("a step took no column"));
    require(true, "kept");
}

// A first operand too long to keep, read again from the file, whose first
// read again gives one column more than it was asked: the step is caught
// before it is summed.
TEST(Contract, AStepThatTakesMoreThanAskedEndsTheRun)
{
    const std::string input = "1 " + std::string(2 * input_bounds::keep_most, '7') + " 1";
    bool once = true;
    const rereader longer = [&](char *p, std::size_t n, std::uint64_t at) -> long {
        const long got = static_cast<long>(input.copy(p, n, static_cast<std::size_t>(at)));
        return std::exchange(once, false) ? got + 1 : got;
    };
    EXPECT_EXIT(drive(input, reads_of(input_bounds::block), always_ready, {true, false}, longer),
                testing::ExitedWithCode(70), breach("a step took no column, or more than asked"));
}

// A source that says it read more than the room it was given.
TEST(Contract, AReadPastTheBufferEndsTheRun)
{
    const source overrun = [](char *p, std::size_t n) {
        std::string("1 1 1").copy(p, n);
        return static_cast<long>(10 * n);
    };
    std::string out;
    EXPECT_EXIT(sum_input(overrun, {}, memory_sink(out), {true, false}),
                testing::ExitedWithCode(70), breach("a read overran the buffer"));
}

// A read asked for where the buffer has less than a block of room, or where
// the first operand's columns kept in it lie among the bytes not yet used.
TEST(Contract, AReadWithoutItsRoomOrLosingKeptColumnsEndsTheRun)
{
    using input_bounds::block;
    using input_bounds::capacity;
    const struct {
        const char *what;
        input buf;
        first_operand first;
    } cases[] = {
        {"a byte short of a block of room",
         {0, capacity - block + 1, capacity, false, 0},
         starting_at(0)},
        {"kept columns past the bytes used", {10, 10, 10, false, 0}, {kept::in_buffer, 20, 0, 0}},
        {"columns in the file past those used", {10, 10, 10, false, 0}, {kept::in_file, 20, 0, 0}},
    };
    const source nothing = [](char *, std::size_t) { return 0L; };
    for (const auto &c : cases) {
        input buf = c.buf;
        EXPECT_EXIT(read_block(buf, nothing, c.first), testing::ExitedWithCode(70),
                    breach("no room for a read, or kept columns lost"))
            << c.what;
    }
}

// A scan for a token's end whose second look, past a byte below 0x21 that
// ends no token, stays where the first stopped.
TEST(Contract, AScanThatStaysEndsTheRun)
{
    static int looks = 0;
    const auto stays_once = [](const char *p, const char *end) {
        return ++looks == 2 ? p - 1 : path().find_low(p, end);
    };
    const std::string token = "1\x01"
                              "2 ";
    EXPECT_EXIT(find_stop(token.data(), token.data() + token.size(), false, stays_once),
                testing::ExitedWithCode(70), breach("a scan stayed where it began"));
}

} // namespace

#endif

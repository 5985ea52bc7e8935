// The sums written into a regular file at any offset: every write but the
// last, and those before a read that would wait, ends on one of the file's
// block boundaries, with the bytes, the lines written before each wait and
// the errors of a run into a pipe, and nothing of a pair that a strict fault
// ends.
#include "file_output.h"
#include "output.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::string digits(std::size_t n, std::mt19937 &rng)
{
    std::string s(n, '0');
    std::generate(s.begin(), s.end(), [&] { return static_cast<char>('0' + rng() % 10); });
    return s;
}

// count pairs, after their count, of operands of 1 to most digits each.
std::string pairs(std::size_t count, std::size_t most, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s = std::to_string(count) + "\n";
    for (std::size_t i = 0; i < count; i++)
        s.append(digits(1 + rng() % most, rng)).append(" ").append(digits(1 + rng() % most, rng)) +=
            '\n';
    return s;
}

// Sums that a window gives, sums longer than the room asked for at once, and
// one of more than two blocks.
const std::string (&sum_inputs())[3]
{
    static const std::string inputs[] = {
        pairs(60000, 20, 1),
        pairs(20, 99999, 2),
        pairs(1, 2 * out_block + 99, 3),
    };
    return inputs;
}

TEST(FileOutput, WritesEndOnTheFilesBlocksWithTheBytesOfAPipe)
{
    for (const std::string &input : sum_inputs()) {
        std::size_t used = 0;
        const std::string want = reference_sums(input, used);
        on_each_path([&] {
            for (std::int64_t at : file_offsets)
                for (const file_faults &faults : file_fault_cases)
                    for (std::size_t chunk : {std::size_t{4093}, input.size()}) {
                        memory_file f{static_cast<std::uint64_t>(at), {}, {}};
                        outcome r{};
                        {
                            std::size_t taken = 0;
                            into_file to(at);
                            r = sum_cases(memory_source(input, reads_of(chunk), taken),
                                          file_sink(f, faults));
                        }
                        const auto where = ::testing::Message()
                                           << path().name << ", " << input.size()
                                           << " bytes in, at " << at << ", " << faults.what
                                           << ", reads of " << chunk;
                        ASSERT_EQ(r.failed, side::none) << where;
                        ASSERT_TRUE(f.bytes == want)
                            << where << ": " << f.bytes.size() << " bytes against " << want.size();
                        ASSERT_EQ(off_blocks(f, out_block), 0U) << where;
                        if (faults.short_every == 0 && faults.interrupt_every == 0) {
                            ASSERT_TRUE(whole_blocks(f, out_block)) << where;
                        }
                    }
        });
    }
}

// Short sums, the file's first boundary on each byte of the lines about it.
TEST(FileOutput, EveryOffsetNearABoundaryGivesWholeBlocks)
{
    const std::string &input = sum_inputs()[0];
    std::size_t used = 0;
    every_offset(sum_cases, input, reference_sums(input, used), std::int64_t{out_block} - 64, 64);
}

// A pair that a strict fault ends, read whole, leaves none of its sum, where
// the sums before it end anywhere near the file's first boundary.
TEST(FileOutput, NothingOfAPairThatAStrictFaultEndsGoesOut)
{
    std::mt19937 rng(4);
    const std::string faulty = digits(3000, rng) + " " + digits(2000, rng) + "x\n";
    for (std::size_t before : {std::size_t{9000}, std::size_t{9300}, std::size_t{9600}}) {
        std::string input = pairs(before, 20, 5);
        input.replace(0, input.find('\n'), std::to_string(before + 1));
        input += faulty;
        const strict_sums want = reference_strict(input, true);
        ASSERT_FALSE(want.message.empty());
        for (std::int64_t at : file_offsets) {
            memory_file f{static_cast<std::uint64_t>(at), {}, {}};
            outcome r{};
            {
                std::size_t taken = 0;
                into_file to(at);
                r = sum_input(memory_source(input, reads_of(input.size()), taken), {},
                              file_sink(f, file_fault_cases[0]), {true, true});
            }
            EXPECT_EQ(r.failed, side::bad_input) << before << " pairs before, at " << at;
            EXPECT_EQ(reason(r.bad), want.message) << before << " pairs before, at " << at;
            EXPECT_TRUE(f.bytes == want.out)
                << before << " pairs before, at " << at << ": " << f.bytes.size()
                << " bytes against " << want.out.size();
        }
    }
}

// The same up to the last line feed.
std::string_view whole_lines(std::string_view s) { return s.substr(0, s.rfind('\n') + 1); }

// A read error gives the same error and the same whole sums as into a pipe.
TEST(FileOutput, ReadErrorLeavesTheSumsOfAPipe)
{
    const std::string &input = sum_inputs()[0];
    same_read_errors(sum_cases, input, {1000, out_block + 17, input.size() / 2},
                     [](const std::string &pipe, const std::string &file) {
                         return whole_lines(file) == whole_lines(pipe);
                     });
}

TEST(FileOutput, SumsGoOutBeforeEachWaitAsIntoAPipe)
{
    same_before_each_wait(sum_cases, sum_inputs()[0]);
}

TEST(FileOutput, WriteErrorsAreThoseOfAPipe) { same_write_errors(sum_cases, sum_inputs()[1]); }

} // namespace

// A put into a buffer filled to the end of the room that reserve gave, as a
// long sum's columns leave it before its last column and line feed: the
// buffer makes room, into a pipe and into a file at each offset.
TEST(FileOutput, APutAfterTheRoomIsFilledMakesRoom)
{
    for (std::int64_t at : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{out_block} - 1}) {
        into_file to(at);
        std::string got;
        const sink s = memory_sink(got);
        output o{s, 0, 0};
        char *p = reserve(o, out_block);
        const auto filled = static_cast<std::size_t>(room_end() - p);
        std::fill(p, p + filled, '7');
        commit(o, p + filled);
        put(o, "1\n");
        flush(o);
        EXPECT_EQ(o.err, 0) << "at " << at;
        EXPECT_TRUE(got == std::string(filled, '7') + "1\n") << "at " << at << ": " << got.size();
    }
}

// Reserves that take the buffer to its whole size, past the room it keeps
// for a block and a window's lines, into a file from its start: what is past
// the file's first boundary stays buffered, though the next reserve then asks
// for exactly what is left.
TEST(FileOutput, AReserveOfAllThatIsLeftKeepsWhatIsPastTheBoundary)
{
    into_file to(0);
    memory_file f{0, {}, {}};
    const sink s = file_sink(f, file_fault_cases[0]);
    output o{s, 0, 0};
    std::string want;
    const auto fill = [&](std::size_t n, char c, std::size_t used) {
        char *p = reserve(o, n);
        EXPECT_GE(room_end() - p, static_cast<std::ptrdiff_t>(n)) << "room for " << n;
        const std::size_t k = used == 0 ? static_cast<std::size_t>(room_end() - p) : used;
        std::fill(p, p + k, c);
        commit(o, p + k);
        want.append(k, c);
    };
    fill(out_block, 'a', out_block - 1); // short of the boundary
    fill(out_block / 2 + 1, 'b', 0);     // the buffer whole, past the boundary
    fill(out_block, 'c', 2);             // exactly what is left
    flush(o);
    EXPECT_TRUE(f.bytes == want) << f.bytes.size() << " bytes against " << want.size();
    EXPECT_EQ(off_blocks(f, out_block), 0U);
}

// The listing written into a regular file at any offset: every write but the
// last, and those before a read that would wait, ends on one of the file's
// block boundaries, with the bytes, the lines left by a read error, the
// lines written before each wait and the errors of a run into a pipe.
#include "dispatch.h"
#include "file_output.h"
#include "output.h"
#include "reference.h"
#include "scoped_path.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// count names of 2 to 12 capitals, one a line, and every long_every-th one
// of 65 to 300 bytes (0 for none): past a window, a name goes into the
// buffer in pieces.
std::string names(std::size_t count, std::size_t long_every)
{
    std::mt19937 rng(static_cast<unsigned>(count + long_every));
    std::string s;
    for (std::size_t i = 0; i < count; i++) {
        std::size_t len =
            long_every != 0 && i % long_every == 0 ? 65 + rng() % 236 : 2 + rng() % 11;
        for (std::size_t j = 0; j < len; j++)
            s += static_cast<char>('A' + rng() % 26);
        s += '\n';
    }
    return s;
}

// Names whose lines are how a file's writes fall: short ones alone, long
// ones among them, one of 6,000 bytes across the file's first boundary from
// offset 0, and one of more than two blocks, which the buffer, full, holds
// the start of alone: that write ends where the lines before it end.
struct listing_case {
    const char *what;
    std::string input;
    std::size_t off_blocks; // writes that end off the file's blocks
    bool whole_blocks;      // every write between the first and the last a block
};

const listing_case (&listing_cases())[4]
{
    // Lines of 39 bytes up to 100 bytes before the first block's end.
    const std::size_t before = (out_block - 100 - header.size()) / 39;
    static const listing_case cases[] = {
        {"short names", names(30000, 0), 0, true},
        {"long names among them", names(20000, 97), 0, true},
        {"a long name across the first block's end",
         names(before, 0) + std::string(6000, 'L') + "\n" + names(5000, 0), 0, true},
        {"a name of two blocks and more",
         names(5000, 0) + std::string(2 * out_block + 77, 'B') + "\n" + names(5000, 0), 1, false},
    };
    return cases;
}

// On each path this processor runs, whose kernels fill the buffer each its
// own way.
TEST(FileOutput, WritesEndOnTheFilesBlocksWithTheBytesOfAPipe)
{
    gen();
    for (const kernels *k : runnable_paths()) {
        const scoped_path on(k->name);
        for (const listing_case &c : listing_cases()) {
            const std::string want = reference(c.input);
            for (std::int64_t at : file_offsets)
                for (const file_faults &faults : file_fault_cases)
                    for (std::size_t chunk : {std::size_t{4093}, c.input.size()}) {
                        memory_file f{static_cast<std::uint64_t>(at), {}, {}};
                        outcome r{};
                        {
                            std::size_t taken = 0;
                            into_file to(at);
                            r = list_names(memory_source(c.input, reads_of(chunk), taken),
                                           file_sink(f, faults));
                        }
                        const auto where = ::testing::Message()
                                           << k->name << ", " << c.what << ", at " << at << ", "
                                           << faults.what << ", reads of " << chunk;
                        ASSERT_EQ(r.failed, side::none) << where;
                        ASSERT_TRUE(f.bytes == want)
                            << where << ": " << f.bytes.size() << " bytes against " << want.size();
                        ASSERT_LE(off_blocks(f, out_block), c.off_blocks) << where;
                        if (c.whole_blocks && faults.short_every == 0 &&
                            faults.interrupt_every == 0) {
                            ASSERT_TRUE(whole_blocks(f, out_block)) << where;
                        }
                    }
        }
    }
}

// Names of up to 300 bytes, the file's first boundary on each byte of the
// lines about it.
TEST(FileOutput, EveryOffsetNearABoundaryGivesWholeBlocks)
{
    gen();
    const std::string &input = listing_cases()[1].input;
    every_offset(list_names, input, reference(input), std::int64_t{out_block} - 400, 400);
}

// A read error leaves the lines of the names that whitespace ended before it,
// as into a pipe: nothing of a line shorter than a block goes out in part.
// Besides the long names, a name of 20,000 bytes whose line starts 1,000
// bytes before the first block's end fills the buffer while it is cut.
TEST(FileOutput, ReadErrorLeavesTheWholeLinesOfAPipe)
{
    gen();
    const std::size_t before = (out_block - 1000 - header.size()) / 39; // lines of 39 bytes
    const std::string lines = names(before, 0), crossing = lines + std::string(20000, 'W');
    const std::string &among = listing_cases()[1].input;
    auto same = [](const std::string &pipe, const std::string &file) { return file == pipe; };
    same_read_errors(list_names, among, {1000, out_block + 17, among.size() / 2, among.size() - 1},
                     same);
    same_read_errors(list_names, crossing,
                     {lines.size() + 5000, lines.size() + 9500, lines.size() + 15000}, same);
}

TEST(FileOutput, LinesGoOutBeforeEachWaitAsIntoAPipe)
{
    gen();
    same_before_each_wait(list_names, listing_cases()[1].input);
}

TEST(FileOutput, WriteErrorsAreThoseOfAPipe)
{
    gen();
    same_write_errors(list_names, listing_cases()[0].input);
}

} // namespace

// The buffer filled with whole lines to the end of its room, into a file from
// its start, then a reserve that fits exactly once what is before the file's
// first boundary has gone: only that goes, and the rest stays buffered.
TEST(FileOutput, AReserveThatFitsOnceTheBlockGoesKeepsTheRest)
{
    into_file to(0);
    memory_file f{0, {}, {}};
    const sink s = file_sink(f, file_fault_cases[0]);
    output o{s, 0, 0};
    const auto room = static_cast<std::size_t>(room_end() - reserve(o, 0));
    const std::string line = std::string(63, 'n') + '\n';
    std::string want;
    for (std::size_t i = 0; i < room / line.size(); i++) {
        put(o, line);
        want += line;
    }
    ASSERT_EQ(o.len, room);
    char *p = reserve(o, out_block); // the room once the block before the boundary goes
    std::copy_n("ab\n", 3, p);
    commit(o, p + 3);
    want += "ab\n";
    flush(o);
    EXPECT_TRUE(f.bytes == want) << f.bytes.size() << " bytes against " << want.size();
    EXPECT_EQ(off_blocks(f, out_block), 0U);
}

// The checks that hold a program's run into a regular file to its run into a
// pipe, for its tests (file_sink.h has the file).
#pragma once

#include "file_sink.h"
#include "memory_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Before each read that would wait, a run into a file has written what a run
// into a pipe has, wherever the file's boundaries fall: what is owed goes out
// before the program waits.
template <class Filter> void same_before_each_wait(Filter run, std::string_view input)
{
    for (std::size_t chunk : {std::size_t{65536}, out_block + 3}) {
        const auto want = idle_reads(run, input, chunk);
        for (std::int64_t at : file_offsets) {
            into_file to(at);
            EXPECT_TRUE(idle_reads(run, input, chunk) == want)
                << "reads of " << chunk << ", at " << at;
        }
    }
}

// A failed write ends a run into a file with the error of a run into a pipe.
template <class Filter> void same_write_errors(Filter run, std::string_view input)
{
    const struct {
        const char *what;
        int fails_at; // the call that fails
        long result;
    } cases[] = {{"a full disk at once", 1, -ENOSPC},
                 {"a full disk later", 3, -ENOSPC},
                 {"a write that takes nothing", 2, 0}};
    for (const auto &c : cases) {
        auto ran = [&] {
            int calls = 0;
            std::size_t taken = 0;
            return run(
                memory_source(input, reads_of(4093), taken),
                [&](const char *, std::size_t n) {
                    return ++calls >= c.fails_at ? c.result : static_cast<long>(n);
                },
                [] { return true; });
        };
        const auto plain = ran();
        ASSERT_NE(plain.err, 0) << c.what;
        for (std::int64_t at : file_offsets) {
            into_file to(at);
            const auto r = ran();
            EXPECT_EQ(r.failed, plain.failed) << c.what << ", at " << at;
            EXPECT_EQ(r.err, plain.err) << c.what << ", at " << at;
        }
    }
}

// A read error at each of fails ends a run into a file, at each offset and
// however the file takes writes, with the error of a run into a pipe and
// output that same holds to the pipe's: same(pipe's, file's).
template <class Filter, class Same>
void same_read_errors(Filter run, std::string_view input, const std::vector<std::size_t> &fails,
                      Same same)
{
    for (std::size_t fails_at : fails) {
        std::string want;
        std::size_t taken = 0;
        const auto plain =
            run(failing_at(input, fails_at, taken), memory_sink(want), [] { return true; });
        ASSERT_EQ(plain.err, EIO) << "failing at " << fails_at;
        for (std::int64_t at : file_offsets)
            for (const file_faults &faults : file_fault_cases) {
                memory_file f{static_cast<std::uint64_t>(at), {}, {}};
                taken = 0;
                into_file to(at);
                const auto r = run(failing_at(input, fails_at, taken), file_sink(f, faults),
                                   [] { return true; });
                const auto where = ::testing::Message() << "failing at " << fails_at << ", at "
                                                        << at << ", " << faults.what;
                EXPECT_EQ(r.failed, plain.failed) << where;
                EXPECT_EQ(r.err, plain.err) << where;
                EXPECT_TRUE(same(want, f.bytes))
                    << where << ": " << f.bytes.size() << " bytes against " << want.size();
            }
    }
}

// Runs into a file from each of count offsets from first, so that the file's
// boundaries fall on every byte of the lines near them: each gives the bytes
// of a pipe, and every write but the first and the last is a block.
template <class Filter>
void every_offset(Filter run, std::string_view input, const std::string &want, std::int64_t first,
                  int count)
{
    for (std::int64_t at = first; at < first + count; at++) {
        memory_file f{static_cast<std::uint64_t>(at), {}, {}};
        std::size_t taken = 0;
        into_file to(at);
        const auto r = run(memory_source(input, reads_of(4093), taken),
                           file_sink(f, file_fault_cases[0]), [] { return true; });
        ASSERT_EQ(r.err, 0) << "at " << at;
        ASSERT_TRUE(f.bytes == want) << "at " << at;
        ASSERT_EQ(off_blocks(f, out_block), 0U) << "at " << at;
        ASSERT_TRUE(whole_blocks(f, out_block)) << "at " << at;
    }
}

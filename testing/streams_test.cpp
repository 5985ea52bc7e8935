// The streams' set-up, built with each program's own streams.cpp: a pipe on
// standard input or output grown, never shrunk, and where standard output is
// a regular file, the offset in it of the next byte written.
#include "streams.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include "pipe_size.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// fd in place of the standard descriptor at, until the scope ends. The test
// checks what it found only after, so that nothing it prints goes there.
struct standard_as {
    int at, saved;
    standard_as(int standard, int fd) : at(standard), saved(dup(standard))
    {
        EXPECT_EQ(dup2(fd, at), at);
    }
    ~standard_as()
    {
        dup2(saved, at);
        close(saved);
    }
    standard_as(const standard_as &) = delete;
    standard_as &operator=(const standard_as &) = delete;
};

struct pipe_ends {
    int fd[2] = {-1, -1};
    pipe_ends() { EXPECT_EQ(pipe(fd), 0); }
    ~pipe_ends()
    {
        close(fd[0]);
        close(fd[1]);
    }
    pipe_ends(const pipe_ends &) = delete;
    pipe_ends &operator=(const pipe_ends &) = delete;
};

#ifdef __linux__
int pipe_size(const pipe_ends &p) { return fcntl(p.fd[0], F_GETPIPE_SZ); }

#endif

TEST(Streams, PipesOnBothSidesAreGrown)
{
#ifndef __linux__
    GTEST_SKIP() << "only Linux grows a pipe";
#else
    pipe_ends in, out;
    const int before = pipe_size(in);
    errno = 1234;
    {
        standard_as stdin_is(STDIN_FILENO, in.fd[0]), stdout_is(STDOUT_FILENO, out.fd[1]);
        grow_pipes();
    }
    EXPECT_EQ(errno, 1234) << "growing the pipes set errno";
    EXPECT_GT(pipe_size(in), before);
    EXPECT_EQ(pipe_size(in), pipe_grown_size());
    EXPECT_EQ(pipe_size(out), pipe_grown_size());
#endif
}

TEST(Streams, APipeBiggerThanAskedForIsNotShrunk)
{
#ifndef __linux__
    GTEST_SKIP() << "only Linux grows a pipe";
#else
    // A new pipe (64 KiB) asked to grow to a quarter of its size: a pipe
    // bigger than 1 MiB needs a privilege that a test may not have.
    pipe_ends big;
    const int before = pipe_size(big);
    {
        standard_as stdout_is(STDOUT_FILENO, big.fd[1]);
        grow_pipes(before / 4);
    }
    EXPECT_EQ(pipe_size(big), before);
#endif
}

// A file of size bytes, removed at the end of the scope, its descriptor
// opened with flags and then moved to at.
struct scratch_file {
    std::string path;
    int fd;
    scratch_file(std::uint64_t size, int flags, std::int64_t at)
    {
        char name[] = "streams_test_XXXXXX";
        int made = mkstemp(name);
        path = name;
        EXPECT_EQ(ftruncate(made, static_cast<off_t>(size)), 0);
        close(made);
        fd = open(name, O_WRONLY | flags);
        EXPECT_EQ(lseek(fd, static_cast<off_t>(at), SEEK_SET), static_cast<off_t>(at));
    }
    ~scratch_file()
    {
        close(fd);
        static_cast<void>(std::remove(path.c_str()));
    }
    scratch_file(const scratch_file &) = delete;
    scratch_file &operator=(const scratch_file &) = delete;
};

TEST(Streams, OutputOffsetIsWhereTheNextByteGoesInAFile)
{
    constexpr std::int64_t past_4g = (std::int64_t{5} << 30) + 7; // sparse, 64-bit offsets
    const struct {
        const char *what;
        std::uint64_t size;
        int flags;
        std::int64_t at, want;
    } cases[] = {
        {"at the start", 0, 0, 0, 0},
        {"at an odd offset", 10, 0, 3, 3},
        {"past its end", 10, 0, 12345, 12345},
        {"past 4 GiB", 0, 0, past_4g, past_4g},
        {"appending, at its end whatever the position", 7, O_APPEND, 2, 7},
        {"appending past 4 GiB", static_cast<std::uint64_t>(past_4g), O_APPEND, 0, past_4g},
    };
    for (const auto &c : cases) {
        scratch_file f(c.size, c.flags, c.at);
        std::int64_t got;
        {
            standard_as stdout_is(STDOUT_FILENO, f.fd);
            got = output_offset();
        }
        EXPECT_EQ(got, c.want) << c.what;
    }
    pipe_ends p;
    int null = open("/dev/null", O_WRONLY);
    std::int64_t of_pipe, of_null;
    {
        standard_as stdout_is(STDOUT_FILENO, p.fd[1]);
        of_pipe = output_offset();
    }
    {
        standard_as stdout_is(STDOUT_FILENO, null);
        of_null = output_offset();
    }
    close(null);
    EXPECT_EQ(of_pipe, -1);
    EXPECT_EQ(of_null, -1) << "a device is no regular file";
}

} // namespace

#else

TEST(Streams, NothingIsGrownOrLearntOnWindows)
{
    grow_pipes();
    EXPECT_EQ(output_offset(), -1);
}

#endif

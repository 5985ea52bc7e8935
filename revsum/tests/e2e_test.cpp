// The built program, run on input bytes and compared with the expected bytes.
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

struct example {
    const char *what;
    std::string input, output;
};

TEST(RevsumProgram, SumsEachExample)
{
    const example examples[] = {
        {"three cases", "3\n24 1\n435 754\n9 8\n", "34\n199\n71"},
        {"count on the operands' line, CR LF", "2 0 0\r\n00 0\r\n", "0\n00"},
        {"count of 0", "0\n1 2\n", ""},
        {"no count", "", ""},
        {"input ends early", "3\n1 1\n2", "2\n"},
        {"no final newline", "1\n12 345", "465"},
    };
    for (const auto &e : examples) {
        run_result r = run(PROGRAM, e.input);
        EXPECT_TRUE(same_bytes(e.output, r.out)) << e.what;
        EXPECT_EQ(r.status, 0) << e.what;
        EXPECT_EQ(r.err, "") << e.what;
    }
}

TEST(RevsumProgram, LongOperandsAreSummedWhole)
{
    std::string a(250000, '9'), b(150000, '0');
    b[0] = '1';
    run_result r = run(PROGRAM, "2\n" + a + " " + b + "\n5 5\n");
    EXPECT_TRUE(same_bytes(std::string(250000, '0') + "1\n01", r.out));
    EXPECT_EQ(r.status, 0);
}

TEST(RevsumProgram, LeavesTheRestOfASeekableInputToTheNextReader)
{
    temp_file in("2 12 345 1 2\nTAIL\n");
    int fd = open(in.path.c_str(), O_RDONLY);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << in.path;
        return;
    }
    int status = wait_for(
        spawn(PROGRAM, [&] { return dup2(fd, 0) >= 0 && redirect(1, "/dev/null", O_WRONLY); }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 12) << "just after the last operand";
    close(fd);
}

TEST(RevsumProgram, WritesAndExitsOnceTheLastPairHasEnded)
{
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = spawn(PROGRAM, [&] {
        close(in[1]);
        close(out[0]);
        return dup2(in[0], 0) >= 0 && dup2(out[1], 1) >= 0;
    });
    close(in[0]);
    close(out[1]);
    ASSERT_EQ(write(in[1], "1\n12 345\n", 9), 9); // and the input stays open
    std::string got;
    char buf[64];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) // ends when revsum exits
        got.append(buf, static_cast<std::size_t>(n));
    int status = wait_for(pid);
    close(in[1]);
    close(out[0]);
    EXPECT_EQ(got, "465");
    EXPECT_EQ(status, 0);
}

TEST(RevsumProgram, LostOutputIsReported)
{
    struct {
        stdout_to where;
        const char *message;
    } const cases[] = {
        {stdout_to::full, "revsum: write error: No space left on device\n"},
        {stdout_to::closed, "revsum: write error: Bad file descriptor\n"},
    };
    for (const auto &c : cases) {
        run_result r = run(PROGRAM, "1 1 1", {.stdin_path = {}, .out = c.where});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
    }
    run_result nothing = run(PROGRAM, "0 1 1", {.stdin_path = {}, .out = stdout_to::closed});
    EXPECT_EQ(nothing.status, 0) << "nothing to write, nothing lost";
    EXPECT_EQ(nothing.err, "");
}

TEST(RevsumProgram, ReaderThatLeavesEarlyEndsTheRun)
{
    std::string pairs = "99999999999";
    for (int i = 0; i < 200000; i++)
        pairs += " 12 345";
    run_result r = run_into_closed_pipe(PROGRAM, pairs);
    EXPECT_EQ(r.status, 128 + SIGPIPE);
    EXPECT_EQ(r.err, "");
    // Where SIGPIPE is ignored, the failed write is reported once.
    run_result ignored = run_into_closed_pipe(PROGRAM, pairs, true);
    EXPECT_EQ(ignored.status, 1);
    EXPECT_EQ(ignored.err, "revsum: write error: Broken pipe\n");
}

TEST(RevsumProgram, OperandTooLongForTheMemoryIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-sanitized program cannot run under a memory limit";
#endif
    std::string input = "2 1 2 " + std::string(std::size_t{96} << 20, '1') + " 1";
    run_result r =
        run(PROGRAM, input,
            {.stdin_path = {}, .out = stdout_to::capture, .memory_limit = std::size_t{64} << 20});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "3\n") << "the sums before it are written";
    EXPECT_EQ(r.err, "revsum: operand too long: Cannot allocate memory\n");
}

TEST(RevsumProgram, UnreadableInputIsReported)
{
    run_result r = run(PROGRAM, "", {.stdin_path = "/", .out = stdout_to::capture});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "revsum: read error: Is a directory\n");
}

} // namespace

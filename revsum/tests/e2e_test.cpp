// The built program, run on input bytes and compared with the expected bytes.
#include "into_file.h"
#include "pipe_size.h"
#include "pty.h"
#include "reference.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
        {"0x1a is an ordinary byte", "2 1\x1a 1 2 2", "2-2-2\n4"},
    };
    for (const auto &e : examples) {
        run_result r = run(e.input);
        EXPECT_TRUE(same_bytes(e.output, r.out)) << e.what;
        EXPECT_EQ(r.status, 0) << e.what;
        EXPECT_EQ(r.err, "") << e.what;
    }
}

TEST(RevsumProgram, LongOperandsAreSummedWhole)
{
    std::string a(250000, '9'), b(150000, '0');
    b[0] = '1';
    run_result r = run("2\n" + a + " " + b + "\n5 5\n");
    EXPECT_TRUE(same_bytes(std::string(250000, '0') + "1\n01", r.out));
    EXPECT_EQ(r.status, 0);
}

// Pairs of every length up to a few blocks, long runs of nines for long carry
// chains, now and then a byte that is no digit: the sums are the ones this
// machine's reference gives, whatever machine the program was built for.
std::string random_pairs(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    const std::string odd = "/:a \x80\xff";
    std::string input = std::to_string(count) + "\n";
    for (int i = 0; i < 2 * count; i++) {
        std::size_t len = rng() % 10 == 0 ? rng() % 200000 : rng() % 100;
        std::string digits = rng() % 3 == 0 ? "9" : rng() % 2 == 0 ? "09" : "0123456789";
        std::string s(len + 1, '0');
        std::generate(s.begin(), s.end(), [&] { return digits[rng() % digits.size()]; });
        if (rng() % 5 == 0)
            s[rng() % s.size()] = odd[rng() % odd.size()];
        input += s + (rng() % 2 == 0 ? " " : "\r\n");
    }
    return input;
}

std::string sums_of(std::string_view input)
{
    std::size_t used = 0;
    return reference_sums(input, used);
}

TEST(RevsumProgram, RandomPairsGiveTheReferenceSums)
{
    std::string input = random_pairs(1, 300);
    run_result r = run(input);
    EXPECT_TRUE(same_bytes(sums_of(input), r.out));
    EXPECT_EQ(r.status, 0);
}

TEST(RevsumProgram, PairsWithoutACountEachEndWithALineFeed)
{
    const example examples[] = {
        {"three pairs", "24 1\n435 754\n9 8\n", "34\n199\n71\n"},
        {"no final newline", "12 345", "465\n"},
        {"a leading number is an operand", "3\n24 1\n", "54\n"},
        {"half a pair at the end writes nothing", "1 1\n7", "2\n"},
        {"empty input", "", ""},
        {"CR LF, pairs across lines", "00 0\r\n1\r\n2\r\n", "00\n3\n"},
    };
    for (const auto &e : examples) {
        run_result r = run(e.input, {.args = {"--pairs"}});
        EXPECT_TRUE(same_bytes(e.output, r.out)) << e.what;
        EXPECT_EQ(r.status, 0) << e.what;
        EXPECT_EQ(r.err, "") << e.what;
    }
    run_result r = run("1 1\n", {.out = stdout_to::full, .args = {"--pairs"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "revsum: write error: No space left on device\n");
}

// Pairs one to a line, cut into pieces at line ends and each piece summed by a
// run of its own: joined, the sums are a counted run's with a line feed after
// the last.
TEST(RevsumProgram, SumsOfPiecesJoinIntoOneRunsSums)
{
    std::mt19937 rng(3);
    std::vector<std::string> lines;
    for (int i = 0; i < 400; i++) {
        std::string pair;
        for (int op = 0; op < 2; op++) {
            std::string s(rng() % 20 == 0 ? rng() % 300000 + 1 : rng() % 30 + 1, '9');
            std::generate(s.begin(), s.end(),
                          [&] { return rng() % 3 == 0 ? '9' : "0123456789"[rng() % 10]; });
            pair += s + (op == 0 ? " " : "\n");
        }
        lines.push_back(pair);
    }
    std::string pairs;
    for (const auto &l : lines)
        pairs += l;
    std::string want = run(std::to_string(lines.size()) + "\n" + pairs).out + "\n";
    for (std::size_t pieces : {std::size_t{1}, std::size_t{2}, std::size_t{9}}) {
        std::string joined;
        for (std::size_t nth = 0; nth < pieces; nth++) {
            std::string piece;
            std::size_t end = lines.size() * (nth + 1) / pieces;
            for (std::size_t i = lines.size() * nth / pieces; i < end; i++)
                piece += lines[i];
            joined += run(piece, {.args = {"--pairs"}}).out;
        }
        EXPECT_TRUE(same_bytes(want, joined)) << pieces << " pieces";
    }
}

// Standard input at the given offset of a file whose bytes from there are
// contents; the offset the program, run with args, leaves it at.
off_t offset_after_run(std::string_view contents, off_t at,
                       const std::vector<std::string> &args = {})
{
    temp_file in("");
    descriptor fd(open(in.path.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.fd < 0 ||
        pwrite(fd.fd, contents.data(), contents.size(), at) !=
            static_cast<ssize_t>(contents.size()) ||
        lseek(fd.fd, at, SEEK_SET) != at) {
        ADD_FAILURE() << "cannot make " << in.path;
        return -1;
    }
    child c =
        spawn([&] { return dup2(fd.fd, 0) >= 0 && redirect(1, "/dev/null", O_WRONLY); }, args);
    EXPECT_EQ(wait_for(c), 0);
    return lseek(fd.fd, 0, SEEK_CUR);
}

TEST(RevsumProgram, LeavesTheRestOfASeekableInputToTheNextReader)
{
    EXPECT_EQ(offset_after_run("2 12 345 1 2\nTAIL\n", 0), 12) << "just after the last operand";
    // Past 4 GiB (a sparse file), where a 32-bit offset would wrap.
    const off_t far = off_t{5} << 30;
    EXPECT_EQ(offset_after_run("2 12 345 1 2\nTAIL\n", far), far + 12);
}

// --strict, alone and with --pairs in either order, from a file and through a
// pipe: well-formed input gives the sums as without it, and leaves the same
// offset; any other, the sums before the fault, the message and status 1.
TEST(RevsumProgram, StrictInputSaysWhatIsWrongAndWhere)
{
    const std::string a(300000, '7');
    const std::vector<std::string> strict = {"--strict"}, both = {"--strict", "--pairs"},
                                   swapped = {"--pairs", "--strict"};
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string input, out, err;
    } cases[] = {
        {"the example", strict, "3\n24 1\n435 754\n9 8\n", "34\n199\n71", ""},
        {"a typing error", strict, "3\n24 1\n435 7S4\n9 8\n", "34\n",
         "pair 2: 'S' is not a digit at line 3, column 6 (byte 12)"},
        {"a fault in the first pair: nothing of its sum", strict, "1 12 3x", "",
         "pair 1: 'x' is not a digit at line 1, column 7 (byte 6)"},
        {"no count", strict, "", "", "no count at line 1, column 1 (byte 0)"},
        {"a sign alone", strict, "+", "", "no count at line 1, column 2 (byte 1)"},
        {"a sign alone on its line", strict, "+\n", "", "no count at line 1, column 2 (byte 1)"},
        {"a count that is no integer", strict, "1.5 1 2 3", "",
         "count: '.' is not a digit at line 1, column 2 (byte 1)"},
        {"a negative count", strict, "-2 1 1", "", "count: negative at line 1, column 1 (byte 0)"},
        {"a byte order mark", strict,
         "\xEF\xBB\xBF"
         "1 1 1",
         "", "count: a UTF-8 byte order mark is not a digit at line 1, column 1 (byte 0)"},
        {"fewer pairs than the count", strict, "5\n1 1\n2 2\n", "2\n4\n",
         "input ends in pair 3 of 5 at line 4, column 1 (byte 10)"},
        {"a zero byte at a long first operand's end", strict, "2 1 1 " + a + '\0' + " 1", "2\n",
         "pair 2: \\x00 is not a digit at line 1, column 300007 (byte 300006)"},
        {"no count, the pairs whole", both, "24 1\n435 754\n", "34\n199\n", ""},
        {"no count, an odd number of operands", swapped, "3\n24 1\n", "54\n",
         "input ends in pair 2 at line 3, column 1 (byte 7)"},
    };
    for (const auto &c : cases) {
        for (bool pipe : {false, true}) {
            run_result r = run(c.input, {.through_pipe = pipe, .args = c.args});
            const std::string how = std::string(c.what) + (pipe ? ", through a pipe" : "");
            EXPECT_TRUE(same_bytes(c.out, r.out)) << how;
            EXPECT_EQ(r.err, c.err.empty() ? "" : "revsum: " + c.err + "\n") << how;
            EXPECT_EQ(r.status, c.err.empty() ? 0 : 1) << how;
        }
    }
    EXPECT_EQ(offset_after_run("2 12 345 1 2\nTAIL\n", 0, strict), 12);
    EXPECT_EQ(offset_after_run("0\nTAIL\n", 0, strict), 1);
}

TEST(RevsumProgram, WritesAndExitsOnceTheLastPairHasEnded)
{
    piped_run p = start_piped();
    send(p, "1\n12 345\n"); // and the input stays open
    EXPECT_EQ(receive(p, 4), "465");
    EXPECT_EQ(wait_for(p.proc), 0);
}

// Strict, a byte order mark and nothing after it yet is told at once: the
// program does not wait for more input before it reports. A run on the same
// bytes with the input ended, made meanwhile, shows how long a run takes on
// the machine as it is now, so that a slow machine is not taken for a wait.
TEST(RevsumProgram, AByteOrderMarkIsToldBeforeMoreInputComes)
{
    using std::chrono::steady_clock;
    const std::string mark = "\xEF\xBB\xBF";
    const std::string told =
        "revsum: count: a UTF-8 byte order mark is not a digit at line 1, column 1 (byte 0)\n";
    piped_run p = start_piped(false, {"--strict"});
    send(p, mark); // and the input stays open
    auto start = steady_clock::now();
    run_result ended = run(mark, {.through_pipe = true, .args = {"--strict"}});
    auto now = steady_clock::now();
    p.proc.deadline =
        std::min(p.proc.deadline, now + std::chrono::seconds(10) + 10 * (now - start));
    EXPECT_EQ(wait_for(p.proc), 1);
    EXPECT_EQ(errors(p), told);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.err, told);
}

TEST(RevsumProgram, EachSumShowsUpWhileTheInputWaits)
{
    piped_run p = start_piped();
    send(p, "3\n24 1\n");
    EXPECT_EQ(receive(p, 3), "34\n");
    send(p, "435 754\n");
    EXPECT_EQ(receive(p, 4), "199\n");
    send(p, "9 8\n");
    EXPECT_EQ(receive(p, 3), "71");
    EXPECT_EQ(wait_for(p.proc), 0);
}

TEST(RevsumProgram, NonBlockingOutputDrainedSlowlyIsWrittenWhole)
{
    std::string input = random_pairs(2, 60);
    run_result r = run_into_slow_pipe(input);
    EXPECT_TRUE(same_bytes(sums_of(input), r.out));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(RevsumProgram, NonBlockingInputEmptyAtFirstIsWaitedFor)
{
    piped_run p = start_piped(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    send(p, "2 24 1 43");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    send(p, "5 754\n");
    p.to.close();
    EXPECT_EQ(receive(p, 8), "34\n199");
    EXPECT_EQ(wait_for(p.proc), 0);
    EXPECT_NE(fcntl(p.shared.fd, F_GETFL) & O_NONBLOCK, 0) << "the flags are left as they were";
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
        run_result r = run("1 1 1", {.out = c.where});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
    }
    run_result nothing = run("0 1 1", {.out = stdout_to::closed});
    EXPECT_EQ(nothing.status, 0) << "nothing to write, nothing lost";
    EXPECT_EQ(nothing.err, "");
}

TEST(RevsumProgram, ReaderThatLeavesEarlyEndsTheRun)
{
    std::string pairs = "99999999999";
    for (int i = 0; i < 400000; i++) // more sums than a pipe grown to 1 MiB holds
        pairs += " 12 345";
    const run_result failed{"", "revsum: write error: Broken pipe\n", 1};
    // Windows has no signal for it: the failed write is reported.
    run_result r = run_into_closed_pipe(pairs);
    EXPECT_EQ(r.status, program.windows ? failed.status : 128 + SIGPIPE);
    EXPECT_EQ(r.err, program.windows ? failed.err : "");
    // Where SIGPIPE is ignored, the failed write is reported once.
    run_result ignored = run_into_closed_pipe(pairs, true);
    EXPECT_EQ(ignored.status, failed.status);
    EXPECT_EQ(ignored.err, failed.err);
}

TEST(RevsumProgram, OperandTooLongForTheMemoryIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-sanitized program cannot run under a memory limit";
#endif
    if (program.command.size() > 1)
        GTEST_SKIP() << "under an emulator the memory limit would be the emulator's";
    // Held two digits a byte, the operand takes 80 MiB; only from a pipe, as
    // a file is read again instead.
    std::string input = "2 1 2 " + std::string(std::size_t{160} << 20, '1') + " 1";
    run_result r = run(input, {.through_pipe = true, .memory_limit = std::size_t{64} << 20});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "3\n") << "the sums before it are written";
    EXPECT_EQ(r.err, "revsum: operand too long: Cannot allocate memory\n");
}

// From a file, a first operand too long to keep is read again from it: the
// memory it took from a pipe is not needed.
TEST(RevsumProgram, LongFirstOperandFromAFileIsReadAgain)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-sanitized program cannot run under a memory limit";
#endif
    if (program.command.size() > 1)
        GTEST_SKIP() << "under an emulator the memory limit would be the emulator's";
    std::string a(std::size_t{160} << 20, '9'), input = "2 1 2 " + a + " 1";
    run_result r = run(input, {.memory_limit = std::size_t{64} << 20});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.size(), 2 + a.size() + 1);
    EXPECT_EQ(r.out.substr(0, 3), "3\n0");
    EXPECT_EQ(r.out.find_first_not_of('0', 3), r.out.size() - 1) << "the carry runs to the end";
    EXPECT_EQ(r.out.back(), '1');
}

TEST(RevsumProgram, UnreadableInputIsReported)
{
    if (program.windows)
        GTEST_SKIP() << "a directory cannot be the standard input of a Windows program";
    run_result r = run("", {.stdin_path = "/"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "revsum: read error: Is a directory\n");
}

TEST(RevsumProgram, TerminalInputEndsAtItsFirstEnd)
{
    if (program.windows)
        GTEST_SKIP() << "under Wine a terminal is a console, whose typed input ends with Ctrl+Z";
    std::string no_pty;
    if (!pty_available(no_pty))
        GTEST_SKIP() << no_pty;
    constexpr auto deadline = std::chrono::seconds(10);
    const std::string eof(1, ctrl_d);
    // A partial line is handed over by one Ctrl-D; the next ends the input.
    const example cases[] = {
        {"after the count", "5" + eof + eof, ""},
        {"after an operand", "1 7" + eof + eof, ""},
        {"after the first of a pair", "2 1 2 3" + eof + eof, "3\n"},
        {"after lines, inside a pair", "3\n24 1\n435" + eof + eof, "34\n"},
        {"at the start of a line", "2 1 2\n" + eof, "3\n"},
        {"not needed after the last pair", "1\n12 345\n", "465"},
    };
    for (const auto &e : cases) {
        pty_run t;
        type(t, e.input);
        EXPECT_TRUE(same_bytes(e.output, read_terminal(t, e.output.size() + 1, deadline)))
            << e.what;
        EXPECT_EQ(wait_exit(t, deadline), 0) << e.what << ": exits with no further Ctrl-D";
    }
}

// The help, whole: the long names lined up, each text from column 21.
const std::string help =
    "Usage: revsum [OPTION]... < PAIRS\n"
    "Reads a count from standard input, then that many pairs of decimal numbers\n"
    "written least significant digit first, and writes to standard output the\n"
    "sum of each pair in the same digit order, a line feed after each sum but\n"
    "the last.\n"
    "\n"
    "      --pairs        read no count: sum every pair up to the end of the input,\n"
    "                     a line feed after each sum, the last too: the sums of\n"
    "                     parts of the input join\n"
    "      --strict       take only a count and that many pairs of decimal digits:\n"
    "                     at anything else, tell what and where on standard error\n"
    "                     and exit with status 1; what follows the last pair is\n"
    "                     not read, and so not checked\n"
    "  -h, --help         show this text and exit\n"
    "      --version      show the version and exit\n"
    "      --             end the options; no operand may follow\n";

// "1 5 5 2" summed as counted pairs or as pairs without a count, strictly or
// not, or a usage error: --pairs and --strict go together.
// A group of short options is read up to its first '-'.
TEST(RevsumProgram, CommandLine)
{
    const std::string counted = "01", uncounted = "6\n7\n";
    auto wrong = [](const std::string &what) { return usage_error("revsum", what); };
    auto extra = [](const std::string &operand) {
        return extra_operand("revsum", "pairs", operand);
    };
    check_command_line(
        "revsum", "pairs", FILTERS_VERSION, "1 5 5 2\n",
        {
            {{"--pairs", "--pairs"}, 0, uncounted, ""},
            {{"--pairs", "--"}, 0, uncounted, ""},
            {{"--pair"}, 0, uncounted, ""},
            {{"--p"}, 0, uncounted, ""},
            {{"--strict", "--strict"}, 0, counted, ""},
            {{"--strict", "--"}, 0, counted, ""},
            {{"--s"}, 0, counted, ""},
            {{"--str", "--pairs"}, 0, uncounted, ""},
            {{"--pairs", "--strict", "--pairs"}, 0, uncounted, ""},
            {{"--help"}, 0, help, ""},
            {{"--strict", "--help"}, 0, help, ""},
            {{"-h-pairs"}, 0, help, ""},
            {{"--=x"},
             2,
             "",
             wrong("option '--=x' is ambiguous; possibilities: '--pairs' '--strict' '--help' "
                   "'--version'")},
            {{"--s=1"}, 2, "", wrong("option '--strict' doesn't allow an argument")},
            {{"-h-"}, 0, help, ""},
            {{"--strict", "-x-pairs"}, 2, "", wrong("invalid option -- 'x'")},
            {{"--pairs", "x", "-h-"}, 0, help, ""},
            {{"--pairs=2"}, 2, "", wrong("option '--pairs' doesn't allow an argument")},
            {{"-p"}, 2, "", wrong("invalid option -- 'p'")},
            {{"--pairs", "x"}, 2, "", extra("x")},
            {{"--", "--pairs"}, 2, "", extra("--pairs")},
            {{"--", "--strict"}, 2, "", extra("--strict")},
        });
}

// Sums of several blocks into a file that holds bytes already, from an odd
// offset in it or appended after them: the bytes before stay, the sums
// follow whole.
TEST(RevsumProgram, SumsIntoAFileLandWhereTheFileIsOpened)
{
    const std::string input = random_pairs(5, 300), want = sums_of(input);
    expect_written_at_each_place(input, want);
}

// The pipes on both sides are grown once the program runs (Linux alone).
TEST(RevsumProgram, PipesAreGrown)
{
    piped_run p = start_piped();
    const int before = fcntl(p.to.fd, F_GETPIPE_SZ);
    send(p, "2\n24 1\n");
    EXPECT_EQ(receive(p, 3), "34\n");
    const int in = fcntl(p.to.fd, F_GETPIPE_SZ), out = fcntl(p.from.fd, F_GETPIPE_SZ);
    send(p, "9 8\n");
    EXPECT_EQ(receive(p, 3), "71");
    EXPECT_EQ(wait_for(p.proc), 0);
    const int grown = program.windows ? before : pipe_grown_size();
    EXPECT_EQ(in, grown);
    EXPECT_EQ(out, grown);
}

} // namespace

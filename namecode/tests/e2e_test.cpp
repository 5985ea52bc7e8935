// The built program, run on input bytes and compared with the expected bytes.
#include "into_file.h"
#include "pipe_size.h"
#include "pty.h"
#include "reference.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Builds one expected line: nine blanks, the name padded to 25 bytes, the code. LEE gets 22
// blanks, so its code follows 34 bytes. A name past 25 bytes gets no padding; without that test
// the unsigned subtraction would wrap and ask for a huge string.
std::string line(const std::string &name, const std::string &code)
{
    return "         " + name + std::string(name.size() < 25 ? 25 - name.size() : 0, ' ') + code +
           "\n";
}

// One input and the names' lines it must give. The header and closing line are kept out so that
// the same rows serve the full listing and --body.
struct example {
    const char *what;
    std::string input;
    std::string lines; // the listing between header and closing line
};

// A hex escape takes in every hex digit after it, so the literals break between 0x1a and a B, and
// codes after a high byte use octal escapes, which stop at three digits. The input with a zero
// byte states its length, 8, as a plain literal would end at the zero. The alphabet gives A123: A
// has no code, then B, C and D give 1, 2 and 3, and the code is full.
const example examples[] = {
    {"empty input", "", ""},
    {"whitespace only", " \t\n\v\f\r\n  ", ""},
    {"two names on one line", "ROBERT TYMCZAK\n", line("ROBERT", "R163") + line("TYMCZAK", "T522")},
    {"names in input order, twice when given twice", "LEE\nBOB\nLEE\n",
     line("LEE", "L000") + line("BOB", "B100") + line("LEE", "L000")},
    {"every whitespace byte separates", "A\tB\vC\fD\rE F\nG",
     line("A", "A000") + line("B", "B000") + line("C", "C000") + line("D", "D000") +
         line("E", "E000") + line("F", "F000") + line("G", "G000")},
    {"CR LF ends a name", "ASHCRAFT\r\nPFISTER\r\n",
     line("ASHCRAFT", "A226") + line("PFISTER", "P236")},
    {"no final newline", "JACKSON\nWASHINGTON",
     line("JACKSON", "J250") + line("WASHINGTON", "W252")},
    {"25-byte name meets its code", "ABCDEFGHIJKLMNOPQRSTUVWXY",
     "         ABCDEFGHIJKLMNOPQRSTUVWXYA123\n"},
    {"30-byte name pushes its code to column 39", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD",
     "         ABCDEFGHIJKLMNOPQRSTUVWXYZABCDA123\n"},
    {"40-byte name is kept whole", std::string(39, 'a') + "B",
     "         " + std::string(39, 'a') + "Ba100\n"},
    {"bytes outside ASCII pass through", "\xc3\x89MILE \x80X\n",
     line("\xc3\x89MILE", "\303540") + line("\x80X", "\200200")},
    {"a zero byte is part of the name", std::string("LE\0E BOB", 8),
     line(std::string("LE\0E", 4), "L000") + line("BOB", "B100")},
    {"0x1a is an ordinary byte",
     "A\x1a"
     "B C\n",
     line("A\x1a"
          "B",
          "A100") +
         line("C", "C000")},
};

// The codes in the examples are written out, not computed by the reference, so a rule that the
// program and the reference both had wrong would still show here.
TEST(NamecodeProgram, ListsEachExample)
{
    for (const auto &e : examples) {
        run_result r = run(e.input);
        std::string want = header;
        want += e.lines;
        want += closing;
        EXPECT_TRUE(same_bytes(want, r.out)) << e.what;
        EXPECT_EQ(r.status, 0) << e.what;
        EXPECT_EQ(r.err, "") << e.what;
    }
}

TEST(NamecodeProgram, NameLongerThanAnyBufferIsListedWhole)
{
    // 3 << 20 is 3,145,728 bytes of O, which has no code. B, R and T at the far end must still be
    // coded after all of them, as 1, 6 and 3. The short names on either side show that the long
    // one spoils neither neighbour.
    std::string name = "R" + std::string(3 << 20, 'O') + "BRT";
    run_result r = run("LEE\n" + name + "\nBOB");
    EXPECT_TRUE(same_bytes(header + line("LEE", "L000") + "         " + name + "R163\n" +
                               line("BOB", "B100") + closing,
                           r.out));
    EXPECT_EQ(r.status, 0);
}

// Names of every length and kind of byte, between runs of every whitespace
// byte, over several of the program's blocks: the listing is the one this
// machine's reference gives, whatever machine the program was built for.
std::string random_names(unsigned seed, std::size_t count)
{
    // For a given seed mt19937 yields the same numbers with every standard library. Plain
    // remainders are used because the library's distributions may differ between implementations,
    // and a failing input could then not be made again elsewhere.
    std::mt19937 rng(seed);
    // Besides letters with and without a code, the set holds the backquote and the brace, the
    // ASCII neighbours of a and z, and bytes above 127, which are negative where char is signed
    // and would index a table wrongly if not converted.
    const std::string letters = "AEIOUHWYBFPVCGJKQSXZDTLMNRaehlrsbcdt019-'`{\x1a\x80\xc9\xe1\xff";
    const std::string blanks = " \t\n\v\f\r";
    std::string input;
    for (std::size_t i = 0; i < count; i++) {
        // One name in eight or so has 17 to 56 bytes, the others 1 to 16, so names fall on both
        // sides of the 25-byte field.
        std::size_t len = rng() % 8 == 0 ? 17 + rng() % 40 : 1 + rng() % 16;
        // The zero byte is drawn apart, for about one byte in 97, because a string built from a
        // plain literal ends at its first zero and cannot hold one.
        for (std::size_t j = 0; j < len; j++)
            input += rng() % 97 == 0 ? '\0' : letters[rng() % letters.size()];
        // The remainder and the division come before the sum: remainders 0 and 1 give one blank, 2
        // gives two. There is at least one after each name, so two names never run together and
        // count is the number of names.
        for (std::size_t j = 1 + rng() % 3 / 2; j > 0; j--)
            input += blanks[rng() % blanks.size()];
    }
    return input;
}

TEST(NamecodeProgram, RandomNamesGiveTheReferenceListing)
{
    std::string input = random_names(1, 40000);
    for (bool fold : {false, true}) {
        // gen sets the tables of this process only, for the expected listing. The program runs on
        // its own and gets the same choice through -i, so the two must be kept in step.
        gen(fold);
        run_result r = run(
            input, {.args = fold ? std::vector<std::string>{"-i"} : std::vector<std::string>{}});
        EXPECT_TRUE(same_bytes(reference(input), r.out)) << "fold " << fold;
        EXPECT_EQ(r.status, 0);
    }
    // The loop ends with the case folded and the tables are global, so they are set back for the
    // tests that follow in this process.
    gen();
}

// -i, in either spelling, codes lower-case letters as upper-case ones, lists
// the names as given, and goes with any one part of the listing.
TEST(NamecodeProgram, IgnoreCaseCodesMixedCaseNames)
{
    const std::string input = "Smith lloyd\nSMITH Lee BOB\n";
    // With the case folded, m and t of Smith give 5 and 3, while i and h have no code. The second
    // l of lloyd repeats the first letter's code, 4, and is dropped; d gives 3, hence L300.
    const std::string lines = line("Smith", "S530") + line("lloyd", "L300") +
                              line("SMITH", "S530") + line("Lee", "L000") + line("BOB", "B100");
    // Without -i only the S of Smith has an entry, so its code is S000, and lloyd keeps a small l
    // as its first byte. The rows put -i before and after the other option, as the order must not
    // matter.
    struct {
        std::vector<std::string> args;
        std::string out;
    } const runs[] = {
        {{},
         header + line("Smith", "S000") + line("lloyd", "l000") + line("SMITH", "S530") +
             line("Lee", "L000") + line("BOB", "B100") + closing},
        {{"-i"}, header + lines + closing},
        {{"--ignore-case"}, header + lines + closing},
        {{"-i", "--body"}, lines},
        {{"--body", "--ignore-case"}, lines},
        {{"-i", "--header"}, header},
        {{"--closing", "-i"}, closing},
    };
    for (const auto &c : runs) {
        run_result r = run(input, {.args = c.args});
        // The first row has no arguments, so args[0] does not exist there.
        std::string what = c.args.empty() ? "no argument" : c.args[0];
        EXPECT_TRUE(same_bytes(c.out, r.out)) << what;
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_EQ(r.err, "") << what;
    }
}

// -t, in either spelling, and with -i: each name, a tab, its code; no header,
// padding or closing line, and names of any length whole.
TEST(NamecodeProgram, TabSeparatedLines)
{
    const std::string longest = "R" + std::string(3 << 20, 'O') + "BRT";
    // Input without a name gives no bytes at all here, as there is no header. The 31-byte name is
    // past the listing's field of 25, yet one tab follows it as it does a short one. 1abc starts
    // with a byte that has no code and keeps it; b and c then give 1 and 2, and a zero fills the
    // code: 1120.
    struct {
        std::vector<std::string> args;
        std::string input, out;
    } const runs[] = {
        {{"-t"}, "", ""},
        {{"-t"}, " \n\t", ""},
        {{"-t"}, "ROBERT TYMCZAK\n", "ROBERT\tR163\nTYMCZAK\tT522\n"},
        {{"--tsv"},
         "WOLFESCHLEGELSTEINHAUSENBERGERW\r\nA",
         "WOLFESCHLEGELSTEINHAUSENBERGERW\tW412\nA\tA000\n"},
        {{"-t"}, "Smith lloyd", "Smith\tS000\nlloyd\tl000\n"},
        {{"-t", "-i"},
         "Smith lloyd SMITH 1abc",
         "Smith\tS530\nlloyd\tL300\nSMITH\tS530\n1abc\t1120\n"},
        {{"--ignore-case", "--tsv"}, "smith", "smith\tS530\n"},
        {{"-t"}, "LEE " + longest + " BOB", "LEE\tL000\n" + longest + "\tR163\nBOB\tB100\n"},
    };
    for (const auto &c : runs) {
        run_result r = run(c.input, {.args = c.args});
        // Only the first 40 bytes of the input go into a failure message, since one row holds
        // three megabytes.
        EXPECT_TRUE(same_bytes(c.out, r.out)) << c.args[0] << " on " << c.input.substr(0, 40);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
    }
    // The rows above are mostly a few bytes long. These 40,000 names come to about half a megabyte
    // and bring in odd bytes and lengths, with the expected lines taken from the reference.
    std::string input = random_names(3, 40000);
    for (bool fold : {false, true}) {
        gen(fold);
        run_result r = run(input, {.args = fold ? std::vector<std::string>{"-i", "-t"}
                                                : std::vector<std::string>{"-t"}});
        EXPECT_TRUE(same_bytes(reference_tsv(input), r.out)) << "fold " << fold;
        EXPECT_EQ(r.status, 0);
    }
    gen();
}

// The offset a run with args leaves a file standard input at, the file
// holding contents.
off_t offset_after_run(std::string_view contents, const std::vector<std::string> &args)
{
    temp_file in(contents);
    descriptor fd(open(in.path.c_str(), O_RDONLY | O_CLOEXEC));
    // dup2 makes the child's standard input share this open file, offset included, so what the
    // child reads moves the offset seen here. Opening the path again would give the child an
    // offset of its own, and this one would stay at 0. The copy also lacks the close-on-exec flag
    // that fd carries.
    child c =
        spawn([&] { return dup2(fd.fd, 0) >= 0 && redirect(1, "/dev/null", O_WRONLY); }, args);
    // The offset is looked at only after the child has ended, as until then it could still move.
    EXPECT_EQ(wait_for(c), 0);
    return lseek(fd.fd, 0, SEEK_CUR);
}

// Each part of a listing from a run of its own: --body lists the names' lines
// alone, --header and --closing write their line alone and read nothing.
TEST(NamecodeProgram, EachPartOfTheListingAlone)
{
    for (const auto &e : examples) {
        run_result r = run(e.input, {.args = {"--body"}});
        EXPECT_TRUE(same_bytes(e.lines, r.out)) << e.what;
        EXPECT_EQ(r.status, 0) << e.what;
        EXPECT_EQ(r.err, "") << e.what;
    }
    struct {
        const char *option;
        const std::string &line;
    } const parts[] = {{"--header", header}, {"--closing", closing}};
    for (const auto &p : parts) {
        run_result r = run("ROBERT\n", {.args = {p.option}});
        EXPECT_TRUE(same_bytes(p.line, r.out)) << p.option;
        EXPECT_EQ(r.status, 0) << p.option;
        EXPECT_EQ(r.err, "") << p.option;
        // A run that read the file would leave the offset at 7, the size of its contents.
        EXPECT_EQ(offset_after_run("ROBERT\n", {p.option}), 0) << p.option << " reads no input";
    }
    for (const char *option : {"--body", "--header", "--closing"}) {
        // One short line is enough to fail on a full device: a run must not end with status 0 when
        // its only output was lost.
        run_result r = run("ROBERT\n", {.out = stdout_to::full, .args = {option}});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "namecode: write error: No space left on device\n") << option;
    }
}

// The header, the names' lines of each piece of the input cut after
// whitespace, and the closing line, each from a run of its own, join into the
// listing of the whole input.
TEST(NamecodeProgram, ListingsOfPiecesJoinIntoTheWholeListing)
{
    std::string input = random_names(2, 30000);
    // The expected bytes come from the program itself, so this test judges the joining alone and
    // does not depend on the tables.
    std::string whole = run(input).out;
    for (std::size_t pieces : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        std::string joined = run("", {.args = {"--header"}}).out;
        // piece counts from 1, so that piece / pieces is the share of the input at which the
        // current piece should end. The loop stops early if the cuts reach the end of the input
        // before all pieces are used.
        for (std::size_t at = 0, piece = 1; at < input.size(); piece++) {
            std::size_t cut = input.size();
            if (piece < pieces) {
                // The search starts at that share, or at the last cut where it is already further
                // on, so a cut never falls behind at. With 700 bytes and 7 pieces the first search
                // starts at 100; a blank found at 104 puts the cut at 105. Cutting inside a name
                // would list it as two.
                std::size_t blank =
                    input.find_first_of(" \t\n\v\f\r", std::max(at, input.size() * piece / pieces));
                // With no blank left, the piece takes the rest of the input. The blank itself
                // stays with the piece it ends.
                cut = blank == std::string::npos ? input.size() : blank + 1;
            }
            joined += run(input.substr(at, cut - at), {.args = {"--body"}}).out;
            at = cut;
        }
        joined += run("", {.args = {"--closing"}}).out;
        EXPECT_TRUE(same_bytes(whole, joined)) << pieces << " pieces";
    }
}

TEST(NamecodeProgram, LostOutputIsReported)
{
    // The two outputs fail for different reasons, and the message must carry the system's text for
    // each, not one fixed wording.
    struct {
        stdout_to where;
        const char *message;
    } const cases[] = {
        {stdout_to::full, "namecode: write error: No space left on device\n"},
        {stdout_to::closed, "namecode: write error: Bad file descriptor\n"},
    };
    for (const auto &c : cases) {
        run_result r = run("ROBERT\n", {.out = c.where});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
    }
}

TEST(NamecodeProgram, ReaderThatLeavesEarlyEndsTheRun)
{
    // At 39 bytes a line the 200,000 names make 7.8 million bytes of listing, so the run still has
    // output to write once its reader is gone.
    std::string names;
    for (int i = 0; i < 200000; i++)
        names += "ROBERT\n";
    // The result where the write itself fails and no signal ends the run: one message and status
    // 1. It serves for Windows and for the run that ignores SIGPIPE.
    const run_result failed{"", "namecode: write error: Broken pipe\n", 1};
    // Windows has no signal for it: the failed write is reported.
    run_result r = run_into_closed_pipe(names);
    // 128 plus the signal's number stands for a run ended by that signal, as in a shell. Such a
    // run has no chance to write a message, so its standard error must be empty.
    EXPECT_EQ(r.status, program.windows ? failed.status : 128 + SIGPIPE);
    EXPECT_EQ(r.err, program.windows ? failed.err : "");
    // Where SIGPIPE is ignored, the failed write is reported once.
    run_result ignored = run_into_closed_pipe(names, true);
    EXPECT_EQ(ignored.status, failed.status);
    EXPECT_EQ(ignored.err, failed.err);
}

TEST(NamecodeProgram, UnreadableInputIsReportedWithoutTheClosingLine)
{
    if (program.windows)
        GTEST_SKIP() << "a directory cannot be the standard input of a Windows program";
    // A directory can be opened but not read, so the failure comes at the first read. The header
    // is out by then; the closing line must be missing, so that a broken listing does not look
    // complete.
    run_result r = run("", {.stdin_path = "/"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, header);
    EXPECT_EQ(r.err, "namecode: read error: Is a directory\n");
}

// Returns the file's bytes as they are: istreambuf_iterator skips no whitespace, which would
// otherwise eat the padding. A file that cannot be opened gives an empty string, which the
// comparison then reports.
std::string contents(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A read that fails after some input, from a terminal's other side once the
// terminal has closed: the lines of the names that whitespace ended, nothing
// of the name the failure cut, no closing line.
TEST(NamecodeProgram, ReadErrorAfterSomeInputLeavesOnlyWholeLines)
{
    if (program.windows)
        GTEST_SKIP() << "a terminal's other side cannot be the standard input of a Windows program";
    std::string no_pty;
    if (!pty_available(no_pty))
        GTEST_SKIP() << no_pty;
    struct {
        std::vector<std::string> args;
        std::string out;
    } const runs[] = {
        {{}, header + line("LEE", "L000")},
        {{"--body"}, line("LEE", "L000")},
        {{"-t"}, "LEE\tL000\n"},
    };
    for (const auto &c : runs) {
        // What the terminal wrote waits on its other side, which then fails
        // to read with EIO.
        descriptor master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_GE(master.fd, 0);
        // The terminal can be opened by its name only after grantpt and unlockpt have been called
        // on the master, in this order.
        ASSERT_EQ(grantpt(master.fd), 0);
        ASSERT_EQ(unlockpt(master.fd), 0);
        {
            // The terminal lives in a block of its own so that it is closed before the program
            // starts. While it stayed open, a read past the six bytes would wait for more instead
            // of failing.
            descriptor terminal(open(ptsname(master.fd), O_RDWR | O_NOCTTY | O_CLOEXEC));
            ASSERT_GE(terminal.fd, 0);
            termios raw{};
            ASSERT_EQ(tcgetattr(terminal.fd, &raw), 0);
            // Raw mode turns off the terminal's processing of output, so the master's side
            // receives the bytes just as they are written below.
            cfmakeraw(&raw);
            ASSERT_EQ(tcsetattr(terminal.fd, TCSANOW, &raw), 0);
            // The blank ends LEE, so its line is due. Nothing ends BO, which could be the start of
            // a longer name, so no line may show it once the read fails.
            ASSERT_EQ(write(terminal.fd, "LEE BO", 6), 6);
        }
        // Output and messages go to files, so nothing has to read along while the program runs,
        // and both can be checked after it has ended.
        temp_file out(""), err("");
        child p = spawn(
            [&] {
                return dup2(master.fd, 0) >= 0 && redirect(1, out.path.c_str(), O_WRONLY) &&
                       redirect(2, err.path.c_str(), O_WRONLY);
            },
            c.args);
        std::string what = c.args.empty() ? "no argument" : c.args[0];
        EXPECT_EQ(wait_for(p), 1) << what;
        EXPECT_TRUE(same_bytes(c.out, contents(out.path))) << what;
        EXPECT_EQ(contents(err.path), "namecode: read error: Input/output error\n") << what;
    }
}

TEST(NamecodeProgram, EachLineShowsUpWhileTheInputWaits)
{
    piped_run p = start_piped();
    std::string want = header + line("ROBERT", "R163") + line("TYMCZAK", "T522");
    send(p, "ROBERT TYMCZAK\n");
    // No more input is sent until these bytes are here, and the pipe stays open. A program that
    // kept its lines back for more input or for the end would leave this waiting.
    EXPECT_TRUE(same_bytes(want, receive(p, want.size())));
    send(p, "LEE\n");
    EXPECT_TRUE(same_bytes(line("LEE", "L000"), receive(p, line("LEE", "L000").size())));
    p.to.close();
    // One byte more than the closing line is asked for, so that stray output after it would show
    // as a difference.
    EXPECT_TRUE(same_bytes(closing, receive(p, closing.size() + 1)));
    EXPECT_EQ(wait_for(p.proc), 0);
}

TEST(NamecodeProgram, NonBlockingOutputDrainedSlowlyIsWrittenWhole)
{
    // The expected listing depends on the tables, which hold zeros until gen fills them. A test
    // run by itself has no earlier test that did so.
    gen();
    std::string input = random_names(2, 20000); // a listing of several pipe buffers
    run_result r = run_into_slow_pipe(input);
    EXPECT_TRUE(same_bytes(reference(input), r.out));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(NamecodeProgram, NonBlockingInputEmptyAtFirstIsWaitedFor)
{
    piped_run p = start_piped(true);
    // The pause lets the program find the pipe empty. A non-blocking read then fails with EAGAIN,
    // which must lead to waiting and not to a read error or an early closing line.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The second name is cut after TYM and the pipe runs empty again. The pieces must still be
    // listed as one name, TYMCZAK with T522, and not as TYM and CZAK.
    send(p, "ROBERT TYM");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    send(p, "CZAK\n");
    p.to.close();
    std::string want = header + line("ROBERT", "R163") + line("TYMCZAK", "T522") + closing;
    EXPECT_TRUE(same_bytes(want, receive(p, want.size() + 1)));
    EXPECT_EQ(wait_for(p.proc), 0);
    // O_NONBLOCK belongs to the open file and not to one descriptor, so a program that cleared it
    // would change it for every process sharing the pipe. It has to wait with poll instead.
    EXPECT_NE(fcntl(p.shared.fd, F_GETFL) & O_NONBLOCK, 0) << "the flags are left as they were";
}

// The longest wait for terminal output or an exit that should come. It is generous for a slow
// machine, and a program that hangs fails its test.
constexpr auto deadline = std::chrono::seconds(10);
constexpr const char *console =
    "under Wine a terminal is a console, whose typed input ends with Ctrl+Z";

TEST(NamecodeProgram, TerminalInputEndsAtItsFirstEnd)
{
    if (program.windows)
        GTEST_SKIP() << console;
    std::string no_pty;
    if (!pty_available(no_pty))
        GTEST_SKIP() << no_pty;
    // A terminal has no lasting end of input. Ctrl-D hands over what has been typed on the current
    // line; with nothing typed, the read returns no bytes, which a program takes as the end.
    const std::string eof(1, ctrl_d);
    // After LEE and a line feed one Ctrl-D is enough, as the line is empty. After LEE BOB two are
    // needed: the first hands over the seven bytes, the second makes the empty read.
    const struct {
        std::string typed, lines;
    } cases[] = {
        {eof, ""},
        {"LEE\n" + eof, line("LEE", "L000")},
        {"LEE BOB" + eof + eof, line("LEE", "L000") + line("BOB", "B100")},
    };
    for (const auto &c : cases) {
        pty_run t;
        type(t, c.typed);
        std::string want = header;
        want.append(c.lines).append(closing);
        EXPECT_TRUE(same_bytes(want, read_terminal(t, want.size() + 1, deadline))) << c.typed;
        // The program must not read again after an empty read, since the terminal would then wait
        // for new typing and the run would not end.
        EXPECT_EQ(wait_exit(t, deadline), 0) << c.typed << ": exits with no further Ctrl-D";
    }
}

TEST(NamecodeProgram, TerminalShowsNoLineBeforeItHasEnded)
{
    if (program.windows)
        GTEST_SKIP() << console;
    std::string no_pty;
    if (!pty_available(no_pty))
        GTEST_SKIP() << no_pty;
    pty_run t;
    // The header has to be written before the program waits for input. Reading it here also means
    // that the typing starts only once the program is running.
    EXPECT_EQ(read_terminal(t, header.size(), deadline), header) << "shown before the first wait";
    type(t, std::string("TYMCZAK") + ctrl_d); // handed over without a line end
    // The program has the seven bytes by now, but the name may go on, so nothing may appear.
    // Silence can only be watched for a while: the short wait passes in full on each good run,
    // which is why it is not the long deadline.
    EXPECT_EQ(read_terminal(t, 1, std::chrono::milliseconds(300)), "");
    // The line feed is the whitespace that ends the name, so its line is due now, before any
    // further input.
    type(t, "\n");
    EXPECT_EQ(read_terminal(t, line("TYMCZAK", "T522").size(), deadline), line("TYMCZAK", "T522"));
    // The line typed before has ended, so this Ctrl-D comes with nothing pending and is read as
    // the end.
    type(t, std::string(1, ctrl_d));
    EXPECT_EQ(read_terminal(t, closing.size(), deadline), closing);
    EXPECT_EQ(wait_exit(t, deadline), 0);
}

// The help, whole: the long names lined up, each text from column 21, on a
// line of its own only where the names reach that far.
const std::string help =
    "Usage: namecode [OPTION]... < NAMES\n"
    "Reads names, words separated by whitespace, from standard input until it\n"
    "ends, and writes to standard output a listing of each name with its\n"
    "four-character Soundex code, between a header and a closing line.\n"
    "Only upper-case letters are coded, unless -i is given.\n"
    "\n"
    "  -i, --ignore-case  code lower-case letters as upper-case ones, the first\n"
    "                     one too; the names are listed as they are given\n"
    "  -t, --tsv          write each name, a tab, its code and a line feed, with\n"
    "                     no padding, header or closing line\n"
    "      --body         list the names' lines only, without the header and the\n"
    "                     closing line: the listings of parts of the input join\n"
    "      --header       write the header line only, reading no input\n"
    "      --closing      write the closing line only, reading no input\n"
    "  -h, --help         show this text and exit\n"
    "      --version      show the version and exit\n"
    "      --             end the options; no operand may follow\n";

// The listing of "Smith" with -i or without, or one part of it, or a usage
// error: a run writes the listing or one part of it, and -i goes with any.
// A '-' in a group of short options is an invalid option where it comes, on
// every system: the letters before it are read first.
TEST(NamecodeProgram, CommandLine)
{
    const std::string folded = header + line("Smith", "S530") + closing,
                      lines = line("Smith", "S000"), folded_lines = line("Smith", "S530");
    auto wrong = [](const std::string &what) { return usage_error("namecode", what); };
    // start is quoted as it was typed, with any value: --he=1 is reported as ambiguous, not as an
    // option given an argument.
    auto ambiguous = [&](const std::string &start) {
        return wrong("option '" + start + "' is ambiguous; possibilities: '--header' '--help'");
    };
    auto extra = [](const std::string &operand) {
        return extra_operand("namecode", "names", operand);
    };
    const std::string apart =
                          wrong("only one of --body, --header, --closing and --tsv may be given"),
                      no_argument = wrong("option '--ignore-case' doesn't allow an argument"),
                      dash = wrong("invalid option -- '-'");
    // Each row holds the arguments, the status, the output and the message. A long option may be
    // cut short while one name fits: --ign does, --h fits two. Options are read in order, and the
    // first bad one or a help request decides, so --bogus before -t-i is what gets reported.
    // Reading goes on past an operand, until a bare --. Only then is an operand refused, and after
    // that two parts that exclude each other, so --header --closing names.txt complains of
    // names.txt.
    check_command_line("namecode", "names", FILTERS_VERSION, "Smith\n",
                       {
                           {{"-i", "-i"}, 0, folded, ""},
                           {{"-i", "--ignore-case"}, 0, folded, ""},
                           {{"--ign"}, 0, folded, ""},
                           {{"-i", "--"}, 0, folded, ""},
                           {{"--bod"}, 0, lines, ""},
                           {{"--body", "--body", "-i"}, 0, folded_lines, ""},
                           {{"--closing", "--"}, 0, closing, ""},
                           {{"--header", "--header"}, 0, header, ""},
                           {{"--help"}, 0, help, ""},
                           {{"-ih"}, 0, help, ""},
                           {{"-i", "--help"}, 0, help, ""},
                           {{"--header", "--closing", "--help"}, 0, help, ""},
                           {{"--header", "--closing"}, 2, "", apart},
                           {{"--body", "-i", "--header"}, 2, "", apart},
                           {{"--closing", "--bo"}, 2, "", apart},
                           {{"-t", "--body"}, 2, "", apart},
                           {{"--header", "-t"}, 2, "", apart},
                           {{"--tsv", "--closing"}, 2, "", apart},
                           {{"-it"}, 0, "Smith\tS530\n", ""},
                           {{"--ts", "-t"}, 0, "Smith\tS000\n", ""},
                           {{"-T"}, 2, "", wrong("invalid option -- 'T'")},
                           {{"--h"}, 2, "", ambiguous("--h")},
                           {{"--he"}, 2, "", ambiguous("--he")},
                           {{"--he=1"}, 2, "", ambiguous("--he=1")},
                           {{"--ign=yes"}, 2, "", no_argument},
                           {{"-I"}, 2, "", wrong("invalid option -- 'I'")},
                           {{"-iI"}, 2, "", wrong("invalid option -- 'I'")},
                           {{"-t-i"}, 2, "", dash},
                           {{"-i-tsv"}, 2, "", dash},
                           {{"-i-help"}, 2, "", dash},
                           {{"-t-version"}, 2, "", dash},
                           {{"-i-c"}, 2, "", dash},
                           {{"-i-b"}, 2, "", dash},
                           {{"-i-"}, 2, "", dash},
                           {{"-t-"}, 2, "", dash},
                           {{"-ti-"}, 2, "", dash},
                           {{"-i-x"}, 2, "", dash},
                           {{"--header", "--closing", "x", "-i-"}, 2, "", dash},
                           {{"-t-i", "--bogus"}, 2, "", dash},
                           {{"--bogus", "-t-i"}, 2, "", wrong("unrecognized option '--bogus'")},
                           {{"-h-i"}, 0, help, ""},
                           {{"-x-i"}, 2, "", wrong("invalid option -- 'x'")},
                           {{"-i", "--", "-t-i"}, 2, "", extra("-t-i")},
                           {{"--body", "x"}, 2, "", extra("x")},
                           {{"--", "--body"}, 2, "", extra("--body")},
                           {{"--", "-i"}, 2, "", extra("-i")},
                           {{"--header", "--closing", "names.txt"}, 2, "", extra("names.txt")},
                       });
}

// A listing of several blocks into a file that holds bytes already, from an
// odd offset in it or appended after them: the bytes before stay, the
// listing follows whole.
TEST(NamecodeProgram, ListingIntoAFileLandsWhereTheFileIsOpened)
{
    gen();
    // Each line has at least 39 bytes, so 30,000 names make more than 1.1 million bytes of
    // listing.
    const std::string input = random_names(4, 30000), want = reference(input);
    expect_written_at_each_place(input, want);
}

// The pipes on both sides are grown once the program runs (Linux alone).
TEST(NamecodeProgram, PipesAreGrown)
{
    piped_run p = start_piped();
    // The size belongs to the pipe and not to one of its ends, so what the program changes on its
    // side can be read from this one.
    const int before = fcntl(p.to.fd, F_GETPIPE_SZ);
    send(p, "ROBERT\n");
    std::string want = header + line("ROBERT", "R163");
    // Waiting for the first lines makes sure that the program is up and at work before the sizes
    // are taken.
    EXPECT_TRUE(same_bytes(want, receive(p, want.size())));
    // Both sizes are taken before the input is closed, as a closed descriptor can no longer be
    // asked.
    const int in = fcntl(p.to.fd, F_GETPIPE_SZ), out = fcntl(p.from.fd, F_GETPIPE_SZ);
    p.to.close();
    EXPECT_TRUE(same_bytes(closing, receive(p, closing.size() + 1)));
    EXPECT_EQ(wait_for(p.proc), 0);
    // The Windows build leaves pipes as they are. There both are held to the size the input pipe
    // had at the start, which counts on the two having been made alike.
    const int grown = program.windows ? before : pipe_grown_size();
    EXPECT_EQ(in, grown);
    EXPECT_EQ(out, grown);
}

} // namespace

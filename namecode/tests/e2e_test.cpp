// The built program, run on input bytes and compared with the expected bytes.
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

const std::string header = "         NAME                     SOUNDEX CODE\n";
const std::string closing = "                   END OF OUTPUT\n";

std::string line(const std::string &name, const std::string &code)
{
    return "         " + name + std::string(name.size() < 25 ? 25 - name.size() : 0, ' ') + code +
           "\n";
}

struct example {
    const char *what;
    std::string input;
    std::string lines; // the listing between header and closing line
};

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
};

TEST(NamecodeProgram, ListsEachExample)
{
    for (const auto &e : examples) {
        run_result r = run(PROGRAM, e.input);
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
    std::string name = "R" + std::string(3 << 20, 'O') + "BRT";
    run_result r = run(PROGRAM, "LEE\n" + name + "\nBOB");
    EXPECT_TRUE(same_bytes(header + line("LEE", "L000") + "         " + name + "R163\n" +
                               line("BOB", "B100") + closing,
                           r.out));
    EXPECT_EQ(r.status, 0);
}

TEST(NamecodeProgram, LostOutputIsReported)
{
    struct {
        stdout_to where;
        const char *message;
    } const cases[] = {
        {stdout_to::full, "namecode: write error: No space left on device\n"},
        {stdout_to::closed, "namecode: write error: Bad file descriptor\n"},
    };
    for (const auto &c : cases) {
        run_result r = run(PROGRAM, "ROBERT\n", {.stdin_path = {}, .out = c.where});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
    }
}

TEST(NamecodeProgram, ReaderThatLeavesEarlyEndsTheRun)
{
    std::string names;
    for (int i = 0; i < 200000; i++)
        names += "ROBERT\n";
    run_result r = run_into_closed_pipe(PROGRAM, names);
    EXPECT_EQ(r.status, 128 + SIGPIPE);
    EXPECT_EQ(r.err, "");
    // Where SIGPIPE is ignored, the failed write is reported once.
    run_result ignored = run_into_closed_pipe(PROGRAM, names, true);
    EXPECT_EQ(ignored.status, 1);
    EXPECT_EQ(ignored.err, "namecode: write error: Broken pipe\n");
}

TEST(NamecodeProgram, UnreadableInputIsReportedWithoutTheClosingLine)
{
    run_result r = run(PROGRAM, "", {.stdin_path = "/"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, header);
    EXPECT_EQ(r.err, "namecode: read error: Is a directory\n");
}

} // namespace

#include "held.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

#if defined(__x86_64__) || defined(_M_X64)
constexpr bool x86_64 = true;
#else
constexpr bool x86_64 = false;
#endif

// Runs the driver on input handed over in reads of at most chunk bytes, and
// where again is not empty, read again with it as a file is.
ran drive(std::string_view input, std::size_t chunk = std::size_t{1} << 20,
          const rereader &again = {})
{
    return drive(input, reads_of(chunk), always_ready, {true, false}, again);
}

struct example {
    const char *what;
    std::string input, output;
};

const example examples[] = {
    {"three cases", "3\n24 1\n435 754\n9 8\n", "34\n199\n71"},
    {"one case, no line feed", "1\n12 345\n", "465"},
    {"count 0", "0\n1 2\n", ""},
    {"negative count", "-3\n1 2\n", ""},
    {"signed count", "+2 1 1 2 2", "2\n4"},
    {"operands split across lines and sharing the count's line", "2 24\n\n1 435\r\n754", "34\n199"},
    {"tokens after the last pair change nothing", "1 1 2 3 4 junk", "3"},
    {"count ended by a letter", "2abc 1 2 3", "0565\n5"},
    {"no count", "x 1 2", ""},
    {"a sign alone", "- 1 2", ""},
    {"empty input", "", ""},
    {"pairs missing at the end keep their line feeds", "3\n1 1\n2 2\n", "2\n4\n"},
    {"half a pair writes nothing", "2\n1 1\n7", "2\n"},
    {"huge count means every pair", "99999999999999999999999 1 1 2 2", "2\n4\n"},
    {"huge negative count means none", "-99999999999999999999999 1 1", ""},
    {"zero byte ends an operand", std::string("1\n12\0009 345", 10), "465"},
};

TEST(Driver, RunsTheTableOfInputsInAnyChunking)
{
    on_each_path([] {
        for (const auto &e : examples) {
            for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
                ran r = drive(e.input, chunk);
                EXPECT_EQ(r.out, e.output) << e.what << ", chunk " << chunk;
                EXPECT_EQ(r.result.failed, side::none) << e.what;
            }
        }
    });
}

// Sums held to the reference, for input in reads of each size, down to the
// bytes left unused; and read strictly, to the strict reference. Where again
// is not empty, the input is read again with it as a file is.
void expect_reference_sums(const std::string &input, const char *what, const rereader &again = {})
{
    std::size_t used = 0;
    std::string want = reference_sums(input, used);
    const strict_sums strict = reference_strict(input, true);
    for (std::size_t chunk : {std::size_t{4093}, std::size_t{100000}, std::size_t{1} << 20}) {
        ran r = drive(input, chunk, again);
        ASSERT_EQ(r.out, want) << what << ", chunk " << chunk;
        EXPECT_EQ(r.taken - r.result.unread, used) << what << ", chunk " << chunk;
        std::string why;
        EXPECT_TRUE(strictly_as(
            strict, drive(input, reads_of(chunk), always_ready, {true, true}, again), why))
            << what << ", strict, chunk " << chunk << ": " << why;
    }
}

// n random digits, from the seed, now and then mostly nines.
std::string digits(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '0');
    const char *alphabet = rng() % 2 == 0 ? "0123456789" : "999999990";
    std::generate(s.begin(), s.end(), [&] { return alphabet[rng() % 10]; });
    return s;
}

// n random decimal digits, from the seed.
std::string decimal(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '0');
    std::generate(s.begin(), s.end(), [&] { return static_cast<char>('0' + rng() % 10); });
    return s;
}

TEST(Driver, ShortPairsAtEveryOffsetGiveTheReferenceSums)
{
    // Operands about as long as the widest short pair, whitespace runs that put
    // them at every offset of a window and across reads; now and then a byte
    // that is no digit, or a zero byte.
    std::mt19937 rng(7);
    const std::string blanks = " \t\n\v\f\r";
    std::string input = "30000";
    for (int i = 0; i < 60000; i++) {
        input.append(1 + rng() % (rng() % 8 == 0 ? 40 : 2), blanks[rng() % blanks.size()]);
        std::size_t len = 1 + rng() % 36;
        std::string op = digits(len, static_cast<unsigned>(rng()));
        if (rng() % 50 == 0)
            op[rng() % op.size()] = "/:\x80\0"[rng() % 4];
        input += op;
    }
    on_each_path([&] { expect_reference_sums(input, "short pairs"); });
}

TEST(Driver, LongFirstOperandsAreHeldAcrossReads)
{
    // First operands kept in the buffer and moved out of it, across the chunks
    // that hold them, against second operands shorter and longer; a zero byte
    // ends one first operand, bytes that are no digits fill another.
    const std::pair<std::size_t, std::size_t> sizes[] = {
        {300000, 5}, {200000, 700000}, {2500000, 3100000}, {3100000, 2500000}};
    std::string input = "7";
    for (auto [a, b] : sizes)
        input.append(" ")
            .append(digits(a, static_cast<unsigned>(a)))
            .append("\n")
            .append(digits(b, static_cast<unsigned>(b)));
    std::string zero = digits(1500000, 1);
    zero[1200000] = '\0';
    input.append(" ").append(zero).append(" ").append(digits(1300000, 2));
    // Held groups of 64 columns with a byte that is no digit, among others.
    std::string odd = digits(700000, 3);
    std::mt19937 rng(4);
    for (std::size_t at = 0; at < odd.size(); at += 64)
        if (rng() % 2 == 0)
            odd[at + rng() % 64] = "/:a\x80"[rng() % 4];
    input.append(" ").append(odd).append(" ").append(digits(650000, 5)).append(" 1 2");
    on_each_path([&] { expect_reference_sums(input, "long operands"); });
}

// From a pipe, first operands held across one chunk of the store and two: a
// unit with a byte that is no digit where a chunk has room only for digits,
// which then starts the next chunk, and one past the next chunk's end; after
// blanks that put the operand at an odd offset of the reads.
TEST(Driver, HeldOperandsAcrossTheStoresChunks)
{
    const std::size_t d = held_chunk_digits, unit = held_unit;
    std::string one = digits(d + 200000, 21), two = digits(2 * d + 300, 22);
    one[d - unit + 5] = ':';
    two[d - 1] = '/';
    two[2 * d + 2] = ':';
    std::string input = "3";
    input.append(1000, ' ').append(one).append(" 1\n").append(two).append(" ");
    input.append(digits(d + 10, 23)).append(" ").append(digits(300000, 24)).append(" 1");
    on_each_path([&] { expect_reference_sums(input, "held across chunks"); });
}

// Bytes that are no digits can give two bytes a column ('/' + '/' is -2): a
// sum of them fills the output in the pieces it is written in, from the
// buffer and held, however long its operands.
TEST(Driver, SumsOfTwoBytesAColumnFillTheOutput)
{
    const std::string a(2 * out_block + 5, '/'), b(out_block + 3, '/');
    std::string input = "3 ";
    input.append(a).append(" ").append(b).append("\n").append(b).append(" ").append(a);
    input.append("\n").append(3 * input_bounds::keep_most, '/').append(" 1");
    on_each_path([&] { expect_reference_sums(input, "two bytes a column"); });
}

// Input read again from memory, as from a file: from the bytes given, the
// first size of them, failing with err past those if err is not 0; with
// short_reads, each read gives less than it is asked, as a real one may.
rereader file_of(std::string_view bytes, std::size_t size = std::string::npos, int err = 0,
                 bool short_reads = false)
{
    size = std::min(size, bytes.size());
    return [=](char *p, std::size_t n, std::uint64_t at) -> long {
        if (at >= size)
            return err != 0 ? -long{err} : 0;
        if (short_reads && n > 1)
            n = 1 + static_cast<std::size_t>(at % 4093) % (n - 1);
        return static_cast<long>(
            bytes.substr(at, std::min<std::uint64_t>(n, size - at)).copy(p, n));
    };
}

// From a file, first operands too long to keep are read again from it: the
// same sums as held in memory, first operands one byte either side of the
// most that is kept among them; and the same where each read again gives
// less than it was asked.
TEST(Driver, LongFirstOperandsReadAgainFromAFile)
{
    const std::size_t most = input_bounds::keep_most;
    std::string input = "6";
    for (std::size_t a : {most - 1, most, most + 1, 3 * most})
        input.append(" ")
            .append(digits(a, static_cast<unsigned>(a)))
            .append("\n")
            .append(digits(a / 3, 1));
    std::string zero = digits(2 * most, 2);
    zero[most + 100] = '\0';
    input.append(" ").append(zero).append(" ").append(digits(most, 3)).append(" 1 2");
    for (bool short_reads : {false, true}) {
        const rereader file = file_of(input, std::string::npos, 0, short_reads);
        on_each_path([&] { expect_reference_sums(input, "long operands read again", file); });
    }
}

// Strict input with a fault far into a long operand: in a first operand held
// outside the buffer, or read again from the file, and in a second operand
// after a few digits, or after so many that its sum has begun to go out;
// and the input ending after a long first operand; and a fault whose line is
// counted past a block of the input read again. Each held and read again,
// in reads of several sizes and cut near the fault.
TEST(Driver, StrictFaultsInLongOperands)
{
    const std::size_t most = input_bounds::keep_most;
    const std::string a = decimal(3 * most, 4), b = decimal(300000, 5);
    auto with = [](std::string s, std::size_t at, char c) {
        s[at] = c;
        return s;
    };
    const struct {
        const char *what;
        std::string input;
        bool begun; // the faulty pair's sum has begun to go out
    } cases[] = {
        {"a letter near a held first operand's end", "3 1 1 " + with(a, a.size() - 5, 'x') + " 2",
         false},
        {"a zero byte past the buffer's keep", "3 1 1 " + with(a, most + 1, '\0') + " 2", false},
        {"a letter after a few digits of a second operand", "2 1 1 " + a + " " + with(b, 1000, '/'),
         false},
        {"a letter after 200000 digits of a second operand",
         "2 1 1 " + a + " " + with(b, 200000, ':'), true},
        {"the input ends after a long first operand", "3 1 1 " + a + "\n", false},
        {"a letter many lines down, past a read again's block",
         "3\n" + std::string(reread_block + 7, '\n') + "1 1\r\n" + a + "\n" + with(b, 1000, '/'),
         false},
    };
    for (const auto &c : cases) {
        const strict_sums want = reference_strict(c.input, true);
        ASSERT_NE(want.message, "") << c.what;
        const std::size_t fault = std::stoull(want.message.substr(want.message.rfind(' ') + 1));
        for (bool again : {false, true}) {
            const rereader file = again ? file_of(c.input) : rereader();
            on_each_path([&] {
                auto check = [&](const ran &r, const std::string &how) {
                    std::string why;
                    EXPECT_TRUE(strictly_as(want, r, why)) << c.what << ", " << how << ": " << why;
                    EXPECT_EQ(r.out.size() > 2, c.begun) << c.what << ", " << how;
                };
                for (std::size_t chunk : {std::size_t{4093}, std::size_t{1} << 20})
                    check(drive(c.input, reads_of(chunk), always_ready, {true, true}, file),
                          "chunk " + std::to_string(chunk));
                for (std::size_t cut = fault - 1; cut <= fault + 1; cut++) {
                    ran r{};
                    r.result = sum_input(cut_at(c.input, {cut}, r.taken), file, memory_sink(r.out),
                                         {true, true});
                    check(r, "cut at " + std::to_string(cut));
                }
            });
        }
    }
}

// From a file, a strict fault's line is counted by reading the file again;
// where that fails, as when the file has shrunk, the message gives the byte
// alone.
TEST(Driver, AStrictFaultsLineFromAFileThatShrankIsLeftOut)
{
    const std::string input = "2\n1 1\n2 x";
    for (std::size_t size : {input.size(), std::size_t{2}}) {
        ran r = drive(input, reads_of(4), always_ready, {true, true}, file_of(input, size));
        EXPECT_EQ(r.result.failed, side::bad_input);
        EXPECT_EQ(reason(r.result.bad), size == 2 ? "pair 2: 'x' is not a digit at byte 8"
                                                  : "pair 2: 'x' is not a digit at line 3, "
                                                    "column 3 (byte 8)");
    }
}

// A first operand of 2^32 + 3 nines, read again from a file that is made on
// the fly, and a second of one digit: every column is summed, where a length
// counted in 32 bits would wrap to 3. It runs where a size_t is 32 bits, and
// where x86-64 runs it natively.
TEST(Driver, AFirstOperandOfMoreThan4GiDigits)
{
    if (sizeof(std::size_t) > 4 && !x86_64)
        GTEST_SKIP() << "a size_t of 64 bits, and not run natively: nothing can wrap";
    const std::uint64_t n = (std::uint64_t{1} << 32) + 3, size = 2 + n + 3;
    // The input "1 ", n nines, " 1\n", from offset at.
    auto file = [=](char *p, std::size_t len, std::uint64_t at) -> long {
        if (at >= size)
            return 0;
        const std::uint64_t end = at + std::min<std::uint64_t>(len, size - at);
        std::memset(p, '9', static_cast<std::size_t>(end - at));
        for (std::uint64_t i = at; i < end && i < 2; i++)
            p[i - at] = "1 "[i];
        for (std::uint64_t i = std::max(at, 2 + n); i < end; i++)
            p[i - at] = " 1\n"[i - 2 - n];
        return static_cast<long>(end - at);
    };
    std::uint64_t read = 0, written = 0, wrong = 0;
    outcome r = sum_input(
        [&](char *p, std::size_t len) {
            long got = file(p, len, read);
            read += static_cast<std::uint64_t>(got);
            return got;
        },
        file,
        [&](const char *p, std::size_t len) {
            static const std::string zeros(std::size_t{1} << 20, '0');
            for (std::size_t i = 0; i < len;) { // all zeros, but the last byte 1
                std::size_t m = std::min(len - i, zeros.size());
                if (std::memcmp(p + i, zeros.data(), m) != 0)
                    for (std::size_t j = i; j < i + m; j++)
                        if ((p[j] != '0' && written + j != n) || (written + j == n && p[j] != '1'))
                            wrong++;
                i += m;
            }
            written += len;
            return static_cast<long>(len);
        },
        {true, false});
    EXPECT_EQ(r.failed, side::none);
    EXPECT_EQ(written, n + 1) << "a 0 a column, and the last carry";
    EXPECT_EQ(wrong, 0U);
}

// A file that has become shorter, or cannot be read, when a first operand is
// read again is a read error, and no sum is written wrong: the sums before it
// are whole, and of the one it cuts short no more than its first digits.
TEST(Driver, AFileThatShrankIsAReadError)
{
    const std::size_t most = input_bounds::keep_most;
    const std::string a = decimal(2 * most, 5), b = decimal(most, 6);
    const std::string input = "2 1 1 " + a + " " + b;
    for (int err : {0, EIO}) {
        for (std::size_t cut : {std::size_t{6} + 1000, 6 + most + 77, 6 + 2 * most - 1}) {
            const rereader file = file_of(input, cut, err);
            on_each_path([&] {
                ran r = drive(input, 4093, file);
                EXPECT_EQ(r.result.failed, side::input) << "cut at " << cut;
                EXPECT_EQ(r.result.err, err != 0 ? err : EIO) << "cut at " << cut;
                ASSERT_EQ(r.out.substr(0, 2), "2\n") << "cut at " << cut;
                std::string sum = plain_sum(a, b);
                EXPECT_TRUE(sum.compare(0, r.out.size() - 2, r.out, 2) == 0)
                    << "cut at " << cut << ": what is written of the sum is its first digits";
            });
        }
    }
}

TEST(Driver, LeavesEverythingAfterTheLastPairUnused)
{
    std::string input = "2 12 345\n1 2 TAIL\n";
    ran r = drive(input);
    EXPECT_EQ(r.out, "465\n3");
    EXPECT_EQ(r.taken - r.result.unread, input.find(" TAIL"))
        << "the offset after the last byte used";
    // In one-byte reads nothing after the last operand's end is even read.
    ran bytewise = drive(input, 1);
    EXPECT_EQ(bytewise.taken - bytewise.result.unread, input.find(" TAIL"));
    EXPECT_EQ(bytewise.taken, input.find(" TAIL") + 1);
    // With no pair read, the offset stands just after the count.
    ran none = drive("0 1 2");
    EXPECT_EQ(none.taken - none.result.unread, 1u);
}

TEST(Driver, NothingFinishedWaitsWhileTheInputIsIdle)
{
    const std::vector<std::string> reads = {"3\n24 1\n", "435 754\n9", " 8\n"};
    EXPECT_EQ(written_at_each_read(sum_cases, reads, true),
              (std::vector<std::string>{"", "34\n", "34\n199\n"}));
    // While input keeps coming, output waits for a full block.
    EXPECT_EQ(written_at_each_read(sum_cases, reads, false),
              (std::vector<std::string>{"", "", ""}));
}

TEST(Driver, ReadsNothingOnceTheInputHasEnded)
{
    const example cases[] = {
        {"a count alone", "5", ""},
        {"one operand", "1 7", ""},
        {"the second pair cut short", "2 1 2 3", "3\n"},
        {"lines ending inside a pair", "3\n24 1\n435", "34\n"},
    };
    for (const auto &c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            int late = 0;
            std::string out;
            outcome r = sum_cases(ending_once(c.input, chunk, late), memory_sink(out));
            EXPECT_EQ(late, 0) << c.what << ", chunk " << chunk << ": a read after the end";
            EXPECT_EQ(out, c.output) << c.what << ", chunk " << chunk;
            EXPECT_EQ(r.failed, side::none) << c.what;
        }
    }
}

// Strict, a fault in the input's first byte reads on only for the rest of a
// byte order mark, and not once the input has ended: at a terminal a read
// after the end would wait. A read after the end fails here, so that a run
// that would read on stops.
TEST(Driver, AByteOrderMarkCutByTheEndReadsNothingAfterIt)
{
    const struct {
        const char *input;
        bool mark;
    } cases[] = {
        {"\xEF", false}, {"\xEF\xBB", false}, {"\xEF\xBB\xBF", true}, {"\xEF\xBBx", false}};
    for (const auto &c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
            int late = 0;
            auto once = ending_once(c.input, chunk, late);
            std::string out;
            outcome r = sum_input(
                [&](char *p, std::size_t n) {
                    long got = once(p, n);
                    return late > 0 ? -long{EIO} : got;
                },
                {}, memory_sink(out), {true, true});
            EXPECT_EQ(late, 0) << c.input << ", chunk " << chunk << ": a read after the end";
            EXPECT_EQ(r.failed, side::bad_input) << c.input << ", chunk " << chunk;
            EXPECT_EQ(r.bad.mark, c.mark) << c.input << ", chunk " << chunk;
            EXPECT_EQ(out, "");
        }
    }
}

TEST(Driver, BeforeEachWaitEveryEndedSumIsWrittenAndNoPartOfAnother)
{
    for (const auto &e : examples) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}}) {
            for (const auto &[written, ended] : idle_reads(sum_cases, e.input, chunk)) {
                std::size_t used = 0;
                std::string want = reference_sums(ended, used);
                std::size_t lf = want.rfind('\n');
                want.resize(lf == want.npos ? 0 : lf + 1);
                EXPECT_EQ(written, want) << e.what << ", chunk " << chunk << ", after " << ended;
            }
        }
    }
}

TEST(Driver, ReadFailureIsReportedAndCutsThePairShort)
{
    int reads = 0;
    std::string out;
    outcome r = sum_cases(
        [&](char *p, std::size_t) {
            if (reads++ > 0)
                return -long{EIO};
            std::copy_n("3 1 1 2 2", 9, p); // the second pair's last operand may go on
            return 9L;
        },
        memory_sink(out));
    EXPECT_EQ(r.failed, side::input);
    EXPECT_EQ(r.err, EIO);
    EXPECT_EQ(out, "2\n");
}

// A read that fails in the middle of a pair: every line ended by a line feed
// is a whole sum; of the pair cut short nothing is written, unless its sum
// was long enough to have begun going out, and then all of its first digits
// that were summed, one for each digit of its second operand read, and no
// line feed.
TEST(Driver, ReadFailureMidSumEndsAtTheLastWholeSumOrItsFirstDigits)
{
    const std::string a = decimal(300000, 8), b = decimal(300000, 9);
    for (std::size_t read_of_b : {std::size_t{10}, std::size_t{1000}, std::size_t{200000}}) {
        std::string input = "3 1 1 " + a + " " + b.substr(0, read_of_b);
        std::size_t taken = 0;
        auto from = memory_source(input, reads_of(4093), taken);
        on_each_path([&] {
            std::string out;
            taken = 0;
            outcome r = sum_cases(
                [&](char *p, std::size_t n) {
                    return taken < input.size() ? from(p, n) : -long{EIO};
                },
                memory_sink(out));
            EXPECT_EQ(r.failed, side::input);
            EXPECT_EQ(r.err, EIO);
            std::string sum = plain_sum(a, b);
            std::string want = "2\n";
            if (out.size() > want.size()) // begun going out: all its digits summed
                want += sum.substr(0, read_of_b);
            EXPECT_TRUE(out == want)
                << read_of_b << " digits of the second operand read: " << out.size()
                << " bytes written, against " << want.size();
            EXPECT_EQ(out.size() > 2, read_of_b > out_block / 2)
                << "a sum goes out in part only once it is longer than the buffer holds";
        });
    }
}

TEST(Driver, WriteFailureIsReported)
{
    std::string input = "1000000";
    for (int i = 0; i < 100000; i++)
        input += " 1 2";
    std::size_t taken = 0;
    outcome r = sum_cases(memory_source(input, reads_of(input.size()), taken),
                          [](const char *, std::size_t) { return -long{ENOSPC}; });
    EXPECT_EQ(r.failed, side::output);
    EXPECT_EQ(r.err, ENOSPC);
}

// A write that takes nothing would be tried forever: it is an error at once.
TEST(Driver, AWriteThatTakesNothingIsAnError)
{
    std::size_t taken = 0;
    int writes = 0;
    const std::string input = "2 1 1 2 2";
    outcome r = sum_cases(memory_source(input, reads_of(input.size()), taken),
                          [&](const char *, std::size_t) {
                              return ++writes < 100 ? 0L : -long{ENOSPC}; // ENOSPC: tried again
                          });
    EXPECT_EQ(r.failed, side::output);
    EXPECT_EQ(r.err, EIO);
    EXPECT_EQ(writes, 1);
}

// Strict, a fault in a pair whose sum would be the first byte out since the
// output last went out (the first pair, or the pair after a wait that wrote
// out all before it) writes nothing of that sum.
TEST(Driver, AFaultAtTheStartOfTheOutputWritesNothingOfItsPair)
{
    const struct {
        const char *what;
        std::vector<std::string> reads;
        std::string out;
    } cases[] = {
        {"the first pair", {"1 12 3x"}, ""},
        {"the pair after a wait", {"2 1 1\n", "12 3x"}, "2\n"},
    };
    for (const auto &c : cases) {
        std::string out;
        std::size_t next = 0;
        outcome r = sum_input(
            [&](char *p, std::size_t) {
                std::string_view s;
                if (next < c.reads.size())
                    s = c.reads[next++];
                return static_cast<long>(s.copy(p, s.size()));
            },
            {}, memory_sink(out), {true, true}, [] { return false; });
        EXPECT_EQ(r.failed, side::bad_input) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

} // namespace

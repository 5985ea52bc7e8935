// Operands cut by reads at every byte, and the input buffer driven to each of
// its edges, held to the reference sums on each path.
#include "dispatch.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The sums of input in reads ending at the cuts, the input idle before each
// read, read as how says; every read is checked to stay within the buffer's
// capacity, counted from where the first one went, and reach is how far the
// reads went.
ran drive_cut(std::string_view input, const std::vector<std::size_t> &cuts,
              std::size_t *reach = nullptr, reading how = {true, false})
{
    ran r{};
    const char *start = nullptr;
    auto from = cut_at(input, cuts, r.taken);
    r.result = sum_input(
        [&](char *p, std::size_t n) {
            if (start == nullptr)
                start = p;
            auto at = static_cast<std::size_t>(p - start);
            EXPECT_LE(at + n, input_bounds::capacity) << "a read past the buffer";
            long got = from(p, n);
            if (reach != nullptr && got > 0)
                *reach = std::max(*reach, at + static_cast<std::size_t>(got));
            return got;
        },
        {}, memory_sink(r.out), how, [] { return false; });
    return r;
}

std::string cuts_text(const std::vector<std::size_t> &cuts)
{
    std::string s = cuts.empty() ? "whole" : "cut at";
    for (std::size_t c : cuts)
        s.append(" ").append(std::to_string(c));
    return s;
}

// Checks input whole and cut at each set that cuts_near or every_cut gives,
// against the reference, down to the bytes left unused; and read strictly,
// against the strict reference, counted or not.
template <class Sweep>
bool sweep(const std::string &input, const char *what, Sweep cuts_of, bool counted = true)
{
    std::size_t used = 0;
    const std::string want = reference_sums(input, used);
    const strict_sums strict = reference_strict(input, counted);
    bool ok = true;
    cuts_of(input.size(), [&](const std::vector<std::size_t> &cuts) {
        if (counted) {
            ran r = drive_cut(input, cuts);
            if (r.out != want || r.result.failed != side::none ||
                r.taken - r.result.unread != used) {
                ADD_FAILURE() << what << ", " << cuts_text(cuts) << ", " << input.size()
                              << " bytes of input: " << r.out.size() << " bytes of sums against "
                              << want.size() << (r.out == want ? ", the same" : ", not the same");
                ok = false;
            }
        }
        std::string why;
        if (!strictly_as(strict, drive_cut(input, cuts, nullptr, {counted, true}), why)) {
            ADD_FAILURE() << what << ", strict" << (counted ? "" : " with no count") << ", "
                          << cuts_text(cuts) << ", " << input.size() << " bytes of input: " << why;
            ok = false;
        }
        return ok;
    });
    return ok;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// n digits whose sum with the other operand's carries across every column:
// nines, with a few other digits among them where mixed.
std::string nines(std::size_t n, bool mixed)
{
    std::string s(n, '9');
    for (std::size_t i = 5; mixed && i < n; i += 13)
        s[i] = static_cast<char>('0' + i % 10);
    return s;
}

constexpr std::size_t widths[] = {31, 32, 63, 64, 127, 128};

// Pairs of operands one byte either side of each vector width, both ways
// round, with carries that ripple across the width, then a short pair: whole
// and cut at every byte, and twice near the widths from each operand's start.
TEST(Cuts, OperandsAtEachWidth)
{
    on_each_path([] {
        for (std::size_t width : widths) {
            for (std::size_t len = width - 1; len <= width + 1; len++) {
                for (bool mixed : {false, true}) {
                    std::string a = nines(len, mixed), b = nines(len - 1, !mixed) + "1";
                    std::string input = "4 ";
                    for (const std::string &part :
                         {a, std::string(" 1\n1 "), a, std::string("\t"), a, std::string(" "), b,
                          std::string("\n"), b, std::string("  "), a})
                        input += part;
                    input += " 12 345";
                    std::vector<std::size_t> near = near_widths({2, 5 + len, 8 + 2 * len});
                    bool ok =
                        sweep(input, "operands at a width",
                              [&](std::size_t size, auto check) { every_cut(size, near, check); });
                    if (!ok)
                        return;
                }
            }
        }
    });
}

// Pairs of 1 to 20 digits, mostly nines so that carries run out of them, the
// pairs ending at every offset of a window and crossing windows' ends.
std::string short_pairs_across_windows(std::size_t pairs)
{
    std::string s = std::to_string(pairs);
    for (std::size_t i = 0; i < pairs; i++) {
        s += i % 5 == 0 ? "\n" : i % 7 == 0 ? " \t" : " ";
        s += nines(1 + i * 7 % 20, i % 2 == 0) + " " + nines(1 + i * 11 % 20, i % 3 == 0);
    }
    return s;
}

// A run of short pairs with a byte that is no digit in an operand some 6,000
// bytes in, and a zero byte some 3,000 bytes after it.
std::string far_into_a_run()
{
    std::string s = short_pairs_across_windows(480);
    s[s.find_first_of("0123456789", 6000)] = 'a';
    s[s.find_first_of("0123456789", 9000)] = '\0';
    return s;
}

// Pairs of 32 bytes each, operands of 15 digits and the whitespace before
// them, so that a window starts exactly where each stretch classified ahead
// ends.
std::string pairs_of_32_bytes()
{
    std::string s = "400";
    for (std::size_t i = 0; i < 400; i++)
        s.append(" ").append(nines(15, i % 2 == 0)).append(" ").append(nines(15, i % 3 == 0));
    return s;
}

struct short_case {
    const char *what;
    std::string input;
};

// Short pairs many to a window, as the window paths take them, each input
// whole and cut at every byte: reads that end inside a window, inside a pair
// and just past one, each path held to the reference down to the bytes left
// unused, so that the count ending mid-window leaves what follows unread.
TEST(Cuts, ShortPairsInAndAcrossWindows)
{
    using namespace std::string_literals;
    const std::string n31 = nines(31, false), m31 = nines(31, true), n32 = nines(32, true);
    const std::string ones = " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";
    const short_case cases[] = {
        {"several pairs to a window, with carries out of them",
         "99 12 9 1 99 0 0 5 5 99999 1 1 9 8 2 3 77 77 4 6 123 987 00 0 9 91 19 9 5 55 555 5555"
         " 55555 6 7 8 9 10 11 12 13 14 15 16 17"},
        {"each kind of whitespace between the operands",
         "99\t9\t1 1\n99\v1 1\f9 9\r\r1 22  9\t\n8 1 1 1 3 3 4 4 5 \r\n 6 7\v\v8 9 " + ones},
        {"operands of 31 digits, carrying out of the last column",
         "9 " + n31 + " 1 1 " + n31 + " " + m31 + " " + n31 + " " + n31 + " " + n31 + " 5 5 " +
             m31 + " " + m31 + ones},
        {"operands of 32 digits, beside ones of 31", "9 " + n32 + " 1 1 " + n32 + " " + n31 + " " +
                                                         n32 + " " + n32 + " " + n31 + " 4 4" +
                                                         ones},
        {"operands one digit either side of each word's end, carrying across it",
         "99 " + nines(7, false) + " 1 " + nines(8, false) + " 1 1 " + nines(9, false) + " " +
             nines(15, true) + " " + nines(16, false) + " 1 " + nines(17, false) + " " +
             nines(23, false) + " 1 " + nines(24, false) + " 1 1 " + nines(25, false) + ones},
        {"pairs too long for a sum of 32 columns, whole in a window, carrying out",
         "9 " + nines(40, true) + " " + nines(21, false) + " 1 " + nines(60, false) + " 1\n" +
             nines(33, false) + " " + nines(33, true) + ones},
        {"pairs crossing windows' ends at every offset", short_pairs_across_windows(40)},
        {"a run of pairs long past its first windows, across the stretches classified ahead",
         short_pairs_across_windows(480)},
        {"a byte that is no digit, then a zero byte, far into a run", far_into_a_run()},
        {"windows that start where a stretch classified ahead ends", pairs_of_32_bytes()},
        {"a byte that is no digit after pairs in the same window",
         "99 1 2 3 4 5 6 7a 8 9 1 2 3 4 5 6 /7 8 9 : 1 2 3" + ones},
        {"a zero byte in an operand after pairs in the same window", "99 1 2 3 4 5 6 7\0"
                                                                     "8 9 1 2 3 4\0 5 6 7 8 9 "s +
                                                                         ones},
        {"whitespace filling a window between pairs",
         "99 1 2 3 4" + repeat(' ', 70) + "5 6 7 8" + repeat('\n', 130) + "9 9" + ones},
        {"the count ending mid-window", "3 1 2 3 4 5 6" + ones},
        {"the count ending at a window's second pair", "2 19 91 29 92" + ones},
    };
    on_each_path([&] {
        for (const auto &c : cases) {
            bool ok = sweep(c.input, c.what, [](std::size_t size, auto check) {
                every_cut(size, near_widths({0}), check);
            });
            if (!ok)
                return;
        }
    });
}

// With the input idle before each read, every sum that the window paths have
// finished is written before the read, and no part of one that is not.
TEST(Cuts, ShortPairsAllWrittenBeforeEachWait)
{
    const std::string input = short_pairs_across_windows(60);
    on_each_path([&] {
        for (std::size_t chunk : {1u, 5u, 63u, 64u, 100u}) {
            for (const auto &[written, ended] : idle_reads(sum_cases, input, chunk)) {
                std::size_t used = 0;
                std::string want = reference_sums(ended, used);
                want.resize(want.rfind('\n') == std::string::npos ? 0 : want.rfind('\n') + 1);
                ASSERT_EQ(written, want) << "chunk " << chunk << ", after " << ended.size();
            }
        }
    });
}

// Short pairs, several to a window, whose sums fill the output buffer again
// and again: first operands of nines and seconds of 1, so that each sum is a
// digit longer than the first operand, of random lengths, so that the
// buffer's end falls at each byte of a window's sums. Each path must stop
// where the room left would not hold another sum's stores, mid-window.
TEST(Cuts, ShortPairsFillTheOutputInTheirWindows)
{
    const std::size_t fills = 16, pairs = fills * out_block / 9;
    std::mt19937 rng(11);
    std::string input = std::to_string(pairs) + repeat(' ', 10);
    for (std::size_t i = 0; i < pairs; i++)
        input += nines(1 + rng() % 13, false) + " 1 ";
    std::size_t used = 0;
    const std::string want = reference_sums(input, used);
    on_each_path([&] {
        // Input that never waits, so that nothing is written before the output fills.
        ran r = drive(input, reads_of(input_bounds::block));
        EXPECT_EQ(r.result.failed, side::none);
        EXPECT_TRUE(r.out == want) << r.out.size() << " bytes of sums against " << want.size();
    });
}

// The short pairs' walk on its own, given each output room from none to past
// two windows' sums, then rooms a few bytes apart to past the sums of runs
// long enough for the stretches classified ahead: it writes nothing past the
// room's end, however many pairs a window holds, and what it writes is the
// start of the sums.
TEST(Cuts, ShortPairsStopAtTheOutputsRoom)
{
    constexpr long long pairs = 2048;
    std::string input;
    for (long long i = 0; i < pairs; i++)
        input += nines(static_cast<std::size_t>(1 + i * 5 % 13), false) + " 1 ";
    const std::size_t size = input.size();
    std::size_t used = 0;
    const std::string want = reference_sums(std::to_string(pairs) + " " + input, used);
    static_assert(short_pairs_overread <= 64);
    input.append(64, ' ');              // room for the loads past the end
    constexpr std::size_t guard = 8192; // past any window or stretch
    on_each_path([&] {
        for (std::size_t room = 0; room <= want.size() + 64; room += room < 160 ? 1 : 7) {
            std::string out(room + guard, '#');
            const char *p = input.data();
            long long count = pairs;
            char *to = out.data();
            path().short_pairs(p, input.data() + size, count, to, out.data() + room);
            ASSERT_EQ(out.substr(room), std::string(guard, '#')) << "room " << room;
            const auto n = static_cast<std::size_t>(to - out.data());
            ASSERT_LE(n, room);
            ASSERT_EQ(out.substr(0, n), want.substr(0, n)) << "room " << room;
        }
    });
}

// A first operand one byte either side of the most the buffer keeps, so kept
// or held outside it, its carry rippling across that edge and across the
// first block's end: whole, and cut near those edges and its end.
TEST(Cuts, FirstOperandsAtTheHeldThreshold)
{
    using input_bounds::block;
    using input_bounds::keep_most;
    on_each_path([] {
        for (std::size_t len = keep_most - 1; len <= keep_most + 1; len++) {
            for (const std::string &b : {std::string("1"), nines(len + 70, true)}) {
                std::string input = "2 " + nines(len, true) + " " + b + " 5 6";
                std::vector<std::size_t> near;
                for (std::size_t edge : {block, 2 + keep_most, 2 + len, 3 + len + b.size()})
                    for (std::size_t at = edge - 1; at <= edge + 1; at++)
                        near.push_back(at);
                bool ok =
                    sweep(input, "a first operand at the threshold",
                          [&](std::size_t size, auto check) { cuts_near(size, near, check); });
                if (!ok)
                    return;
            }
        }
    });
}

// Input that fills the buffer: pairs whose first operands are cut by each
// read well into them, so that what is kept stays where it is and each read
// goes in after it, until room bytes are left; then a read of a block, and
// short pairs up to its very end, the last with its second operand on the
// last bytes of its window. The cuts, the reads' ends, go with it.
std::pair<std::string, std::vector<std::size_t>> filling(std::size_t room)
{
    using input_bounds::block;
    using input_bounds::small_keep;
    const std::size_t start = input_bounds::capacity - room, filled = start + block;
    const std::size_t into = small_keep + 1000; // kept where it is at each read
    const std::string a = nines(2 * small_keep, true), pair = a + " 1 ";
    std::string input = "99999999 ";
    std::vector<std::size_t> cuts;
    std::size_t last = 0;
    while (input.size() + 2 * pair.size() + into < start) {
        std::size_t here = input.size() + into;
        if (here + 3 * pair.size() - last > block) // the cuts to come stay a block apart
            cuts.push_back(last = here);
        input += pair;
    }
    input.append(start - into - input.size(), ' ');
    cuts.push_back(start);
    input += pair;
    // A window's 64 bytes, its second operand on the last digit: the first of
    // 31 digits, so that every path reads its widest from the second's start.
    const std::string edge = std::string(" ").append(nines(31, true)).append(30, ' ').append("2 ");
    std::size_t shorts = filled - edge.size() - input.size();
    input.append(shorts % 5, ' ');
    for (std::size_t i = 0; i < shorts / 5; i++)
        input += " 12 9";
    input += edge;
    cuts.push_back(filled);
    input += "7 8 99 1";
    return {input, cuts};
}

// The room a read is made in, a block and one byte either side: the kept
// operand is moved to the start when a block would not fit, and the reads
// fill the buffer to its capacity when it just fits. The vector loads over
// the last bytes read go past them, into the slack.
TEST(Cuts, ReadsThatFillTheBuffer)
{
    using input_bounds::block;
    on_each_path([] {
        for (std::size_t room : {block - 1, block, block + 1}) {
            auto [input, cuts] = filling(room);
            std::size_t used = 0, reach = 0;
            const std::string want = reference_sums(input, used);
            ran r = drive_cut(input, cuts, &reach);
            EXPECT_EQ(r.out, want) << "room " << room;
            EXPECT_EQ(r.result.failed, side::none) << "room " << room;
            if (room >= block) {
                EXPECT_EQ(reach, input_bounds::capacity - room + block) << "room " << room;
            }
        }
    });
}

} // namespace

namespace {

// n pairs of " 1 1", whose sums are "2".
std::string ones_pairs(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; i++)
        s += " 1 1";
    return s;
}

struct strict_case {
    const char *what;
    std::string input;
    bool counted;
    std::string out, message; // no message: well formed
};

// Input read strictly, well formed or not: the table's sums and message are
// the strict reference's, and each path gives them whole and cut at every
// byte. The faults in short pairs come after a window's worth of them, where
// the window paths find them and hand them on.
TEST(Cuts, StrictInputFaultsAtEveryCut)
{
    using namespace std::string_literals;
    const std::string twos = [] {
        std::string s;
        for (int i = 0; i < 32; i++)
            s += "2\n";
        return s;
    }();
    // The byte after " 7" past 32 pairs, its line and its column.
    const std::string at_33 = "at line 1, column 133 (byte 132)";
    std::string lines_of_pairs = "40\n";
    for (int i = 0; i < 32; i++)
        lines_of_pairs += "1 1\n";
    const strict_case cases[] = {
        {"empty input", "", true, "", "no count at line 1, column 1 (byte 0)"},
        {"whitespace only", " \n\t", true, "", "no count at line 2, column 2 (byte 3)"},
        {"a sign alone", "+", true, "", "no count at line 1, column 2 (byte 1)"},
        {"a sign alone on its line", "+\n", true, "", "no count at line 1, column 2 (byte 1)"},
        {"a sign and whitespace", "- 1 2", true, "", "no count at line 1, column 2 (byte 1)"},
        {"a sign and a letter", "+x 1 2", true, "",
         "count: 'x' is not a digit at line 1, column 2 (byte 1)"},
        {"a count that is no integer", "1.5 1 2 3", true, "",
         "count: '.' is not a digit at line 1, column 2 (byte 1)"},
        {"a word for a count", "abc 1 2", true, "",
         "count: 'a' is not a digit at line 1, column 1 (byte 0)"},
        {"a count ended by a letter", "2x 1 1", true, "",
         "count: 'x' is not a digit at line 1, column 2 (byte 1)"},
        {"a zero byte in the count", "3\0 1 1"s, true, "",
         "count: \\x00 is not a digit at line 1, column 2 (byte 1)"},
        {"a negative count", "-3\n1 2", true, "", "count: negative at line 1, column 1 (byte 0)"},
        {"a negative count after zeros", "  -0003 1 1", true, "",
         "count: negative at line 1, column 3 (byte 2)"},
        {"a count past 2^63 - 1", "9223372036854775808 1 1", true, "",
         "count: too large at line 1, column 19 (byte 18)"},
        {"the largest count", "9223372036854775807 1 1 2", true, "2\n",
         "input ends in pair 2 of 9223372036854775807 at line 1, column 26 (byte 25)"},
        {"minus zero is a count of 0", "-0 x", true, "", ""},
        {"a count of 0 and nothing after it", "0", true, "", ""},
        {"a letter in a second operand", "3 1 2 3 4x 5 6", true, "3\n",
         "pair 2: 'x' is not a digit at line 1, column 10 (byte 9)"},
        {"a zero byte in a first operand", "2 1 1 2\0 2"s, true, "2\n",
         "pair 2: \\x00 is not a digit at line 1, column 8 (byte 7)"},
        {"a byte past 0x7f", "1 1\xff 1", true, "",
         "pair 1: \\xFF is not a digit at line 1, column 4 (byte 3)"},
        {"a signed operand", "1 -1 1", true, "",
         "pair 1: '-' is not a digit at line 1, column 3 (byte 2)"},
        {"the input ends between pairs", "3 1 1 2 2", true, "2\n4\n",
         "input ends in pair 3 of 3 at line 1, column 10 (byte 9)"},
        {"the input ends after a first operand", "2 1 1 2 ", true, "2\n",
         "input ends in pair 2 of 2 at line 1, column 9 (byte 8)"},
        {"a count and no pair", "1", true, "",
         "input ends in pair 1 of 1 at line 1, column 2 (byte 1)"},
        {"well formed, with what follows the last pair unread", "2 12 345 9 1\r\nx y", true,
         "465\n01", ""},
        {"a letter on the third line", "3\n24 1\n435 7S4\n9 8\n", true, "34\n",
         "pair 2: 'S' is not a digit at line 3, column 6 (byte 12)"},
        {"CR LF ends a line, as one", "2\r\n1 1\r\n2 x\r\n", true, "2\n",
         "pair 2: 'x' is not a digit at line 3, column 3 (byte 10)"},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "1 1 1",
         true, "", "count: a UTF-8 byte order mark is not a digit at line 1, column 1 (byte 0)"},
        {"a byte order mark, no count",
         "\xEF\xBB\xBF"
         "1 1",
         false, "", "pair 1: a UTF-8 byte order mark is not a digit at line 1, column 1 (byte 0)"},
        {"the start of no byte order mark",
         "\xEF\xBB"
         "1 1",
         false, "", "pair 1: \\xEF is not a digit at line 1, column 1 (byte 0)"},
        {"a byte order mark past the start", "1 \xEF\xBB\xBF 1", true, "",
         "pair 1: \\xEF is not a digit at line 1, column 3 (byte 2)"},
        {"a letter after a window of short pairs", "40" + ones_pairs(32) + " 7a 8" + ones_pairs(8),
         true, twos, "pair 33: 'a' is not a digit " + at_33},
        {"a zero byte after a window of short pairs",
         "40" + ones_pairs(32) + " 7\0 8"s + ones_pairs(8), true, twos,
         "pair 33: \\x00 is not a digit " + at_33},
        {"a letter after a window of short pairs, a line each", lines_of_pairs + "7a 8", true, twos,
         "pair 33: 'a' is not a digit at line 34, column 2 (byte 132)"},
        {"short pairs, and the input ends in them", "40" + ones_pairs(32), true, twos,
         "input ends in pair 33 of 40 at line 1, column 131 (byte 130)"},
        {"no count: an odd number of operands", "1 2 3", false, "3\n",
         "input ends in pair 2 at line 1, column 6 (byte 5)"},
        {"no count: an odd number, then whitespace", "1 2 3 \n", false, "3\n",
         "input ends in pair 2 at line 2, column 1 (byte 7)"},
        {"no count: a letter", "12 3a", false, "",
         "pair 1: 'a' is not a digit at line 1, column 5 (byte 4)"},
        {"no count: a count is an operand", "3 1 2", false, "4\n",
         "input ends in pair 2 at line 1, column 6 (byte 5)"},
        {"no count: well formed", "24 1\n435 754\n", false, "34\n199\n", ""},
        {"no count: nothing", "", false, "", ""},
        {"no count: a letter after a window of short pairs", ones_pairs(32) + " 7a 8", false, twos,
         "pair 33: 'a' is not a digit at line 1, column 131 (byte 130)"},
    };
    for (const auto &c : cases) {
        const strict_sums want = reference_strict(c.input, c.counted);
        EXPECT_EQ(want.out, c.out) << c.what << ": the reference's sums";
        EXPECT_EQ(want.message, c.message) << c.what << ": the reference's message";
    }
    on_each_path([&] {
        for (const auto &c : cases) {
            bool ok = sweep(
                c.input, c.what,
                [](std::size_t size, auto check) { every_cut(size, near_widths({0}), check); },
                c.counted);
            if (!ok)
                return;
        }
    });
}

} // namespace

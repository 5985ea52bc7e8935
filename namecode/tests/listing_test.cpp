#include "each_path.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every case runs on each path, with the case folded and without.
using Listing = OnEachPath<case_folding>;
INSTANTIATE_TEST_SUITE_P(Paths, Listing, each_path<case_folding>(), path_name);

// The suite's setting is in force on the path: lower-case letters are coded,
// short names by the path's kernel and a long one by the general code, only
// where the case is folded. Codes written out, not taken from the reference.
TEST_P(Listing, LowerCaseLettersAreCodedOnlyWhereTheCaseIsFolded)
{
    const bool folded = std::string_view(GetParam().setting) == "folded";
    const std::string longer = std::string(70, 'b') + "d";
    const std::string input = "lloyd tymczak ROBERT " + longer + "\n";
    const std::string want =
        folded ? "lloyd\tL300\ntymczak\tT522\nROBERT\tR163\n" + longer + "\tB300\n"
               : "lloyd\tl000\ntymczak\tt000\nROBERT\tR163\n" + longer + "\tb000\n";
    for (std::size_t chunk : {std::size_t{5}, std::size_t{1} << 20})
        EXPECT_EQ(listed(input, chunk, nullptr, list_tsv), want) << "chunk " << chunk;
}

TEST_P(Listing, AnyChunkingGivesTheReferenceListing)
{
    std::mt19937 rng(11);
    const std::string alphabet = "ABCDEHLMRSTW aeiou\n\t\r\v\f\x01\x80\xff";
    for (int i = 0; i < 300; i++) {
        std::string input(rng() % 400, ' ');
        std::generate(input.begin(), input.end(),
                      [&] { return alphabet[rng() % alphabet.size()]; });
        if (i % 10 == 0) // now and then a long name
            input.insert(rng() % (input.size() + 1), std::string(20 + rng() % 60, 'Q'));
        input = cased(input);
        std::string want = reference(input);
        std::string tsv = reference_tsv(input);
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1} << 20}) {
            ASSERT_EQ(listed(input, chunk), want) << "chunk " << chunk << " input " << input;
            ASSERT_EQ(listed(input, chunk, nullptr, list_tsv), tsv)
                << "tab-separated, chunk " << chunk << " input " << input;
        }
    }
}

TEST_P(Listing, NameLongerThanABlockIsListedWholeAndCodedFromAllOfIt)
{
    std::string name = std::string("Y").append(std::size_t{300} * 1024, 'A').append("BDLX");
    std::string input = "ROBERT " + name + " TYMCZAK";
    std::string want = header + "         ROBERT                   R163\n" + "         " + name +
                       "Y134\n" + "         TYMCZAK                  T522\n" + closing;
    EXPECT_EQ(listed(input, 1 << 20), want);
    EXPECT_EQ(listed(input, 4093), want);
    std::string tsv = "ROBERT\tR163\n" + name + "\tY134\nTYMCZAK\tT522\n";
    EXPECT_EQ(listed(input, 1 << 20, nullptr, list_tsv), tsv);
    EXPECT_EQ(listed(input, 4093, nullptr, list_tsv), tsv);
}

// Every byte value inside a name and at its start, in the window and in a
// long name: only the six whitespace bytes separate.
TEST_P(Listing, EveryByteValueIsClassified)
{
    std::string input;
    for (int b = 0; b < 256; b++) {
        auto c = static_cast<char>(b);
        input.append("B").append(1, c).append("D ").append(1, c).append("LT ");
        input.append(70, 'A').append(1, c).append("BD\n");
    }
    input = cased(input);
    for (std::size_t chunk : {std::size_t{5}, std::size_t{1} << 20}) {
        ASSERT_EQ(listed(input, chunk), reference(input)) << "chunk " << chunk;
        ASSERT_EQ(listed(input, chunk, nullptr, list_tsv), reference_tsv(input))
            << "tab-separated, chunk " << chunk;
    }
}

// Names of every length up to past the scan's 64-byte window, starting at
// every offset in it, some ending where the input does.
TEST_P(Listing, NamesOfEveryLengthAtEveryOffsetOfTheWindow)
{
    const std::string letters = "BAFCDLMRSTEGQWb";
    for (std::size_t len = 1; len <= 80; len++) {
        std::string name;
        for (std::size_t i = 0; i < len; i++)
            name += letters[(i * 7 + len) % letters.size()];
        for (std::size_t lead = 0; lead < 64; lead++) {
            std::string input(lead, ' ');
            input.append(name).append(" ").append(name).append("\n\t").append(name);
            input = cased(input);
            ASSERT_EQ(listed(input, 1 << 20), reference(input))
                << "length " << len << " lead " << lead;
            ASSERT_EQ(listed(input, 1 << 20, nullptr, list_tsv), reference_tsv(input))
                << "tab-separated, length " << len << " lead " << lead;
        }
    }
}

// Long names whose digits, or lack of them, come at each step of the scan
// that passes over bytes without a digit.
TEST_P(Listing, LongNamesAreCodedWhereverTheirDigitsFall)
{
    for (std::size_t run_length = 1; run_length <= 101; run_length++) {
        for (const char *tail : {"BDLX", "AB", "F", "HB", "bB", ""}) {
            for (char run : {'B', 'A'}) {
                std::string input = cased("ROBERT " + std::string(run_length, run) + tail + " LEE");
                std::string want = reference(input), tsv = reference_tsv(input);
                ASSERT_EQ(listed(input, 1 << 20), want) << input;
                ASSERT_EQ(listed(input, 40), want) << input;
                ASSERT_EQ(listed(input, 40, nullptr, list_tsv), tsv) << input;
            }
        }
    }
}

TEST_P(Listing, WriteFailureEndsTheRunAndSaysWhy)
{
    std::string input(1 << 20, 'A');
    for (std::size_t i = 0; i < input.size(); i += 4)
        input[i] = '\n';
    std::size_t reads = 0;
    outcome r = list_names(
        [&](char *p, std::size_t n) {
            reads++;
            n = std::min(n, input.size());
            std::copy_n(input.data(), n, p);
            return static_cast<long>(n);
        },
        [](const char *, std::size_t) { return -long{ENOSPC}; });
    EXPECT_EQ(r.failed, side::output);
    EXPECT_EQ(r.err, ENOSPC);
    EXPECT_LE(reads, 2u) << "a run whose output is lost stops reading";
}

// A write that takes nothing would take nothing again: it fails the run at
// once, as EIO, whether it comes at the end or while the input is still read.
// (Tried again, the sink's ENOSPC would come in the end.)
TEST_P(Listing, AWriteThatTakesNothingIsAnError)
{
    const std::string lines = cased("LEE BOB\n");
    std::string many;
    while (many.size() < 2 * out_block)
        many += lines;
    for (const form &f : forms) {
        for (const std::string &input : {lines, many}) {
            int writes = 0;
            std::size_t taken = 0;
            outcome r = f.run(
                memory_source(input, reads_of(4096), taken),
                [&](const char *, std::size_t) { return ++writes < 100 ? 0L : -long{ENOSPC}; },
                always_ready);
            EXPECT_EQ(r.failed, side::output) << f.name << ", " << input.size() << " bytes";
            EXPECT_EQ(r.err, EIO) << f.name << ", " << input.size() << " bytes";
            EXPECT_EQ(writes, 1) << f.name << ", " << input.size() << " bytes";
            if (input.size() > out_block) {
                EXPECT_LT(taken, input.size())
                    << f.name << ": a run whose output is lost stops reading";
            }
        }
    }
}

TEST_P(Listing, ReadFailureKeepsWhatWasListedButNotTheClosingLine)
{
    bool first = true;
    std::string out;
    outcome r = list_names(
        [&](char *p, std::size_t) {
            if (!first)
                return -long{EISDIR};
            first = false;
            std::copy_n("LEE BOB ", 8, p);
            return 8L;
        },
        memory_sink(out));
    EXPECT_EQ(r.failed, side::input);
    EXPECT_EQ(r.err, EISDIR);
    EXPECT_EQ(out, header + "         LEE                      L000\n"
                            "         BOB                      B100\n");
}

// The run of a form of the listing on input that is read in reads of at most
// chunk bytes until the read after its last byte fails with EIO.
std::string listed_until_error(const form &f, std::string_view input, std::size_t chunk)
{
    std::string out;
    std::size_t taken = 0;
    auto from = memory_source(input, reads_of(chunk), taken);
    outcome r = f.run(
        [&](char *p, std::size_t n) { return taken < input.size() ? from(p, n) : -long{EIO}; },
        memory_sink(out), always_ready);
    EXPECT_EQ(r.failed, side::input) << f.name;
    EXPECT_EQ(r.err, EIO) << f.name;
    return out;
}

// What a form gives for the names that whitespace ended in input, without
// the closing line.
std::string ended_lines(const form &f, std::string_view input)
{
    std::string ended(input.substr(0, input.find_last_of(" \t\n\v\f\r") + 1));
    return f.run == list_names ? header + reference_lines(ended) : f.reference(ended);
}

// A read that fails after any byte: the names that whitespace ended before it
// are listed, nothing of the name it cut (short or longer than a window), no
// closing line.
TEST_P(Listing, ReadFailureAtEveryByteLeavesOnlyWholeLines)
{
    const std::string input =
        cased("LEE BO\tROBERT  TYMCZAK\r\nA " + std::string(70, 'B') + "DL\vX");
    for (const form &f : forms) {
        for (std::size_t at = 0; at <= input.size(); at++) {
            for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, input.size()}) {
                std::string got = listed_until_error(f, input.substr(0, at), chunk);
                ASSERT_EQ(got, ended_lines(f, input.substr(0, at)))
                    << f.name << ", failed after " << at << " bytes in reads of " << chunk;
            }
        }
    }
}

// Names longer than the input's and the output's blocks, after enough lines
// to fill an output block while the first is read: a read failure inside a
// name whose line is shorter than a block leaves nothing of it. Of a line of
// a block or more, a part may have gone out, but only of that line, and only
// once a block of it had been read.
TEST_P(Listing, ReadFailureInsideALongNameLeavesNoShortLineInPart)
{
    constexpr std::size_t block = std::size_t{128} * 1024;
    std::string before;
    for (int i = 0; i < 6000; i++)
        before += "LEE ";
    const std::string shorter = std::string("B").append(std::size_t{100} * 1024, 'A').append("DL");
    const std::string longer = std::string("Y").append(std::size_t{300} * 1024, 'A').append("BDLX");
    const std::string input = cased(before + shorter + " " + longer + " BOB ");
    const std::size_t in_shorter = before.size(), in_longer = in_shorter + shorter.size() + 1;
    std::vector<std::size_t> cuts = {in_longer - 1, input.size() - 2}; // a name ended by the read
    for (std::size_t from : {in_shorter, in_longer})
        for (std::size_t d : {std::size_t{1}, std::size_t{64}, std::size_t{50000}, block - 9, block,
                              block + 1, std::size_t{200000}})
            cuts.push_back(from + d); // cppcheck-suppress useStlAlgorithm ; two offsets, each d
    for (const form &f : forms) {
        for (std::size_t at : cuts) {
            for (std::size_t chunk : {std::size_t{4093}, std::size_t{1} << 20}) {
                std::string got = listed_until_error(f, input.substr(0, at), chunk);
                std::string want = ended_lines(f, input.substr(0, at));
                ASSERT_EQ(got.substr(0, want.size()), want)
                    << f.name << ", failed after " << at << " bytes in reads of " << chunk;
                // Past them, at most a part of the line of the name cut.
                std::size_t start = input.find_last_of(' ', at - 1) + 1;
                std::string line = f.run == list_tsv ? "" : std::string(9, ' ');
                line += input.substr(start, at - start);
                std::string part = got.substr(want.size());
                EXPECT_TRUE(part.empty() || (line.size() >= block && line.rfind(part, 0) == 0))
                    << f.name << ", failed after " << at << " bytes in reads of " << chunk << ": "
                    << part.size() << " bytes of a line of " << line.size() << " went out";
            }
        }
    }
}

TEST_P(Listing, NothingFinishedWaitsWhileTheInputIsIdle)
{
    const std::string robert = "         ROBERT                   R163\n";
    const std::string tymczak = "         TYMCZAK                  T522\n";
    std::vector<std::string> seen =
        written_at_each_read(list_names, {"ROBERT TYM", "CZAK\n"}, true);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], header);
    // The finished lines are all there, and nothing of the name the read has cut.
    EXPECT_EQ(seen[1], header + robert);
    EXPECT_EQ(seen[2], header + robert + tymczak);
    // While input keeps coming, output waits for a full block.
    for (const std::string &s : written_at_each_read(list_names, {"ROBERT TYM", "CZAK\n"}, false))
        EXPECT_EQ(s, "");
}

TEST_P(Listing, ReadsNothingOnceTheInputHasEnded)
{
    for (const char *input : {"", "LEE", "LEE BOB", "ROBERT\n", "A\tTYMCZAK "}) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            int late = 0;
            std::string out;
            outcome r = list_names(ending_once(input, chunk, late), memory_sink(out));
            EXPECT_EQ(late, 0) << input << ", chunk " << chunk << ": a read after the end";
            EXPECT_EQ(out, reference(input)) << input << ", chunk " << chunk;
            EXPECT_EQ(r.failed, side::none) << input;
        }
    }
}

TEST_P(Listing, BeforeEachWaitEveryEndedLineIsWrittenAndNoPartOfAnother)
{
    for (const char *input : {"ROBERT TYMCZAK", "LEE\nBOB\n", "  A\tBB\r\nCCC  D"}) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            for (const auto &[written, ended] : idle_reads(list_names, input, chunk)) {
                std::string want = reference(ended);
                want.resize(want.size() - closing.size());
                EXPECT_EQ(written, want) << "after " << ended << ", chunk " << chunk;
            }
        }
    }
}

TEST_P(Listing, PartialWritesAreCompleted)
{
    std::string out;
    std::string input = "ROBERT TYMCZAK GUTIERREZ ";
    std::size_t taken = 0;
    list_names(memory_source(input, reads_of(input.size()), taken),
               [&](const char *p, std::size_t) {
                   out += *p;
                   return 1L;
               });
    EXPECT_EQ(out, reference(input));
}

// The names' lines alone are the listing without its header and closing line,
// in any chunking, and before each wait every ended line is written.
TEST_P(Listing, UnframedListingIsTheListingWithoutHeaderAndClosing)
{
    auto lines_of = [](std::string_view input) {
        std::string r = reference(input);
        return r.substr(header.size(), r.size() - header.size() - closing.size());
    };
    std::vector<std::string> inputs = {"", " \n", "ROBERT TYMCZAK", "LEE\nBOB\n",
                                       "  A\tBB\r\nCCC  D"};
    inputs.push_back("ROBERT " + std::string(std::size_t{300} * 1024, 'B') + " TYMCZAK");
    std::mt19937 rng(5);
    const std::string alphabet = "ABHLRSW aeiou\n\t\r\x01\x80";
    for (int i = 0; i < 40; i++) {
        std::string input(rng() % 300, ' ');
        std::generate(input.begin(), input.end(),
                      [&] { return alphabet[rng() % alphabet.size()]; });
        inputs.push_back(input);
    }
    for (const auto &input : inputs) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            std::string out;
            std::size_t taken = 0;
            outcome r =
                list_name_lines(memory_source(input, reads_of(chunk), taken), memory_sink(out));
            ASSERT_EQ(out, lines_of(input)) << "chunk " << chunk << " input " << input;
            EXPECT_EQ(r.failed, side::none);
        }
    }
    for (const auto &[written, ended] : idle_reads(list_name_lines, "LEE\nBOB  ROBERT", 2))
        EXPECT_EQ(written, lines_of(ended)) << "after " << ended;
}

} // namespace

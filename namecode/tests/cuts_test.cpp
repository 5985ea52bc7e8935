// Names cut by reads at every byte: whole, split at each position, and split
// twice near the vector widths, each run with the input idle at every cut,
// held to the reference listing and tab-separated lines on each path.
#include "each_path.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Cuts = OnEachPath<case_folding>;
INSTANTIATE_TEST_SUITE_P(Paths, Cuts, each_path<case_folding>(), path_name);

// The listing of input in reads ending at the cuts, the input idle before each.
std::string listed_cut(std::string_view input, const std::vector<std::size_t> &cuts,
                       lister run = list_names)
{
    std::string out;
    std::size_t taken = 0;
    run(cut_at(input, cuts, taken), memory_sink(out), [] { return false; });
    return out;
}

std::string cuts_text(const std::vector<std::size_t> &cuts)
{
    std::string s = "cut at";
    for (std::size_t c : cuts)
        s.append(" ").append(std::to_string(c));
    return cuts.empty() ? "whole" : s;
}

// Checks input, cased for the table, at every cut: false, with the failure
// reported, at the first that differs from the reference.
bool sweep(const std::string &plain, std::initializer_list<std::size_t> from = {0})
{
    const std::string input = cased(plain);
    const std::string want = reference(input), tsv = reference_tsv(input);
    bool ok = true;
    every_cut(input.size(), near_widths(from), [&](const std::vector<std::size_t> &cuts) {
        std::string got = listed_cut(input, cuts);
        std::string got_tsv = listed_cut(input, cuts, list_tsv);
        if (got != want || got_tsv != tsv) {
            ADD_FAILURE() << cuts_text(cuts) << ", input of " << input.size() << " bytes:\n"
                          << input << "\ngot:\n"
                          << got << got_tsv << "want:\n"
                          << want << tsv;
            ok = false;
        }
        return ok;
    });
    return ok;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// The edges of the portable path's words and of the vectors, one byte either side.
constexpr std::size_t widths[] = {8, 16, 31, 32, 63, 64, 127, 128};

TEST_P(Cuts, TheNamesThatLostADigit)
{
    sweep(
        std::string("B").append(repeat('A', 32)).append("B").append(repeat('A', 31)).append("\n"));
    sweep(std::string("X")
              .append(repeat('B', 29))
              .append(repeat('B', 31))
              .append("3BBBBB")
              .append(repeat('a', 30))
              .append("\n"));
}

// A name whose probe, a few bytes that code, repeat or separate, sits just
// before, at and just after each vector width of the name, after a run of
// bytes that give no digit: the same code as the first byte, vowels, or a
// code that differs from the first byte's and then repeats; then enough bytes
// for a whole vector past it.
TEST_P(Cuts, LongNamesWithTheirDigitsAtEachWidth)
{
    const char *probes[] = {"B", "AB", "3B", "HB", "bB", "BB", "\200B", "BDL"};
    for (std::size_t width : widths) {
        for (std::size_t at = width - 2; at <= width + 2; at++) {
            for (const char *probe : probes) {
                for (char run : {'B', 'A', 'D'}) {
                    std::string name =
                        std::string("B").append(at - 1, run).append(probe).append(40, 'A');
                    if (!sweep(name + " LEE\n"))
                        return;
                }
            }
        }
    }
}

// Names that end, or are followed by another, at each width: the separator
// between two names, and the input's end, at each edge.
TEST_P(Cuts, NamesEndingAtEachWidth)
{
    for (std::size_t width : widths)
        for (std::size_t len = width - 2; len <= width + 2; len++)
            for (const char *after : {"", " ", "\n", "\tBOB", " BB BAB"})
                // cppcheck-suppress useStlAlgorithm ; the sweep stops at its first failure
                if (!sweep(std::string("B").append(len - 2, 'A').append("B").append(after)))
                    return;
}

// A window of 64 bytes in which count names end: first one of longest bytes
// (none where 0), then names of one byte, then as many of two bytes, each
// with its own digit, as fit, the rest blanks.
std::string window_of(std::size_t count, std::size_t longest)
{
    const char *pairs[] = {"BD", "CL", "MR", "FT", "DN", "GK", "PS", "LM"};
    std::string w;
    if (longest > 0) {
        w.append("B").append(repeat('L', longest - 1)).append(" ");
        count--;
    }
    std::size_t two = std::min(count, 64 - w.size() - 2 * count);
    for (std::size_t i = 0; i < count; i++)
        w.append(i < count - two ? "B" : pairs[i % std::size(pairs)]).append(" ");
    return w.append(64 - w.size(), ' ');
}

// Windows of 64 bytes holding from a few names to 32, whose lines pass the
// stores that every window makes and the most a window can give, with the
// digits of each name where the next name's start or a separator could take
// them; and short names beside one longer than the field. Windows of each
// count of names, with a name of 15, 16 or 25 bytes where it fits, each
// name's digits its own.
TEST_P(Cuts, WindowsOfManyShortNames)
{
    auto times = [](std::string_view s, std::size_t n) {
        std::string r;
        for (std::size_t i = 0; i < n; i++)
            r += s;
        return r;
    };
    // 32 names a window, 21, 10, 9, names of 1 to 3 bytes; one name of 31
    // bytes, and one of 25, the field's width, among short ones.
    const std::string inputs[] = {
        times("B ", 70),
        times("BD\t", 45),
        times("BCDLM ", 22),
        times("BCDLMN\n", 19),
        times("BFD LR CT A ", 12),
        "B C " + repeat('R', 5) + repeat('T', 26) + " D F LL MN BA AB ",
        "B " + repeat('A', 25) + " " + times("B ", 40),
        "BD C " + repeat('L', 26) + " DF LL MN " + times("BAD ", 12),
    };
    for (const std::string &input : inputs)
        // cppcheck-suppress useStlAlgorithm ; the sweep stops at its first failure
        if (!sweep(input))
            return;
    for (std::size_t longest :
         {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{25}}) {
        std::string input;
        for (std::size_t count = 1; longest + 1 + 2 * (count - 1) <= 64 && count <= 32; count++)
            input += window_of(count, longest);
        if (!sweep(input))
            return;
    }
}

// Names across the end of the first full block of input, at each offset
// around it: the block's edge and a read's cut both fall inside them. A name
// that starts on the block's last byte has the vector paths read their
// furthest past the data.
TEST_P(Cuts, NamesAcrossTheBlock)
{
    constexpr std::size_t block = std::size_t{128} * 1024;
    const std::string tails[] = {std::string("B")
                                     .append(repeat('A', 40))
                                     .append("B")
                                     .append(repeat('B', 40))
                                     .append("HB")
                                     .append(repeat('A', 20))
                                     .append(" ROBERT"),
                                 "BOB LEE", "B BOB"};
    for (const std::string &tail : tails) {
        for (std::size_t before : {std::size_t{1}, std::size_t{2}, std::size_t{31}, std::size_t{32},
                                   std::size_t{33}, std::size_t{64}, std::size_t{100}}) {
            std::string input = cased(repeat(' ', block - before) + tail);
            const std::string want = reference(input), tsv = reference_tsv(input);
            ASSERT_EQ(listed_cut(input, {}), want)
                << "whole, " << before << " bytes before the edge";
            ASSERT_EQ(listed_cut(input, {}, list_tsv), tsv)
                << "tab-separated, whole, " << before << " bytes before the edge";
            for (std::size_t cut : near_widths({block - before})) {
                ASSERT_EQ(listed_cut(input, {cut}), want)
                    << "cut at " << cut << ", " << before << " bytes before the edge";
                ASSERT_EQ(listed_cut(input, {cut}, list_tsv), tsv)
                    << "tab-separated, cut at " << cut << ", " << before
                    << " bytes before the edge";
            }
        }
    }
}

} // namespace

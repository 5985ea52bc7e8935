#include "reference.h"
#include "scoped_path.h"
#include "soundex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

std::string text(const code &c) { return {c.begin(), c.end()}; }

// The code the listing computes: the coder fed the name in pieces of the given size.
std::string coded_in_pieces(std::string_view name, std::size_t piece)
{
    coder c = start_code(name[0]);
    for (std::string_view rest = name.substr(1); !rest.empty();
         rest.remove_prefix(std::min(piece, rest.size())))
        feed_code(c, rest.substr(0, piece));
    return text(finish_code(c));
}

class Soundex : public ::testing::Test {
  protected:
    void SetUp() override { gen(); }
    void TearDown() override { gen(); }
};

struct named_code {
    const char *name;
    const char *code;
};

const named_code cases[] = {
    {"A", "A000"},       {"AEIOU", "A000"},      {"ROBERT", "R163"},     {"RUPERT", "R163"},
    {"RUBIN", "R150"},   {"TYMCZAK", "T522"},    {"PFISTER", "P236"},    {"HONEYMAN", "H555"},
    {"JACKSON", "J250"}, {"WASHINGTON", "W252"}, {"GUTIERREZ", "G362"},  {"ASHCRAFT", "A226"},
    {"PAF", "P100"},     {"PF", "P000"},         {"BCDLMR", "B234"},     {"1ABC", "1120"},
    {"lloyd", "l000"},   {"bB", "b100"},         {"BB", "B000"},         {"SCHMIDT", "S530"},
    {"BHB", "B100"},     {"BWB", "B100"},        {"BYB", "B100"},        {"Lee", "L000"},
    {"Bob", "B000"},     {"B\200B", "B100"},     {"\377BCD", "\377123"}, {"B1B", "B100"},
    {"BbB", "B100"},     {"CSGK", "C000"},       {"TD-T", "T300"},
};

// With the case folded (-i): a lower-case letter codes as its upper-case
// one, and a lower-case first letter begins the code in upper case, so that
// every case of a name has one code; a first byte that is no letter stays.
const named_code folded[] = {
    {"Smith", "S530"},   {"smith", "S530"},    {"SMITH", "S530"},   {"lloyd", "L300"},
    {"Lloyd", "L300"},   {"LLOYD", "L300"},    {"bB", "B000"},      {"Bob", "B100"},
    {"pf", "P000"},      {"ashcraft", "A226"}, {"tymczak", "T522"}, {"GuTiErReZ", "G362"},
    {"a{b`c@d", "A123"}, {"\341b", "\341100"}, {"{b", "{100"},      {"`b", "`100"},
    {"1abc", "1120"},    {"zz", "Z000"},
};

TEST_F(Soundex, CodesTheTableOfNames)
{
    auto codes_each = [](const auto &table) {
        for (const named_code &c : table) {
            EXPECT_EQ(text(encode_name(c.name)), c.code) << c.name;
            for (std::size_t piece : {1u, 2u, 3u, 64u})
                EXPECT_EQ(coded_in_pieces(c.name, piece), c.code)
                    << c.name << " in pieces of " << piece;
        }
    };
    codes_each(cases);
    gen(true);
    codes_each(folded);
}

// Each upper-case letter's digit, and the lower-case one's the same where
// the case is folded, none otherwise; none for digits, the bytes around the
// letters and those from 0x80 up; each byte seen after a first A, which has
// no digit: by the reference encoder and by the listing, on each of its
// paths, whose coders are the fast ones.
TEST_F(Soundex, EachLetterHasItsDigitAndOtherBytesNone)
{
    std::string bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@[`{\x7f";
    for (int b = 0x80; b < 0x100; b++)
        bytes += static_cast<char>(b);
    const std::string_view upper = "01230120022455012623010202"; // A to Z
    for (bool fold : {false, true}) {
        gen(fold);
        std::string digits = std::string(upper) + (fold ? std::string(upper) : "");
        std::string input, want = header;
        for (std::size_t i = 0; i < bytes.size(); i++) {
            std::string name = {'A', bytes[i]};
            std::string c = {'A', i < digits.size() ? digits[i] : '0', '0', '0'};
            EXPECT_EQ(text(encode_name(name)), c) << "after A: " << bytes[i] << ", fold " << fold;
            input.append(name) += '\n';
            want.append(9, ' ').append(name).append(23, ' ').append(c) += '\n';
        }
        want += closing;
        on_each_path([&] {
            for (std::size_t chunk : {std::size_t{1}, input.size()})
                EXPECT_EQ(listed(input, chunk), want)
                    << "chunk " << chunk << ", " << path().name << ", fold " << fold;
        });
    }
}

// A code begins with its name's first byte, in upper case where the case is
// folded and that byte is a lower-case letter: by the reference encoder and by
// the coder that long names take.
TEST_F(Soundex, CodeBeginsWithTheFirstByteInUpperCaseOnlyWhenFolded)
{
    for (bool fold : {false, true}) {
        gen(fold);
        for (int b = 0; b < 256; b++) {
            auto c = static_cast<char>(b);
            char want = fold && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            std::string name = {c, 'A', 'B'};
            EXPECT_EQ(encode_name(name)[0], want) << "byte " << b << ", fold " << fold;
            EXPECT_EQ(coded_in_pieces(name, 1)[0], want) << "byte " << b << ", fold " << fold;
        }
    }
}

TEST_F(Soundex, TableHoldsOnlyTheConsonantsOfTheCasesItCodes)
{
    const std::string upper = "BFPVCGJKQSXZDTLMNR", lower = "bfpvcgjkqsxzdtlmnr";
    for (bool fold : {true, false}) {
        gen(fold);
        const std::string coded = fold ? upper + lower : upper;
        for (int b = 0; b < 1024; b++) {
            bool consonant = b < 256 && coded.find(static_cast<char>(b)) != std::string::npos;
            EXPECT_EQ(str[b] != 0, consonant) << "byte " << b << ", fold " << fold;
        }
        EXPECT_EQ(folds_case(), fold);
    }
    gen();
    EXPECT_EQ(str['M'], '5') << "a second gen changes nothing";
}

// The plain encoder and the coder, fed whole and in pieces, give the code
// that the rules give, written from the letter groups alone.
TEST_F(Soundex, EncoderAndCoderAgreeWithTheRulesOnRandomNames)
{
    std::mt19937 rng(7);
    const std::string alphabet = "AEIOUHWYBCDFGKLMNPRSTVXZbcle1 -@[`\x80\xc1\xff";
    for (int i = 0; i < 20000; i++) {
        gen(i % 2 == 0);
        std::string name(1 + rng() % 20, ' ');
        std::generate(name.begin(), name.end(), [&] { return alphabet[rng() % alphabet.size()]; });
        const std::string want = reference_code(name);
        EXPECT_EQ(text(encode_name(name)), want) << name;
        EXPECT_EQ(coded_in_pieces(name, name.size()), want) << name;
        EXPECT_EQ(coded_in_pieces(name, 1 + rng() % 5), want) << name;
    }
}

} // namespace

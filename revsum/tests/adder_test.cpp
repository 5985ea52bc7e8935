#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

std::string sum(std::string_view a, std::string_view b)
{
    std::string got;
    sink collect = [&](const char *p, std::size_t n) {
        got.append(p, n);
        return static_cast<long>(n);
    };
    output o{collect, 0, 0};
    add_reversed(a, b, o);
    flush(o);
    return got;
}

struct example {
    std::string a, b, sum;
};

TEST(Adder, SumsTheTableOfPairs)
{
    const example examples[] = {
        {"24", "1", "34"},
        {"435", "754", "199"},
        {"12", "345", "465"},
        {"9", "8", "71"},
        {"0", "0", "0"},
        {"00", "0", "00"},
        {"01", "0", "01"},
        {"10", "20", "30"},
        {"5", "5", "01"},
        {"99999999", "1", "000000001"},
        {"1", "99999999", "000000001"},
        {"999999999999999999", "1", "0000000000000000001"},
        {"123456789012345678", "876543210987654321", "999999999999999999"},
        {"", "", ""},
        {"", "7", "7"},
        // bytes that are not digits: signed value minus 48, truncating division
        {"/", "0", "-1"},
        {"a", "0", "94"}, // 'a' is 49: digit 9, carry 4
        {"//", "00", "-1-1"},
        {"\xff", "0", "-9-4"},   // -1 - 48 = -49
        {"\x7f", "\x7f", "815"}, // 79 + 79: a final carry of two digits
        {"9a", "1", "005"},
        {"  ", "", "-6-7-1"}, // space is -16
    };
    on_each_path([&] {
        for (const auto &e : examples) {
            EXPECT_EQ(sum(e.a, e.b), e.sum) << '"' << e.a << "\" + \"" << e.b << '"';
            EXPECT_EQ(plain_sum(e.a, e.b), e.sum) << '"' << e.a << "\" + \"" << e.b << '"';
        }
    });
}

TEST(Adder, LookaheadAgreesWithTheColumnLoop)
{
    std::mt19937 rng(3);
    auto number = [&](std::size_t len, const std::string &alphabet) {
        std::string s(len, '0');
        std::generate(s.begin(), s.end(), [&] { return alphabet[rng() % alphabet.size()]; });
        return s;
    };
    on_each_path([&] {
        for (int i = 0; i < 5000; i++) {
            // nines and zeros make long carry chains; now and then a byte that is no
            // digit; lengths up to past two groups of the widest path
            const std::string digits = i % 3 == 0 ? "09" : i % 3 == 1 ? "0123456789" : "989";
            std::string a = number(rng() % 200, digits), b = number(rng() % 200, digits);
            if (i % 7 == 0 && !a.empty())
                a[rng() % a.size()] = "/:a\x80\xff "[rng() % 6];
            ASSERT_EQ(sum(a, b), plain_sum(a, b)) << a << " + " << b;
        }
    });
}

TEST(Adder, CarriesCrossEachGroupAndTailEdge)
{
    // A carry made in the last column before an edge of the 8- or 64-column
    // groups, or of the tail after them, runs through nines across it.
    on_each_path([] {
        for (std::size_t len : {7u, 8u, 9u, 63u, 64u, 65u, 127u, 128u, 129u, 200u}) {
            for (std::size_t at : {std::size_t{0}, len / 2, len - 1}) {
                std::string a(len, '9'), b(len, '0');
                b[at] = '1';
                std::string want(len, '0');
                want.replace(0, at, a.substr(0, at));
                EXPECT_EQ(sum(a, b), want + "1") << len << " columns, 1 at " << at;
                // the same with a byte that is no digit just past the carry's start
                if (at + 1 < len) {
                    a[at + 1] = '/';
                    EXPECT_EQ(sum(a, b), plain_sum(a, b)) << len << ", '/' at " << at + 1;
                }
            }
        }
    });
}

TEST(Adder, AByteThatIsNoDigitAtEachColumnStopsTheGroupsWhereItIs)
{
    // A carry from the first column running through nines into a byte that is
    // no digit, at each column of each group of the first words and of the
    // widest path's first group, either operand: the groups before it summed,
    // the one holding it taken by the column loop with the carry it received.
    on_each_path([] {
        for (std::size_t len : {17u, 24u, 31u, 40u, 70u}) {
            for (std::size_t at = 0; at < len; at++) {
                for (char bad : {'/', ':', ' ', '\x80'}) {
                    std::string a(len, '9'), b = "1";
                    a[at] = bad;
                    b.resize(len - 3, '0');
                    EXPECT_EQ(sum(a, b), plain_sum(a, b))
                        << len << " columns, " << +bad << " at " << at;
                    EXPECT_EQ(sum(b, a), plain_sum(b, a))
                        << len << " columns, " << +bad << " at " << at;
                }
            }
        }
    });
}

TEST(Adder, LongOperandsCarryAcrossEveryBoundary)
{
    // 300,000 nines plus 1: a carry through every word and output chunk.
    const std::string nines(300000, '9');
    std::string want(300001, '0');
    want.back() = '1';
    std::mt19937 rng(5);
    auto digit = [&] { return static_cast<char>('0' + rng() % 10); };
    std::string a(250001, '0'), b(199999, '0');
    std::generate(a.begin(), a.end(), digit);
    std::generate(b.begin(), b.end(), digit);
    a[131072] = '#';
    on_each_path([&] {
        EXPECT_EQ(sum(nines, "1"), want);
        EXPECT_EQ(sum("1", nines), want);
        EXPECT_EQ(sum(a, b), plain_sum(a, b));
    });
}

} // namespace

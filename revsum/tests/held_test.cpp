// The held store at its own edges: operands that fill a chunk and cross one
// and two, with units of bytes that are no digits where a chunk ends, held in
// pieces and read back in steps of many sizes, on each path.
#include "held.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::size_t unit = held_unit;
// The units of digits that fill a chunk, and the columns of a chunk of them.
constexpr std::size_t per_chunk = held_chunk_digits / unit;
constexpr std::size_t digits = held_chunk_digits;

// What comes back of op, held in pieces of piece columns and read back in
// steps of at most step.
std::string held_back(const std::string &op, std::size_t piece, std::size_t step)
{
    hold_anew();
    for (std::size_t i = 0; i < op.size(); i += piece)
        hold(op.data() + i, std::min(piece, op.size() - i));
    std::string back;
    for (std::size_t got = 1; got > 0;) {
        const char *p = held_columns(step, got);
        EXPECT_LE(got, step);
        back.append(p, got);
    }
    return back;
}

// n columns of mixed digits, with a byte that is no digit in each unit that
// odd lists, at the column within it that the unit's number gives.
std::string operand(std::size_t n, const std::vector<std::size_t> &odd)
{
    std::string s(n, '0');
    for (std::size_t i = 0; i < n; i++)
        s[i] = static_cast<char>('0' + (i * 7 + i / 64) % 10);
    for (std::size_t u : odd)
        if (u * unit < n)
            s[u * unit + u % unit] = ":/\x80 "[u % 4];
    return s;
}

struct layout {
    const char *what;
    std::size_t columns;
    std::vector<std::size_t> odd; // the units held as they came
};

// A unit as it came takes twice a unit of digits: where a chunk has room for
// one unit of digits but not for it, it goes to the next chunk's start, and
// the reader must find it there.
const layout layouts[] = {
    {"a chunk of digits", digits, {}},
    {"one column short of a chunk", digits - 1, {}},
    {"a unit and a column past a chunk", digits + unit + 1, {}},
    {"across two chunks, a tail of 63", 2 * digits + 63, {}},
    {"the last unit of a chunk as it came", digits + 5, {per_chunk - 1}},
    {"the first unit as it came, so that the chunk ends full", digits + 100, {0}},
    {"units as they came either side of a chunk's end",
     digits + 3 * unit,
     {1, per_chunk - 2, per_chunk, per_chunk + 1}},
    {"as they came at both chunks' ends",
     2 * digits + 2 * unit + 7,
     {per_chunk - 1, 2 * per_chunk - 2, 2 * per_chunk - 1}},
};

TEST(Held, GivesBackWhatItHoldsAtTheChunksEdges)
{
    // Pieces and steps at the unit's size and odd to it.
    const std::pair<std::size_t, std::size_t> ways[] = {
        {unit, 4096}, {100003, 7}, {std::size_t{1} << 30, std::size_t{1} << 20}};
    on_each_path([&] {
        for (const layout &l : layouts) {
            const std::string op = operand(l.columns, l.odd);
            for (auto [piece, step] : ways) {
                std::string back = held_back(op, piece, step);
                ASSERT_EQ(back.size(), op.size()) << l.what << ", pieces of " << piece;
                auto [a, b] = std::mismatch(op.begin(), op.end(), back.begin());
                ASSERT_TRUE(a == op.end()) << l.what << ", pieces of " << piece << ", steps of "
                                           << step << ": first wrong column " << (a - op.begin());
            }
        }
    });
}

} // namespace

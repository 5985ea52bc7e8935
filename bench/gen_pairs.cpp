// gen_pairs SHAPE N SEED: a count, then pairs of random digit strings, in one
// of three shapes:
//   long   N pairs, the first of 99,999 digits, the second of 1 to 99,999;
//   short  N pairs of 1 to 20 digits each;
//   huge   one pair of two N-digit operands.
// gen_pairs huge-sum N SEED: the sum that revsum gives for "huge N SEED",
// found by plain column addition, the reference for operands too long for
// the scanf version.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::mt19937_64 rng;
std::vector<char> buf;

void digits(std::size_t n)
{
    for (std::size_t i = 0; i < n; i++)
        buf.push_back(static_cast<char>('0' + rng() % 10));
}

// Writes what buf holds once it is large enough, or at the end.
bool drain(bool end)
{
    if (!end && buf.size() < (std::size_t{1} << 20))
        return true;
    bool ok = std::fwrite(buf.data(), 1, buf.size(), stdout) == buf.size();
    buf.clear();
    return ok;
}

// The digits of "huge n" drawn again: the first operand held, the second
// added to it column by column as it is drawn.
bool huge_sum(std::size_t n)
{
    std::vector<char> first(n);
    std::generate(first.begin(), first.end(), [] { return static_cast<char>(rng() % 10); });
    int carry = 0;
    for (std::size_t i = 0; i < n; i++) {
        int v = first[i] + static_cast<int>(rng() % 10) + carry;
        buf.push_back(static_cast<char>('0' + v % 10));
        carry = v / 10;
        if (!drain(false))
            return false;
    }
    if (carry != 0)
        buf.push_back('1');
    return drain(true);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        static_cast<void>(
            std::fprintf(stderr, "usage: gen_pairs long|short|huge|huge-sum N [SEED]\n"));
        return 2;
    }
    const char *shape = argv[1];
    std::size_t n = std::strtoull(argv[2], nullptr, 10);
    rng.seed(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    if (std::strcmp(shape, "huge-sum") == 0)
        return huge_sum(n) ? 0 : 1;
    bool huge = std::strcmp(shape, "huge") == 0, small = std::strcmp(shape, "short") == 0;
    std::printf("%zu\n", huge ? 1 : n);
    bool ok = true;
    for (std::size_t i = 0; i < (huge ? 1 : n) && ok; i++) {
        if (huge) {
            for (int op = 0; op < 2 && ok; op++) {
                for (std::size_t left = n; left > 0 && ok;
                     left -= std::min<std::size_t>(left, 1 << 16)) {
                    digits(std::min<std::size_t>(left, 1 << 16));
                    ok = drain(false);
                }
                buf.push_back(op == 0 ? ' ' : '\n');
            }
        } else {
            std::size_t lb = small ? 0 : 1 + rng() % 99999;
            digits(small ? 1 + rng() % 20 : 99999);
            buf.push_back(' ');
            digits(small ? 1 + rng() % 20 : lb);
            buf.push_back('\n');
        }
        ok = ok && drain(false);
    }
    return ok && drain(true) ? 0 : 1;
}

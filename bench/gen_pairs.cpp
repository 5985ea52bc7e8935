// gen_pairs COUNT SEED: a count, then COUNT pairs of random digit strings, the
// first of 99,999 digits, the second of 1 to 99,999.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char **argv)
{
    long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    std::vector<char> buf(200010);
    std::printf("%ld\n", count);
    for (long i = 0; i < count; i++) {
        std::size_t len = 0;
        std::size_t lb = 1 + rng() % 99999;
        for (int j = 0; j < 99999; j++)
            buf[len++] = static_cast<char>('0' + rng() % 10);
        buf[len++] = ' ';
        for (std::size_t j = 0; j < lb; j++)
            buf[len++] = static_cast<char>('0' + rng() % 10);
        buf[len++] = '\n';
        if (std::fwrite(buf.data(), 1, len, stdout) != len)
            return 1;
    }
    return 0;
}

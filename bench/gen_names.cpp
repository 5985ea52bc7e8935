// gen_names COUNT SEED [CAPITALISED]: COUNT names of 2 to 12 bytes. Without
// CAPITALISED, mostly upper case with a tenth of the letters lower case, one
// per line or separated by spaces; with it, that percentage of the names
// written with only their first letter upper case ("Robert") and the rest all
// upper case, one per line.
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char **argv)
{
    long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 8000000;
    std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    long capitalised = argc > 3 ? std::strtol(argv[3], nullptr, 10) : -1;
    static char buf[1 << 16];
    std::size_t len = 0;
    for (long i = 0; i < count; i++) {
        int n = 2 + static_cast<int>(rng() % 11);
        bool lower = capitalised >= 0 && static_cast<long>(rng() % 100) < capitalised;
        for (int j = 0; j < n; j++) {
            unsigned r = static_cast<unsigned>(rng() % 100);
            if (capitalised >= 0)
                buf[len++] = static_cast<char>((lower && j > 0 ? 'a' : 'A') + r % 26);
            else
                buf[len++] = static_cast<char>(r < 90 ? 'A' + r % 26 : 'a' + r % 26);
        }
        buf[len++] = capitalised < 0 && rng() % 4 == 0 ? ' ' : '\n';
        if (len > sizeof buf - 32) {
            if (std::fwrite(buf, 1, len, stdout) != len)
                return 1;
            len = 0;
        }
    }
    buf[len++] = '\n';
    return std::fwrite(buf, 1, len, stdout) == len ? 0 : 1;
}

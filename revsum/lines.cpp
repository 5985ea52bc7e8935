#include "lines.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace {

// The line feeds in [p, p + n), in rounds of 64 bytes, each byte's summed in
// a lane of its own for up to 255 rounds before the lanes are added up: a
// loop that compilers turn into vector compares and adds.
std::uint64_t line_feeds(const char *p, std::size_t n)
{
    constexpr std::size_t lanes = 64, most = 255;
    std::uint64_t total = 0;
    std::size_t i = 0;
    while (n - i >= lanes) {
        const std::size_t rounds = std::min((n - i) / lanes, most);
        std::array<unsigned char, lanes> lfs{};
        for (std::size_t round = 0; round < rounds; round++, i += lanes)
            for (std::size_t j = 0; j < lanes; j++)
                lfs[j] = static_cast<unsigned char>(lfs[j] + (p[i + j] == '\n' ? 1 : 0));
        total = std::accumulate(lfs.begin(), lfs.end(), total);
    }
    for (; i < n; i++)
        total += p[i] == '\n' ? 1 : 0;
    return total;
}

} // namespace

void count_lines(lines &l, const char *p, std::size_t n, std::uint64_t at)
{
    const std::uint64_t lfs = line_feeds(p, n);
    if (lfs == 0)
        return;
    l.feeds += lfs;
    l.line_start = at + std::string_view(p, n).rfind('\n') + 1;
}

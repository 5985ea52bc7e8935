#include "lines.h"

#include "reread.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
        for (std::size_t k = 0; k < rounds; k++, i += lanes)
            for (std::size_t j = 0; j < lanes; j++)
                lfs[j] = static_cast<unsigned char>(lfs[j] + (p[i + j] == '\n' ? 1 : 0));
        total = std::accumulate(lfs.begin(), lfs.end(), total);
    }
    for (; i < n; i++)
        total += p[i] == '\n' ? 1 : 0;
    return total;
}

// Adds the line feeds of the n bytes at p, the first of them at offset at.
void add_lines(input &r, const char *p, std::size_t n, std::uint64_t at)
{
    const std::uint64_t lfs = line_feeds(p, n);
    if (lfs == 0)
        return;
    r.lines += lfs;
    const std::string_view s(p, n);
    r.line_start = at + s.rfind('\n') + 1;
}

// The line feeds before offset end, read again from the file that the input
// is; false if it cannot give them.
bool lines_again(input &r, std::uint64_t end)
{
    r.lines = r.line_start = 0;
    int err = 0;
    for (std::uint64_t at = 0; at < end;) {
        std::size_t got = 0;
        const char *p = read_again(at, upto(reread_block, end - at), got, err);
        if (p == nullptr)
            return false;
        add_lines(r, p, got, at);
        at += got;
    }
    return true;
}

} // namespace

void note_lines(input &r, std::size_t from, std::size_t to)
{
    add_lines(r, inbuf + from, to - from, offset(r, from));
}

void locate(input &r, fault &f)
{
    if (!r.note && !lines_again(r, f.at)) {
        f.line = f.column = 0; // unknown: the file has changed
    } else {
        f.line = r.lines + 1;
        f.column = f.at - r.line_start + 1;
    }
    if (f.what != flaw::count_not_digit && f.what != flaw::not_digit)
        return;
    f.byte = inbuf[r.pos]; // where the scan stopped at it
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (f.at != 0 || f.byte != mark[0])
        return;
    while (r.end - r.pos < mark.size() && !r.ended && r.err == 0)
        read_block(r); // at the start: the room is there
    f.mark = std::string_view(inbuf + r.pos, r.end - r.pos).starts_with(mark);
}

#include "output.h"

#include "blocks.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace {

// Room past a block, where a file's writes wait for its next block boundary:
// more than the short pairs ask for at once.
constexpr std::size_t reach = 4096;
// The buffer: a file's block, and room past it for the columns of a sum,
// which ask for at most half a block at once, where the file's boundary is
// not yet buffered.
constexpr std::size_t most = out_block + out_block / 2;

alignas(4096) char outbuf[most];

std::int64_t file_at = -1;       // where the output's first byte goes in the file, or -1
std::size_t fill_to = out_block; // where the buffer is written: a block, and reach for a file
std::size_t cap = out_block;     // the room that reserve may give: a block, or most for a file
char *room = outbuf + out_block; // the end of the room last given

// The file's last block boundary at or before the buffer's byte at, or 0
// where none is (and where the output is no file).
std::size_t boundary(const output &o, std::size_t at)
{
    return file_at < 0 ? 0
                       : last_boundary(static_cast<std::uint64_t>(file_at) + o.sent, at, out_block);
}

// Writes the buffer's first n bytes and moves the rest to its start.
void write_front(output &o, std::size_t n)
{
    std::size_t rest = o.len - n;
    o.len = n;
    flush(o);
    std::memmove(outbuf, outbuf + n, rest);
    o.len = rest;
}

// Room in a buffer filled to fill_to or past: up to the file's last
// boundary in it goes out, or all of it.
void spill(output &o)
{
    std::size_t cut = boundary(o, o.len);
    if (cut > 0)
        write_front(o, cut);
    else
        flush(o);
}

} // namespace

void output_file_at(std::int64_t offset)
{
    file_at = offset < 0 ? -1 : offset;
    fill_to = offset < 0 ? out_block : out_block + reach;
    cap = offset < 0 ? out_block : most;
    room = outbuf + fill_to;
}

void flush(output &o)
{
    std::size_t done = 0;
    while (done < o.len && o.err == 0) {
        long n = o.out(outbuf + done, o.len - done);
        if (n <= 0)
            o.err = n < 0 ? static_cast<int>(-n) : EIO; // a sink that takes nothing
        else
            done += static_cast<std::size_t>(n);
    }
    // The whole len is added, even what a failed write discarded.
    o.sent += o.len;
    o.len = 0;
}

void flush_lines(output &o)
{
    std::size_t lf = std::string_view(outbuf, o.len).rfind('\n');
    if (lf != std::string_view::npos)
        write_front(o, lf + 1);
}

char *reserve(output &o, std::size_t n)
{
    assert(n <= out_block);
    if (o.len + n > fill_to) {
        std::size_t cut = boundary(o, o.len);
        if (cut > 0)
            write_front(o, cut);
        if (o.len + n > cap)
            flush(o);
    }
    room = outbuf + std::max(fill_to, o.len + n);
    return outbuf + o.len;
}

void commit(output &o, const char *end)
{
    assert(end >= outbuf + o.len && end <= room_end()); // what was written stayed in the room
    o.len = static_cast<std::size_t>(end - outbuf);
}

const char *room_end() { return room; }

void put(output &o, std::string_view s)
{
    while (!s.empty()) {
        if (o.len >= fill_to)
            spill(o);
        std::size_t n = std::min(s.size(), fill_to - o.len);
        std::memcpy(outbuf + o.len, s.data(), n);
        o.len += n;
        s.remove_prefix(n);
    }
}

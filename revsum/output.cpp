/*
 * Gathers output in one static block shared by every output object. Callers write into the room
 * from reserve, then commit the end pointer; put copies in pieces. Once err is set, flush empties
 * the block without calling the sink.
 */
#include "output.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace {
alignas(4096) char outbuf[out_block];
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
    if (lf == std::string_view::npos)
        return;
    // For "12\n34", lf is 2: three bytes go out, then the last two, still intact after flush, move
    // to the front.
    std::size_t rest = o.len - (lf + 1);
    o.len = lf + 1;
    flush(o);
    std::memmove(outbuf, outbuf + lf + 1, rest);
    o.len = rest;
}

char *reserve(output &o, std::size_t n)
{
    assert(n <= out_block);
    if (o.len + n > out_block)
        flush(o);
    return outbuf + o.len;
}

void commit(output &o, const char *end)
{
    assert(end >= outbuf + o.len && end <= room_end()); // what was written stayed in the room
    o.len = static_cast<std::size_t>(end - outbuf);
}

const char *room_end() { return outbuf + out_block; }

void put(output &o, std::string_view s)
{
    while (!s.empty()) {
        if (o.len == out_block)
            flush(o);
        std::size_t n = std::min(s.size(), out_block - o.len);
        std::memcpy(outbuf + o.len, s.data(), n);
        o.len += n;
        s.remove_prefix(n);
    }
}

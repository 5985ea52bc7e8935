#include "output.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace {
alignas(4096) char outbuf[out_block];

// The bytes buffered up to and with the last line feed.
std::size_t whole_lines(const output &o)
{
    std::size_t lf = std::string_view(outbuf, o.len).rfind('\n');
    return lf == std::string_view::npos ? 0 : lf + 1;
}
} // namespace

void send(output &o, std::string_view s)
{
    while (!s.empty() && o.err == 0) {
        long n = o.out(s.data(), s.size());
        if (n <= 0)
            o.err = n < 0 ? static_cast<int>(-n) : EIO; // a sink that takes nothing
        else
            s.remove_prefix(static_cast<std::size_t>(n));
    }
}

void flush(output &o)
{
    send(o, {outbuf, o.len});
    o.len = 0;
}

void flush_lines(output &o)
{
    std::size_t lines = whole_lines(o);
    if (lines == 0)
        return;
    std::size_t rest = o.len - lines;
    o.len = lines;
    flush(o);
    std::memmove(outbuf, outbuf + lines, rest);
    o.len = rest;
}

void drop_partial_line(output &o) { o.len = whole_lines(o); }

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
    if (s.size() >= out_block) {
        flush(o);
        send(o, s);
        return;
    }
    while (!s.empty()) {
        if (o.len == out_block) {
            flush_lines(o);
            if (o.len == out_block) // one line fills the buffer
                flush(o);
        }
        std::size_t n = std::min(s.size(), out_block - o.len);
        std::memcpy(outbuf + o.len, s.data(), n);
        o.len += n;
        s.remove_prefix(n);
    }
}

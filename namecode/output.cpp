#include "output.h"

#include "blocks.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace {

// Room past a block, where a file's writes wait for its next block boundary:
// more than a window's lines (window_room), so that the buffer, full, holds
// one in its whole lines; and as much again, where a line being put crosses
// the boundary, for it to end before the buffer is written.
constexpr std::size_t reach = 4096, most = out_block + 2 * reach;

alignas(4096) char outbuf[most];

std::int64_t file_at = -1;       // where the output's first byte goes in the file, or -1
std::size_t fill_to = out_block; // the buffer's end: a block, and reach with it for a file

// The bytes buffered up to and with the last line feed.
std::size_t whole_lines(const output &o)
{
    std::size_t lf = std::string_view(outbuf, o.len).rfind('\n');
    return lf == std::string_view::npos ? 0 : lf + 1;
}

// Where the buffer's first byte goes in the file.
std::uint64_t start(const output &o) { return static_cast<std::uint64_t>(file_at) + o.sent; }

// The file's last block boundary at or before the buffer's byte at, or 0
// where none is (and where the output is no file).
std::size_t boundary(const output &o, std::size_t at)
{
    return file_at < 0 ? 0 : last_boundary(start(o), at, out_block);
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

// Room in a full buffer: its whole lines go out, up to the file's last
// boundary in them where there is one; a partial line that fills it alone,
// up to the file's last boundary in it, or all of it.
void spill(output &o)
{
    std::size_t lines = whole_lines(o);
    std::size_t cut = boundary(o, lines);
    if (cut == 0)
        cut = lines;
    if (cut == 0)
        cut = boundary(o, o.len);
    write_front(o, cut == 0 ? o.len : cut);
}

// Where a buffer filled to fill_to may go on to: in a file, while the partial
// line at its end holds the file's next boundary, up to most, so that the
// line may end and the write end on the boundary.
std::size_t line_room(const output &o)
{
    return file_at >= 0 && boundary(o, whole_lines(o)) == 0 ? most : fill_to;
}

// A string of a block or more, into a file: the buffer filled up to the
// file's next boundary and written, then the whole blocks that follow
// straight from s, and the rest buffered. The line is longer than a block,
// so it may go out in part.
void put_into_file(output &o, std::string_view s)
{
    std::size_t cut = boundary(o, o.len);
    if (cut > 0)
        write_front(o, cut);
    std::size_t fill = next_boundary(start(o), out_block) - o.len; // at most a block
    std::memcpy(outbuf + o.len, s.data(), fill);
    o.len += fill;
    s.remove_prefix(fill);
    flush(o);
    std::size_t blocks = s.size() - s.size() % out_block;
    send(o, s.substr(0, blocks));
    s.remove_prefix(blocks);
    std::memcpy(outbuf, s.data(), s.size());
    o.len = s.size();
}

} // namespace

void output_file_at(std::int64_t offset)
{
    file_at = offset < 0 ? -1 : offset;
    fill_to = offset < 0 ? out_block : out_block + reach;
}

void send(output &o, std::string_view s)
{
    o.sent += s.size();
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
    if (lines > 0)
        write_front(o, lines);
}

void drop_partial_line(output &o) { o.len = whole_lines(o); }

char *reserve(output &o, std::size_t n)
{
    assert(n <= out_block);
    if (o.len + n > fill_to) {
        std::size_t cut = boundary(o, whole_lines(o));
        if (cut > 0 && o.len - cut + n <= fill_to)
            write_front(o, cut);
        else
            flush(o);
    }
    return outbuf + o.len;
}

void commit(output &o, const char *end)
{
    assert(end >= outbuf + o.len && end <= room_end()); // what was written stayed in the room
    o.len = static_cast<std::size_t>(end - outbuf);
}

const char *room_end() { return outbuf + fill_to; }

void put(output &o, std::string_view s)
{
    if (s.size() >= out_block) {
        if (file_at >= 0) {
            put_into_file(o, s);
            return;
        }
        flush(o);
        send(o, s);
        return;
    }
    while (!s.empty()) {
        std::size_t end = o.len < fill_to ? fill_to : line_room(o);
        for (; o.len >= end; end = fill_to) // again where a boundary near the start left much
            spill(o);
        std::size_t n = std::min(s.size(), end - o.len);
        std::memcpy(outbuf + o.len, s.data(), n);
        o.len += n;
        s.remove_prefix(n);
    }
}

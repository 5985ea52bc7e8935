#include "where.h"

#include "reread.h"

#include <string_view>

namespace {

// The line feeds before offset end, counted in seen from the file that the
// input is, read with again; false if it cannot give them.
bool lines_again(const rereader &again, std::uint64_t end, lines &seen)
{
    int err = 0;
    for (std::uint64_t at = 0; at < end;) {
        std::size_t got = 0;
        const char *p = read_again(again, at, upto(reread_block, end - at), got, err);
        if (p == nullptr)
            return false;
        count_lines(seen, p, got, at);
        at += got;
    }
    return true;
}

} // namespace

void locate(input &buf, const supply &from, const lines *noted, fault &f)
{
    lines seen = noted != nullptr ? *noted : lines{};
    if (noted == nullptr && (!from.again || !lines_again(from.again, f.at, seen))) {
        f.line = f.column = 0; // unknown: the file has changed
    } else {
        f.line = seen.feeds + 1;
        f.column = f.at - seen.line_start + 1;
    }
    if (f.what != flaw::count_not_digit && f.what != flaw::not_digit)
        return;
    f.byte = inbuf[buf.pos]; // where the scan stopped at it
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (f.at != 0 || f.byte != mark[0])
        return;
    const first_operand none = starting_at(0);
    while (buf.end - buf.pos < mark.size() && !buf.ended && buf.err == 0)
        read_block(buf, from.in, none); // at the start: the room is there
    f.mark = std::string_view(inbuf + buf.pos, buf.end - buf.pos).starts_with(mark);
}

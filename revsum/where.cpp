#include "where.h"

#include "lines.h"
#include "reread.h"

#include <string_view>

namespace {

// The line feeds before offset end, read again from the file that the input
// is, in place of those noted; false if it cannot give them.
bool lines_again(input &r, std::uint64_t end)
{
    r.seen = {};
    int err = 0;
    for (std::uint64_t at = 0; at < end;) {
        std::size_t got = 0;
        const char *p = read_again(at, upto(reread_block, end - at), got, err);
        if (p == nullptr)
            return false;
        count_lines(r.seen, p, got, at);
        at += got;
    }
    return true;
}

} // namespace

void locate(input &r, fault &f)
{
    if (!r.note && !lines_again(r, f.at)) {
        f.line = f.column = 0; // unknown: the file has changed
    } else {
        f.line = r.seen.feeds + 1;
        f.column = f.at - r.seen.line_start + 1;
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

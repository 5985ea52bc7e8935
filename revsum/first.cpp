#include "first.h"

#include "contract.h"
#include "held.h"

#include <cassert>

void append(first_operand &first, const char *p, std::size_t n)
{
    if (first.where == kept::in_memory)
        hold(p, n);
    first.len += n;
}

void move_out(first_operand &first, const char *buffer, std::uint64_t offset, const rereader &again)
{
    assert(first.where == kept::in_buffer);
    if (again) {
        first.where = kept::in_file;
        first.file_at = offset;
        return;
    }
    hold_anew();
    hold(buffer + first.at, static_cast<std::size_t>(first.len)); // it was in the buffer
    first.where = kept::in_memory;
}

const char *take(first_operand &first, const char *buffer, const rereader &again, std::size_t n,
                 std::size_t &got, int &err)
{
    n = upto(n, first.len);
    const char *p = nullptr;
    switch (first.where) {
    case kept::in_buffer:
        p = buffer + first.at;
        got = n;
        first.at += n;
        break;
    case kept::in_file:
        p = read_again(again, first.file_at, n, got, err);
        first.file_at += got;
        break;
    case kept::in_memory:
        p = held_columns(n, got);
        break;
    }
    // A step that takes nothing would never end the sum, and one that takes
    // more than asked would sum columns beyond it: fail at once.
    require(p == nullptr || (got <= n && (got > 0 || n == 0)),
            "a step took no column, or more than asked");
    first.len -= got;
    return p;
}

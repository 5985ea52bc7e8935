#include "first.h"

#include "contract.h"
#include "held.h"

#include <cassert>

void append(first_operand &a, const char *p, std::size_t n)
{
    if (a.where == kept::in_memory)
        hold(p, n);
    a.len += n;
}

void move_out(first_operand &a, const char *buffer, std::uint64_t offset, const rereader &again)
{
    assert(a.where == kept::in_buffer);
    if (again) {
        a.where = kept::in_file;
        a.file_at = offset;
        return;
    }
    hold_anew();
    hold(buffer + a.at, static_cast<std::size_t>(a.len)); // it was in the buffer
    a.where = kept::in_memory;
}

const char *take(first_operand &a, const char *buffer, const rereader &again, std::size_t n,
                 std::size_t &got, int &err)
{
    n = upto(n, a.len);
    const char *p = nullptr;
    switch (a.where) {
    case kept::in_buffer:
        p = buffer + a.at;
        got = n;
        a.at += n;
        break;
    case kept::in_file:
        p = read_again(again, a.file_at, n, got, err);
        a.file_at += got;
        break;
    case kept::in_memory:
        p = held_columns(n, got);
        break;
    }
    // A step that takes nothing would never end the sum: fail at once.
    require(p == nullptr || (got <= n && (got > 0 || n == 0)), "a step took no column");
    a.len -= got;
    return p;
}

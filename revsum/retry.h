// How a read or write of a standard stream is made on POSIX systems: again
// after a signal cut it short, and again once the descriptor is ready after
// one that would have blocked. Each program keeps its own copy of this file.
#pragma once

#include <cerrno>

// Makes call, as read or write returns (a count, or -1 with errno set), until
// it succeeds or fails for good; wait waits until the descriptor is ready,
// false when it cannot. The count, or -errno.
template <class Call, class Wait> long transfer(Call call, Wait wait)
{
    for (;;) {
        auto r = call();
        if (r >= 0)
            return static_cast<long>(r);
        int e = errno;
        bool would_block = e == EAGAIN || e == EWOULDBLOCK;
        if (e != EINTR && !(would_block && wait()))
            return -e;
    }
}

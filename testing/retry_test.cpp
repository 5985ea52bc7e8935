// The retry of each program's reads and writes, built with each program's
// own retry.h.
#include "retry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace {

struct retry_case {
    const char *what;
    std::vector<int> errors; // errno of each failed call before the last; 0 for none
    bool can_wait;
    long result;
    int waits;
};

// Calls that fail with each of the errors in turn, then return 5.
TEST(Retry, SignalsAndBlockingAreRetriedAndOtherFailuresReported)
{
    const retry_case cases[] = {
        {"at once", {}, true, 5, 0},
        {"after signals", {EINTR, EINTR}, true, 5, 0},
        {"after a call that would block", {EAGAIN}, true, 5, 1},
        {"a signal while waiting", {EAGAIN, EINTR, EAGAIN}, true, 5, 2},
        {"a wait that fails", {EAGAIN}, false, -EAGAIN, 1},
        {"an error", {EIO}, true, -EIO, 0},
        {"an error after a signal", {EINTR, ENOSPC}, true, -ENOSPC, 0},
    };
    for (const auto &c : cases) {
        std::size_t calls = 0;
        int waits = 0;
        long r = transfer(
            [&]() -> long {
                if (calls < c.errors.size()) {
                    errno = c.errors[calls++];
                    return -1;
                }
                calls++;
                return 5;
            },
            [&] {
                waits++;
                return c.can_wait;
            });
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(waits, c.waits) << c.what;
    }
}

} // namespace

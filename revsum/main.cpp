// revsum: sums of pairs of numbers written least significant digit first.
#include "driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

static long read_stdin(char *p, std::size_t n)
{
    for (;;) {
        ssize_t r = read(STDIN_FILENO, p, n);
        if (r >= 0)
            return r;
        if (errno != EINTR)
            return -errno;
    }
}

static long write_stdout(const char *p, std::size_t n)
{
    for (;;) {
        ssize_t r = write(STDOUT_FILENO, p, n);
        if (r >= 0)
            return r;
        if (errno != EINTR)
            return -errno;
    }
}

int main()
{
    outcome r = sum_cases(read_stdin, write_stdout);
    // Hand back what was read past the last byte used, so that whoever reads
    // a seekable input next starts there. A pipe cannot take it back.
    if (r.unread > 0)
        lseek(STDIN_FILENO, -static_cast<off_t>(r.unread), SEEK_CUR);
    if (r.failed == side::none)
        return 0;
    const char *what = r.failed == side::input    ? "read error"
                       : r.failed == side::output ? "write error"
                                                  : "operand too long";
    // Nothing is left to tell if even this message cannot be written.
    static_cast<void>(std::fprintf(stderr, "revsum: %s: %s\n", what, std::strerror(r.err)));
    return 1;
}

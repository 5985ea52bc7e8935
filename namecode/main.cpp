// namecode: lists each name read from standard input with its Soundex code.
#include "listing.h"
#include "soundex.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    gen();
    outcome r = list_names(read_stdin, write_stdout);
    if (r.failed == side::none)
        return 0;
    // Nothing is left to tell if even this message cannot be written.
    static_cast<void>(std::fprintf(stderr, "namecode: %s: %s\n",
                                   r.failed == side::input ? "read error" : "write error",
                                   std::strerror(r.err)));
    return 1;
}

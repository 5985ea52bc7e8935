#include "args.h"

#include "streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// How many of the arguments, from the first, a run takes: all of them when
// the arguments are a run's.
int taken(const command &c, int argc, char **argv, unsigned &given)
{
    given = 0;
    int i = 1;
    for (; i < argc; i++) {
        unsigned bit = c.option(argv[i]);
        if (bit == 0 || (given & bit) != 0 || !c.together(given | bit))
            break;
        given |= bit;
    }
    return i;
}

} // namespace

bool runs_with(const command &c, int argc, char **argv, unsigned &given)
{
    return taken(c, argc, argv, given) == argc;
}

int options(const command &c, int argc, char **argv)
{
    std::string_view first = argv[1];
    bool answers = first == "--help" || first == "--version";
    if (answers && argc == 2)
        return say(c, first == "--help" ? c.help : c.version);
    // After --help or --version, the second argument is the unexpected one.
    unsigned given = 0;
    int unexpected = answers ? 2 : taken(c, argc, argv, given);
    static_cast<void>(std::fprintf(stderr,
                                   "%s: unexpected argument '%s'\n"
                                   "usage: %s < %s\n"
                                   "Try '%s --help'.\n",
                                   c.name, argv[unexpected], c.name, c.reads, c.name));
    return 2;
}

// Nothing is left to tell if even a message cannot be written.
void fail(const command &c, const char *what, int err)
{
    static_cast<void>(std::fprintf(stderr, "%s: %s: %s\n", c.name, what, std::strerror(err)));
}

int say(const command &c, std::string_view text)
{
    while (!text.empty()) {
        long n = write_output(text.data(), text.size());
        if (n <= 0) {
            fail(c, "write error", n < 0 ? static_cast<int>(-n) : EIO);
            return 1;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

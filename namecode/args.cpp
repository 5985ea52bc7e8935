#include "args.h"

#include "streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool answers(std::string_view arg) { return arg == "--help" || arg == "--version"; }

// The place of the first argument that a run does not take, argc if there is
// none, and in set the options before it. "--", --help and --version go
// alone: after them, the next argument is the unexpected one.
int unexpected(const command &c, int argc, char **argv, unsigned &set)
{
    set = 0;
    if (argc > 1 && (std::string_view(argv[1]) == "--" || answers(argv[1])))
        return 2;
    for (int i = 1; i < argc; i++) {
        unsigned bit = option_bit(c, argv[i]);
        if (bit == 0 || (set & bit) != 0 || ((bit & c.apart) != 0 && (set & c.apart) != 0))
            return i;
        set |= bit;
    }
    return argc;
}

} // namespace

std::optional<unsigned> runs_with(const command &c, int argc, char **argv)
{
    unsigned set = 0;
    if ((argc > 1 && answers(argv[1])) || unexpected(c, argc, argv, set) < argc)
        return std::nullopt;
    return set;
}

int options(const command &c, int argc, char **argv)
{
    if (argc == 2 && answers(argv[1]))
        return say(c, std::string_view(argv[1]) == "--help" ? c.help : c.version);
    unsigned set = 0;
    static_cast<void>(std::fprintf(stderr,
                                   "%s: unexpected argument '%s'\n"
                                   "usage: %s < %s\n"
                                   "Try '%s --help'.\n",
                                   c.name, argv[unexpected(c, argc, argv, set)], c.name, c.reads,
                                   c.name));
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

#include "args.h"

#include "streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool runs_with(const command &c, int argc, char **argv)
{
    return argc == 1 || (argc == 2 && c.runs(argv[1]));
}

int options(const command &c, int argc, char **argv)
{
    std::string_view first = argv[1];
    bool answers = first == "--help" || first == "--version";
    if (answers && argc == 2)
        return say(c, first == "--help" ? c.help : c.version);
    // After a known option, or "--", the second argument is the unexpected one.
    bool known = answers || c.runs(first);
    static_cast<void>(std::fprintf(stderr,
                                   "%s: unexpected argument '%s'\n"
                                   "usage: %s < %s\n"
                                   "Try '%s --help'.\n",
                                   c.name, argv[known ? 2 : 1], c.name, c.reads, c.name));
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

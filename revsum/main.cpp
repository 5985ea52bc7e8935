// revsum: sums of pairs of numbers written least significant digit first.
#include "driver.h"
#include "seek.h"
#include "streams.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view help =
    "usage: revsum < pairs\n"
    "\n"
    "Reads a count from standard input, then that many pairs of decimal numbers\n"
    "written least significant digit first, and writes to standard output the\n"
    "sum of each pair in the same digit order, one per line.\n"
    "\n"
    "  --pairs    read no count: sum every pair up to the end of the input,\n"
    "             each sum ending with a line feed: the sums of parts of the\n"
    "             input join\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end the options; no operand may follow\n";

constexpr std::string_view version = "revsum " FILTERS_VERSION "\n";

// Nothing is left to tell if even a message cannot be written.
void fail(const char *what, int err)
{
    static_cast<void>(std::fprintf(stderr, "revsum: %s: %s\n", what, std::strerror(err)));
}

// Writes text to standard output through the sums' own output: 0, or 1 when
// it cannot.
int say(std::string_view text)
{
    const sink out = write_output;
    output o{out, 0, 0};
    put(o, text);
    flush(o);
    if (o.err == 0)
        return 0;
    fail("write error", o.err);
    return 1;
}

// The arguments a run sums with, alone: "--", which ends the options, and
// --pairs.
bool sums(std::string_view arg) { return arg == "--" || arg == "--pairs"; }

// A run with other arguments: --help or --version alone, or a usage error, 2,
// that names the first unexpected argument. After "--", which ends the
// options, any argument is an operand, and there are none.
int options(int argc, char **argv)
{
    std::string_view first = argv[1];
    bool answers = first == "--help" || first == "--version";
    if (answers && argc == 2)
        return say(first == "--help" ? help : version);
    // After a known option, or "--", the second argument is the unexpected one.
    bool known = answers || sums(first);
    static_cast<void>(std::fprintf(stderr,
                                   "revsum: unexpected argument '%s'\n"
                                   "usage: revsum < pairs\n"
                                   "Try 'revsum --help'.\n",
                                   argv[known ? 2 : 1]));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    // A run has no argument, or one of those it sums with.
    if (argc > 2 || (argc == 2 && !sums(argv[1])))
        return options(argc, argv);
    // A file is read a second time where a pair's first operand is too long
    // to keep, rather than held in memory.
    if (input_rereadable())
        reread_with(reread_input);
    outcome r = argc == 2 && std::string_view(argv[1]) == "--pairs"
                    ? sum_pairs(read_input, write_output, input_ready)
                    : sum_cases(read_input, write_output, input_ready);
    // Whoever reads a seekable input next starts just after the last byte used.
    if (r.unread > 0)
        give_back(r.unread);
    if (r.failed == side::none)
        return 0;
    fail(r.failed == side::input    ? "read error"
         : r.failed == side::output ? "write error"
                                    : "operand too long",
         r.err);
    return 1;
}

// revsum: sums of pairs of numbers written least significant digit first.
#include "args.h"
#include "driver.h"
#include "seek.h"
#include "streams.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view help =
    "usage: revsum < pairs\n"
    "\n"
    "Reads a count from standard input, then that many pairs of decimal numbers\n"
    "written least significant digit first, and writes to standard output the\n"
    "sum of each pair in the same digit order, a line feed after each sum but\n"
    "the last.\n"
    "\n"
    "  --pairs    read no count: sum every pair up to the end of the input,\n"
    "             a line feed after each sum, the last too: the sums of parts\n"
    "             of the input join\n"
    "  --strict   take only a count and that many pairs of decimal digits:\n"
    "             at anything else, tell what and where on standard error and\n"
    "             exit with status 1\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end the options; no operand may follow\n";

constexpr std::string_view version = "revsum " FILTERS_VERSION "\n";

// The options a run sums with: "--", which ends the options, alone; --pairs
// and --strict, either or both.
constexpr unsigned dashes = 1, pairs = 2, strict = 4;

unsigned option(std::string_view arg)
{
    return arg == "--" ? dashes : arg == "--pairs" ? pairs : arg == "--strict" ? strict : 0;
}

bool together(unsigned options) { return options == dashes || (options & dashes) == 0; }

constexpr command revsum{"revsum", "pairs", help, version, option, together};

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    unsigned given = 0;
    if (!runs_with(revsum, argc, argv, given))
        return options(revsum, argc, argv);
    // A file is read a second time where a pair's first operand is too long
    // to keep, rather than held in memory.
    if (input_rereadable())
        reread_with(reread_input);
    const reading how{(given & pairs) == 0, (given & strict) != 0};
    outcome r = sum_input(read_input, write_output, how, input_ready);
    // Whoever reads a seekable input next starts just after the last byte used.
    if (r.unread > 0)
        give_back(r.unread);
    if (r.failed == side::none)
        return 0;
    if (r.failed == side::bad_input) {
        static_cast<void>(std::fprintf(stderr, "%s: %s\n", revsum.name, reason(r.bad).c_str()));
        return 1;
    }
    fail(revsum,
         r.failed == side::input    ? "read error"
         : r.failed == side::output ? "write error"
                                    : "operand too long",
         r.err);
    return 1;
}

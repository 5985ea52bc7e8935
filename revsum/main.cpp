// revsum: sums of pairs of numbers written least significant digit first.
#include "args.h"
#include "driver.h"
#include "seek.h"
#include "streams.h"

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

// The options a run sums with, each alone: "--", which ends the options, and
// --pairs.
constexpr unsigned dashes = 1, pairs = 2;

unsigned option(std::string_view arg)
{
    return arg == "--" ? dashes : arg == "--pairs" ? pairs : 0;
}

bool together(unsigned options) { return (options & (options - 1)) == 0; }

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
    outcome r = (given & pairs) != 0 ? sum_pairs(read_input, write_output, input_ready)
                                     : sum_cases(read_input, write_output, input_ready);
    // Whoever reads a seekable input next starts just after the last byte used.
    if (r.unread > 0)
        give_back(r.unread);
    if (r.failed == side::none)
        return 0;
    fail(revsum,
         r.failed == side::input    ? "read error"
         : r.failed == side::output ? "write error"
                                    : "operand too long",
         r.err);
    return 1;
}

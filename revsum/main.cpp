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
    "sum of each pair in the same digit order, a line feed after each sum but\n"
    "the last.\n"
    "\n"
    "  --pairs    read no count: sum every pair up to the end of the input,\n"
    "             a line feed after each sum, the last too: the sums of parts\n"
    "             of the input join\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end the options; no operand may follow\n";

constexpr std::string_view version = "revsum " FILTERS_VERSION "\n";

// The arguments a run sums with, alone: "--", which ends the options, and
// --pairs.
bool sums(std::string_view arg) { return arg == "--" || arg == "--pairs"; }

constexpr command revsum{"revsum", "pairs", help, version, sums};

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    if (!runs_with(revsum, argc, argv))
        return options(revsum, argc, argv);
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
    fail(revsum,
         r.failed == side::input    ? "read error"
         : r.failed == side::output ? "write error"
                                    : "operand too long",
         r.err);
    return 1;
}

// namecode: lists each name read from standard input with its Soundex code.
#include "args.h"
#include "line.h"
#include "listing.h"
#include "soundex.h"
#include "streams.h"

#include <iterator>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view help =
    "usage: namecode < names\n"
    "\n"
    "Reads names, words separated by whitespace, from standard input until it\n"
    "ends, and writes to standard output a listing of each name with its\n"
    "four-character Soundex code, between a header and a closing line.\n"
    "Only upper-case letters are coded; for mixed-case names, run\n"
    "  tr a-z A-Z < names | namecode\n"
    "\n"
    "  --body     list the names' lines only, without the header and the\n"
    "             closing line: the listings of parts of the input join\n"
    "  --header   write the header line only, reading no input\n"
    "  --closing  write the closing line only, reading no input\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end the options; no operand may follow\n";

constexpr std::string_view version = "namecode " FILTERS_VERSION "\n";

// The options for the parts of a listing, one at most in a run.
constexpr std::string_view parts[] = {"--body", "--header", "--closing"};

constexpr command namecode{"namecode", "names", help, version, parts, (1U << std::size(parts)) - 1};

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    std::optional<unsigned> run = runs_with(namecode, argc, argv);
    if (!run)
        return options(namecode, argc, argv);
    if (*run == option_bit(namecode, "--header"))
        return say(namecode, header);
    if (*run == option_bit(namecode, "--closing"))
        return say(namecode, closing);
    gen();
    outcome r = *run == option_bit(namecode, "--body")
                    ? list_name_lines(read_input, write_output, input_ready)
                    : list_names(read_input, write_output, input_ready);
    if (r.failed == side::none)
        return 0;
    fail(namecode, r.failed == side::input ? "read error" : "write error", r.err);
    return 1;
}

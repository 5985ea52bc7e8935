// namecode: lists each name read from standard input with its Soundex code.
#include "args.h"
#include "line.h"
#include "listing.h"
#include "soundex.h"
#include "streams.h"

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

// The arguments a listing runs with, alone: "--", which ends the options, and
// the options for the parts of a listing.
bool lists(std::string_view arg)
{
    return arg == "--" || arg == "--body" || arg == "--header" || arg == "--closing";
}

constexpr command namecode{"namecode", "names", help, version, lists};

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    if (!runs_with(namecode, argc, argv))
        return options(namecode, argc, argv);
    std::string_view part = argc == 2 ? argv[1] : "--";
    if (part == "--header")
        return say(namecode, header);
    if (part == "--closing")
        return say(namecode, closing);
    gen();
    outcome r = part == "--body" ? list_name_lines(read_input, write_output, input_ready)
                                 : list_names(read_input, write_output, input_ready);
    if (r.failed == side::none)
        return 0;
    fail(namecode, r.failed == side::input ? "read error" : "write error", r.err);
    return 1;
}

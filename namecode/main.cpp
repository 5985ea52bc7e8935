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
    "Only upper-case letters are coded, unless -i is given.\n"
    "\n"
    "  -i, --ignore-case\n"
    "             code lower-case letters as upper-case ones, the first one\n"
    "             too; the names are listed as they are given\n"
    "  -t, --tsv  write each name, a tab, its code and a line feed, with no\n"
    "             padding, header or closing line\n"
    "  --body     list the names' lines only, without the header and the\n"
    "             closing line: the listings of parts of the input join\n"
    "  --header   write the header line only, reading no input\n"
    "  --closing  write the closing line only, reading no input\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --         end the options; no operand may follow\n";

constexpr std::string_view version = "namecode " FILTERS_VERSION "\n";

// The options a listing runs with: "--", which ends the options, alone; one
// of the parts of a listing or the tab-separated lines, with or without -i,
// which the header and the closing line take too, unchanged by it.
constexpr unsigned dashes = 1, body = 2, header_only = 4, closing_only = 8, fold = 16, tsv = 32;

unsigned option(std::string_view arg)
{
    return arg == "--"                             ? dashes
           : arg == "--body"                       ? body
           : arg == "--header"                     ? header_only
           : arg == "--closing"                    ? closing_only
           : arg == "-i" || arg == "--ignore-case" ? fold
           : arg == "-t" || arg == "--tsv"         ? tsv
                                                   : 0;
}

bool together(unsigned options)
{
    unsigned part = options & (body | header_only | closing_only | tsv);
    return options == dashes || ((options & dashes) == 0 && (part & (part - 1)) == 0);
}

constexpr command namecode{"namecode", "names", help, version, option, together};

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    unsigned given = 0;
    if (!runs_with(namecode, argc, argv, given))
        return options(namecode, argc, argv);
    if ((given & header_only) != 0)
        return say(namecode, header);
    if ((given & closing_only) != 0)
        return say(namecode, closing);
    gen((given & fold) != 0);
    auto *const lister = (given & tsv) != 0    ? list_tsv
                         : (given & body) != 0 ? list_name_lines
                                               : list_names;
    outcome r = lister(read_input, write_output, input_ready);
    if (r.failed == side::none)
        return 0;
    fail(namecode, r.failed == side::input ? "read error" : "write error", r.err);
    return 1;
}

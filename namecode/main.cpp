// namecode: lists each name read from standard input with its Soundex code.
#include "line.h"
#include "listing.h"
#include "soundex.h"
#include "streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Nothing is left to tell if even a message cannot be written.
void fail(const char *what, int err)
{
    static_cast<void>(std::fprintf(stderr, "namecode: %s: %s\n", what, std::strerror(err)));
}

// Writes text whole to standard output: 0, or 1 when it cannot.
int say(std::string_view text)
{
    while (!text.empty()) {
        long n = write_output(text.data(), text.size());
        if (n <= 0) {
            fail("write error", n < 0 ? static_cast<int>(-n) : EIO);
            return 1;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// The arguments a listing runs with, alone: "--", which ends the options, and
// the options for the parts of a listing.
bool lists(std::string_view arg)
{
    return arg == "--" || arg == "--body" || arg == "--header" || arg == "--closing";
}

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
    bool known = answers || lists(first);
    static_cast<void>(std::fprintf(stderr,
                                   "namecode: unexpected argument '%s'\n"
                                   "usage: namecode < names\n"
                                   "Try 'namecode --help'.\n",
                                   argv[known ? 2 : 1]));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    binary_streams();
    // A run has no argument, or one of those it lists with.
    if (argc > 2 || (argc == 2 && !lists(argv[1])))
        return options(argc, argv);
    std::string_view part = argc == 2 ? argv[1] : "--";
    if (part == "--header")
        return say(header);
    if (part == "--closing")
        return say(closing);
    gen();
    outcome r = part == "--body" ? list_name_lines(read_input, write_output, input_ready)
                                 : list_names(read_input, write_output, input_ready);
    if (r.failed == side::none)
        return 0;
    fail(r.failed == side::input ? "read error" : "write error", r.err);
    return 1;
}

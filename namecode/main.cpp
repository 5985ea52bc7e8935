// namecode: lists each name read from standard input with its Soundex code.
#include "args.h"
#include "line.h"
#include "listing.h"
#include "output.h"
#include "soundex.h"
#include "streams.h"

#include <string_view>

namespace {

constexpr std::string_view about =
    "Reads names, words separated by whitespace, from standard input until it\n"
    "ends, and writes to standard output a listing of each name with its\n"
    "four-character Soundex code, between a header and a closing line.\n"
    "Only upper-case letters are coded, unless -i is given.\n";

// One bit each, so that the options given fit in one unsigned and clash can tell one from several.
constexpr unsigned body = 1, header_only = 2, closing_only = 4, fold = 8, tsv = 16;

constexpr flag options[] = {
    {"ignore-case", 'i', fold,
     "code lower-case letters as upper-case ones, the first\none too; the names are listed as they "
     "are given"},
    {"tsv", 't', tsv,
     "write each name, a tab, its code and a line feed, with\nno padding, header or closing line"},
    {"body", 0, body,
     "list the names' lines only, without the header and the\n"
     "closing line: the listings of parts of the input join"},
    {"header", 0, header_only, "write the header line only, reading no input"},
    {"closing", 0, closing_only, "write the closing line only, reading no input"},
};

// A run writes all of the listing, one part of it, or the tab-separated
// lines; -i goes with any.
const char *clash(unsigned given)
{
    // fold is left out of the mask, which is what lets -i go with any part.
    unsigned part = given & (body | header_only | closing_only | tsv);
    // Clearing the lowest set bit leaves 0 where at most one is set: --tsv alone gives 16 & 15 =
    // 0, but --body with --tsv gives 17 & 16 = 16, a clash.
    return (part & (part - 1)) == 0
               ? nullptr
               : "only one of --body, --header, --closing and --tsv may be given";
}

constexpr command namecode{
    "namecode", "names", about, "namecode (namecode-revsum) " FILTERS_VERSION, options, clash};

} // namespace

int main(int argc, char **argv)
{
    binary_stderr();
    const request asked = read_args(namecode, argc, argv);
    if (asked.what != request::asks::run)
        return answer(namecode, asked);
    // The same constant that list_names puts first, so separately written parts join into the full
    // listing.
    if ((asked.given & header_only) != 0)
        return say(namecode, header);
    if ((asked.given & closing_only) != 0)
        return say(namecode, closing);
    // Must come before the lister runs: the kernels take their letter codes from the table, and
    // the words path's prepare builds its byte classes from it.
    gen((asked.given & fold) != 0);
    grow_pipes();
    // Set before any output is buffered, since the buffer's size and the block boundaries its
    // writes end on depend on it.
    output_file_at(output_offset());
    auto *const lister = (asked.given & tsv) != 0    ? list_tsv
                         : (asked.given & body) != 0 ? list_name_lines
                                                     : list_names;
    outcome r = lister(read_input, write_output, input_ready);
    if (r.failed == side::none)
        return 0;
    // After a read error, the lines of the names already ended have been written, without the
    // closing line.
    fail(namecode, r.failed == side::input ? "read error" : "write error", r.err);
    return 1;
}

// revsum: sums of pairs of numbers written least significant digit first.
#include "args.h"
#include "driver.h"
#include "fault.h"
#include "output.h"
#include "reread.h"
#include "seek.h"
#include "streams.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view about =
    "Reads a count from standard input, then that many pairs of decimal numbers\n"
    "written least significant digit first, and writes to standard output the\n"
    "sum of each pair in the same digit order, a line feed after each sum but\n"
    "the last.\n";

// --pairs and --strict go together.
constexpr unsigned pairs = 1, strict = 2;

constexpr flag options[] = {
    {"pairs", 0, pairs,
     "read no count: sum every pair up to the end of the input,\n"
     "a line feed after each sum, the last too: the sums of\n"
     "parts of the input join"},
    {"strict", 0, strict,
     "take only a count and that many pairs of decimal digits:\n"
     "at anything else, tell what and where on standard error\n"
     "and exit with status 1; what follows the last pair is\n"
     "not read, and so not checked"},
};

constexpr command revsum{"revsum", "pairs", about, "revsum (namecode-revsum) " FILTERS_VERSION,
                         options,  nullptr};

} // namespace

int main(int argc, char **argv)
{
    binary_stderr();
    const request asked = read_args(revsum, argc, argv);
    if (asked.what != request::asks::run)
        return answer(revsum, asked);
    // A file is read a second time where a pair's first operand is too long
    // to keep, rather than held in memory.
    const rereader again = input_rereadable() ? rereader(reread_input) : rereader();
    grow_pipes();
    output_file_at(output_offset());
    const reading how{(asked.given & pairs) == 0, (asked.given & strict) != 0};
    outcome r = sum_input(read_input, again, write_output, how, input_ready);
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

#include "fault.h"

#include <cstdio>
#include <iterator>

namespace {

// A byte that is no digit as a message shows it: 'S' where it is printable,
// else \xEF, as a C string would write it.
std::string shown(const fault &f)
{
    if (f.mark)
        return "a UTF-8 byte order mark";
    const auto b = static_cast<unsigned char>(f.byte);
    if (b > ' ' && b < 0x7f)
        return std::string{'\'', f.byte, '\''};
    char hex[8];
    static_cast<void>(std::snprintf(hex, sizeof hex, "\\x%02X", b));
    return hex;
}

} // namespace

std::string reason(const fault &f)
{
    const std::string pair = "pair " + std::to_string(f.pair);
    const std::string of = f.of > 0 ? " of " + std::to_string(f.of) : "";
    const std::string not_digit = f.what == flaw::count_not_digit || f.what == flaw::not_digit
                                      ? shown(f) + " is not a digit"
                                      : "";
    // In the order of flaw, from none.
    const std::string what[] = {"",
                                "no count",
                                "count: " + not_digit,
                                "count: negative",
                                "count: too large",
                                pair + ": " + not_digit,
                                "input ends in " + pair + of};
    static_assert(static_cast<std::size_t>(flaw::ends) + 1 == std::size(what));
    const std::string byte = "byte " + std::to_string(f.at);
    if (f.line == 0) // where the lines could not be counted
        return what[static_cast<std::size_t>(f.what)] + " at " + byte;
    return what[static_cast<std::size_t>(f.what)] + " at line " + std::to_string(f.line) +
           ", column " + std::to_string(f.column) + " (" + byte + ")";
}

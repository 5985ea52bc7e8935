#include "fault.h"

#include <iterator>

std::string reason(const fault &f)
{
    const std::string pair = "pair " + std::to_string(f.pair);
    const std::string of = f.of > 0 ? " of " + std::to_string(f.of) : "";
    // In the order of flaw, from none.
    const std::string what[] = {"",
                                "no count",
                                "count: not a digit",
                                "count: negative",
                                "count: too large",
                                pair + ": not a digit",
                                "input ends in " + pair + of};
    static_assert(static_cast<std::size_t>(flaw::ends) + 1 == std::size(what));
    return what[static_cast<std::size_t>(f.what)] + " at byte " + std::to_string(f.at);
}

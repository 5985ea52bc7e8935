// The command line, read alike by both programs. A run takes no argument, or
// any of its own options, each at most once and at most one of those kept
// apart; or "--" alone, which ends the options. --help and --version, alone,
// answer; anything else is a usage error, status 2, that names the first
// unexpected argument. After "--" any argument is an operand, and there are
// none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

struct command {
    const char *name;                        // the program's, first in its messages
    const char *reads;                       // what its usage line says it reads
    std::string_view help, version;          // the answers to --help and --version
    std::span<const std::string_view> takes; // the options a run takes
    unsigned apart;                          // the options of which a run takes one at most
};

// An option's bit in a set of them: 1 << its place in c.takes, 0 for an
// argument that is none of them.
constexpr unsigned option_bit(const command &c, std::string_view arg)
{
    for (std::size_t i = 0; i < c.takes.size(); i++)
        if (c.takes[i] == arg)
            return 1U << i;
    return 0;
}

// The options of a run, as a set of their bits, when the arguments are a
// run's; nothing when they are not.
std::optional<unsigned> runs_with(const command &c, int argc, char **argv);

// A run with other arguments: the answer to --help or --version, 0, or 1 when
// it cannot be written; else the usage error, 2.
int options(const command &c, int argc, char **argv);

// Tells on standard error that what failed, with the error's text.
void fail(const command &c, const char *what, int err);

// Writes text whole to standard output: 0, or 1 when it cannot, told.
int say(const command &c, std::string_view text);

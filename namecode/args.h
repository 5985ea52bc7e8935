// The command line, read alike by both programs. A run takes no argument, or
// one argument of its own; --help and --version, alone, answer; any other is
// a usage error, status 2, that names the first unexpected argument. After
// "--", which ends the options, any argument is an operand, and there are
// none.
#pragma once

#include <string_view>

struct command {
    const char *name;                   // the program's, first in its messages
    const char *reads;                  // what its usage line says it reads
    std::string_view help, version;     // the answers to --help and --version
    bool (*runs)(std::string_view arg); // an argument a run takes alone, "--" among them
};

// Whether the arguments are a run's: none, or one that c.runs takes.
bool runs_with(const command &c, int argc, char **argv);

// A run with other arguments: the answer to --help or --version, 0, or 1 when
// it cannot be written; else the usage error, 2.
int options(const command &c, int argc, char **argv);

// Tells on standard error that what failed, with the error's text.
void fail(const command &c, const char *what, int err);

// Writes text whole to standard output: 0, or 1 when it cannot, told.
int say(const command &c, std::string_view text);

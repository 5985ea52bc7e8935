// The command line, read alike by both programs. A run takes no argument, or
// options of its own, each at most once, in the combinations the program
// allows; --help and --version, alone, answer; any other command line is a
// usage error, status 2, that names the first unexpected argument. "--",
// which ends the options, stands alone: after it any argument is an operand,
// and there are none.
#pragma once

#include <string_view>

struct command {
    const char *name;               // the program's, first in its messages
    const char *reads;              // what its usage line says it reads
    std::string_view help, version; // the answers to --help and --version
    // The bit of an option a run takes, "--" among them, or 0 for an argument
    // no run takes; two spellings of one option have one bit.
    unsigned (*option)(std::string_view arg);
    // Whether a run takes the options of these bits together.
    bool (*together)(unsigned options);
};

// Whether the arguments are a run's: none, or options that c takes together,
// whose bits go in given.
bool runs_with(const command &c, int argc, char **argv, unsigned &given);

// A run with other arguments: the answer to --help or --version, 0, or 1 when
// it cannot be written; else the usage error, 2.
int options(const command &c, int argc, char **argv);

// Tells on standard error that what failed, with the error's text.
void fail(const command &c, const char *what, int err);

// Writes text whole to standard output: 0, or 1 when it cannot, told.
int say(const command &c, std::string_view text);

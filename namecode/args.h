// The command line, read alike by both programs, the GNU way (getopt_long):
// short options, which combine (-ih); long ones, each cut to any start that
// names only it (--vers); options in any order, given again or not, among
// operands, up to "--", which ends them. --help (-h) and --version answer
// where they come, unless an option before them is wrong. The programs take
// no operand: one is a usage error, as is an unknown option and options that
// do not go together, each told on standard error with status 2.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// An option of a program's own, one line of its table.
struct flag {
    const char *name; // the long option, without its dashes
    char letter;      // the short option, or 0 for none
    unsigned bit;     // its bit among a run's options
    const char *help; // what it does, for --help: lines of at most 58 columns
};

struct command {
    const char *name;          // the program's, first in its messages
    const char *reads;         // what it reads, in the plural: "names"
    std::string_view about;    // what it does, for --help, after the usage line
    std::string_view version;  // the first line of --version
    std::span<const flag> own; // its options, --help, --version and "--" aside
    // Why a run cannot take the options of these bits together, or nullptr
    // when it can; nullptr when any go together.
    const char *(*clash)(unsigned options);
};

// What a command line asks for: a run with options, an answer, or nothing,
// being wrong.
struct request {
    enum class asks : std::uint8_t { run, help, version, wrong } what = asks::run;
    unsigned given = 0; // a run's options, by bit
    std::string error;  // what is wrong, for the message
};

// The request of the arguments, without a word written: reads them with
// getopt_long from the start, whatever an earlier call left, so that any
// call reads its own; argv is left as it is. A '-' within a group of short
// options ("-t-i") is an invalid option on every system.
request read_args(const command &c, int argc, char **argv);

// Answers a request that is no run: the help or the version written, 0, or 1
// when it cannot be; else the usage error told, 2.
int answer(const command &c, const request &r);

// Tells on standard error that what failed, with the error's text.
void fail(const command &c, const char *what, int err);

// Writes text whole to standard output: 0, or 1 when it cannot, told.
int say(const command &c, std::string_view text);

// The program run at a terminal, for the end-to-end tests: its standard input
// and output a new pseudo-terminal, which is its controlling terminal.
#pragma once

#include "run.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Ctrl-D: at the start of a line it ends the input; after a partial line it
// hands that line over without a line feed.
constexpr char ctrl_d = '\x04';

// The terminal is in canonical mode, as a shell leaves it: what is typed
// reaches the program a line at a time, or at a Ctrl-D. Typed keys are not
// echoed and output is not translated, so the program's bytes arrive as it
// wrote them. Standard error is the test's own.
// The program is killed if it is still running when this goes out of scope.
struct pty_run {
    explicit pty_run(const std::vector<std::string> &args = {});

    child proc;        // the program
    descriptor master; // the terminal's other side, which the test holds
};

// Whether a pseudo-terminal can be made here. If the system gives none (a
// chroot or container without devpts mounted), false, and why says so; the
// terminal tests are then skipped. Any other failure to make one throws.
bool pty_available(std::string &why);

// Types keys at the terminal.
void type(const pty_run &t, std::string_view keys);

// What the program writes until want bytes have come, it has closed the
// terminal, or the deadline has passed.
std::string read_terminal(const pty_run &t, std::size_t want, std::chrono::milliseconds deadline);

// The program's exit status (or 128 + the signal that ended it) once it has
// exited; -1 if it has not within the deadline, and then it is killed.
int wait_exit(pty_run &t, std::chrono::milliseconds deadline);

// Runs a built program as a child process, for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The program under test: the command that starts it (for a program built for
// another system, an emulator and its arguments come first), and whether it
// is a Windows program, which has no signals for a closed pipe.
struct tested_program {
    std::vector<std::string> command;
    bool windows = false;
    // How long one run may take, all its waits together: a run still going
    // then has hung. The harness kills it, with whatever it started, reaps it
    // and throws, so that the test fails and says what hung. A healthy run
    // takes well under a second natively, a few seconds under an emulator,
    // and many times that on a machine loaded far beyond its cores: this
    // limit is for a run that waits for what never comes.
    std::chrono::milliseconds limit = std::chrono::seconds(240);
    // The CPU time one run may use, the emulator's included: a run that
    // loops uses it up within seconds, however loaded the machine is. The
    // harness then throws, saying so. FILTERS_CPU_LIMIT (cpu_limit.h) sets
    // it where given.
    std::chrono::seconds cpu = std::chrono::seconds(60);
};

// Set once by the suite's main, before any test runs.
extern tested_program program;

// An open file descriptor, closed when it goes out of scope.
struct descriptor {
    int fd = -1;
    descriptor() = default;
    explicit descriptor(int f) : fd(f) {}
    descriptor(descriptor &&other) noexcept;
    descriptor &operator=(descriptor &&other) noexcept;
    descriptor(const descriptor &) = delete;
    descriptor &operator=(const descriptor &) = delete;
    ~descriptor() { close(); }
    void close();
};

// A started program, leading a session and process group of its own, and
// when it must have ended. One that is still running when this goes out of scope is killed with
// its group and reaped.
struct child {
    pid_t pid = -1;
    std::string command; // for messages
    std::chrono::steady_clock::time_point started, deadline;
    child() = default;
    child(child &&other) noexcept;
    child &operator=(child &&other) noexcept;
    child(const child &) = delete;
    child &operator=(const child &) = delete;
    ~child();
};

// Starts the program with args in a child process once setup, run in the
// child, has made its standard streams; a setup that fails ends the child with
// status 126. The harness's own descriptors are all close-on-exec.
child spawn(const std::function<bool()> &setup, const std::vector<std::string> &args = {});

// Waits for the child to end, until its deadline: its exit status, or 128 +
// the signal that ended it. A child that used up its CPU time (program.cpu)
// makes it throw, saying so.
int wait_for(child &c);

// Makes fd the file at path, opened with flags.
bool redirect(int fd, const char *path, int flags);

enum class stdout_to : std::uint8_t { capture, full, closed };

struct run_options {
    std::string stdin_path;    // read this file instead of the given input
    bool through_pipe = false; // the given input through a pipe rather than from a file
    stdout_to out = stdout_to::capture;
    std::size_t memory_limit = 0;  // bytes of address space the program may map, or 0
    std::vector<std::string> args; // the program's command-line arguments
};

struct run_result {
    std::string out;
    std::string err;
    int status; // the exit status, or 128 + the signal that ended it
};

run_result run(std::string_view input, const run_options &opt = {});

// Runs the program with its standard output into a pipe whose reader takes the
// first few bytes and then closes it; SIGPIPE has its default action in the
// program, or is ignored there.
run_result run_into_closed_pipe(std::string_view input, bool ignore_sigpipe = false);

// Runs the program with its standard output a non-blocking pipe, as a parent
// process may leave it, whose reader takes a little at a time, slowly.
run_result run_into_slow_pipe(std::string_view input);

// A command line and what the program does with it, run on a table's input.
struct cli_case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
    bool out_starts = false; // out is the start of standard output, not all of it
};

// The command line of both programs, for the one called name, which reads
// what ("names") from standard input: the cases that both programs share,
// then the program's own, each run on input. A usage error writes nothing to
// standard output; "--" alone is a run with no argument; help or version that
// cannot be written is an error.
void check_command_line(const std::string &name, const std::string &what,
                        const std::string &version, std::string_view input,
                        const std::vector<cli_case> &own);

// The error message of a usage error, for the program called name: what is
// wrong, then the line pointing at --help.
std::string usage_error(const std::string &name, const std::string &what_is_wrong);

// The usage error of an operand given to the program called name, which reads
// what from standard input.
std::string extra_operand(const std::string &name, const std::string &what,
                          const std::string &operand);

// The program started with args, its standard input and output on pipes that
// the test holds, its input non-blocking if asked: a flag of the pipe that the
// program shares, as a parent process may set it.
struct piped_run {
    child proc;
    descriptor to;     // the write end of the program's standard input
    descriptor from;   // the read end of its standard output
    descriptor shared; // the test's copy of the program's standard input, to see its flags
    descriptor err;    // a file, already removed, that its standard error goes to
};
piped_run start_piped(bool nonblocking_in = false, const std::vector<std::string> &args = {});

// What the program has written to its standard error so far.
std::string errors(const piped_run &p);

// Writes all of s to the program's standard input.
void send(piped_run &p, std::string_view s);

// Reads the program's standard output until want bytes have come or the end.
std::string receive(piped_run &p, std::size_t want);

// A temporary file holding the given bytes, removed when it goes out of scope.
struct temp_file {
    explicit temp_file(std::string_view contents);
    ~temp_file();
    temp_file(const temp_file &) = delete;
    temp_file &operator=(const temp_file &) = delete;
    std::string path;
};

// Compares byte strings; on a mismatch, says where they part and shows both
// sides around that point, escaped and in hex.
::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual);

// Runs a built program as a child process, for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

enum class stdout_to { capture, full, closed };

struct run_options {
    std::string stdin_path; // read this file instead of the given input
    stdout_to out = stdout_to::capture;
    std::size_t memory_limit = 0; // bytes of address space the program may map, or 0
};

struct run_result {
    std::string out;
    std::string err;
    int status; // the exit status, or 128 + the signal that ended it
};

run_result run(const std::string &program, std::string_view input, const run_options &opt = {});

// Starts program in a child process once setup, run in the child, has made
// its standard streams; a setup that fails ends the child with status 126.
pid_t spawn(const std::string &program, const std::function<bool()> &setup);

// Waits for a child: its exit status, or 128 + the signal that ended it.
int wait_for(pid_t pid);

// Makes fd the file at path, opened with flags.
bool redirect(int fd, const char *path, int flags);

// Runs program with its standard output into a pipe whose reader takes the
// first few bytes and then closes it; SIGPIPE has its default action in the
// program, or is ignored there.
run_result run_into_closed_pipe(const std::string &program, std::string_view input,
                                bool ignore_sigpipe = false);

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

// The end-to-end suites' main. With no arguments of its own the suite runs the
// program it was built with; otherwise, after the test framework's flags,
// [--windows] COMMAND...: the command that starts the program under test, an
// emulator and its arguments first for a program built for another system.
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string_view>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A program that ends early makes a write to it fail, not end the suite.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    int i = 1;
    if (i < argc && std::string_view(argv[i]) == "--windows") {
        program.windows = true;
        i++;
    }
    program.command.assign(argv + i, argv + argc);
    if (program.command.empty())
        program.command = {PROGRAM};
    return RUN_ALL_TESTS();
}

// The harness itself, on stand-in programs that hang: each wait ends at the
// run's deadline with an error that says what hung, and nothing is left
// behind, no process and no descriptor.
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The descriptors this process has open.
std::size_t open_descriptors()
{
    auto all = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(all), end(all)));
}

// Whether pid is gone, or a zombie that is no longer running, within a second.
bool ended(pid_t pid)
{
    for (int i = 0; i < 100; i++) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.find(") Z ") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The program a shell script that hangs, with a short limit; restored after.
struct stand_in {
    tested_program saved = program;
    stand_in(const std::string &script, std::chrono::milliseconds limit)
    {
        program.command = {"/bin/sh", "-c", script, "sh"};
        program.limit = limit;
    }
    ~stand_in() { program = saved; }
    stand_in(const stand_in &) = delete;
    stand_in &operator=(const stand_in &) = delete;
};

// Runs f, which must throw an error that names the program and what it was
// waiting for.
template <class F> void expect_hung(F f, const std::string &waiting)
{
    try {
        f();
        ADD_FAILURE() << "no error for a program that hangs";
    } catch (const std::runtime_error &e) {
        std::string m = e.what();
        EXPECT_NE(m.find("/bin/sh -c"), std::string::npos) << m;
        EXPECT_NE(m.find(" s after its start the test was still " + waiting), std::string::npos)
            << m;
    }
}

TEST(Harness, EachWaitEndsAtTheDeadlineAndSaysWhatHung)
{
    std::size_t before = open_descriptors();
    {
        stand_in hangs("exec sleep 1000", std::chrono::milliseconds(300));
        expect_hung([] { run("input"); }, "waiting for it to exit");
        expect_hung([] { run_into_slow_pipe("input"); }, "reading its output");
        expect_hung([] { run_into_closed_pipe("input"); }, "waiting for its first output");
        piped_run p = start_piped();
        expect_hung([&] { receive(p, 1); }, "waiting for its output");
        piped_run q = start_piped();
        // More than a pipe holds, to a program that reads nothing.
        expect_hung([&] { send(q, std::string(1 << 20, 'x')); }, "waiting to write its input");
    }
    EXPECT_EQ(open_descriptors(), before) << "every descriptor is closed";
}

TEST(Harness, AHungRunIsKilledWithWhatItStarted)
{
    stand_in hangs("sleep 1000 & echo $$ $!; wait", std::chrono::seconds(3));
    piped_run p = start_piped();
    std::string line;
    while (line.empty() || line.back() != '\n')
        line += receive(p, 1);
    std::istringstream pids(line);
    expect_hung([&] { wait_for(p.proc); }, "waiting for it to exit");
    pid_t pid = 0;
    int seen = 0;
    while (pids >> pid) {
        seen++;
        if (!ended(pid)) {
            ADD_FAILURE() << pid << " is still running";
            kill(pid, SIGKILL);
        }
    }
    EXPECT_EQ(seen, 2) << "the shell and its sleep";
}

TEST(Harness, AChildLeftRunningIsKilledAndReaped)
{
    stand_in hangs("exec sleep 1000", std::chrono::seconds(60));
    pid_t pid = 0;
    {
        piped_run p = start_piped(); // and the test fails before it waits
        pid = p.proc.pid;
    }
    EXPECT_EQ(kill(pid, 0), -1) << "reaped";
}

} // namespace

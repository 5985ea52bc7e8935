// The harness itself, on stand-in programs that hang: each wait ends at the
// run's deadline with an error that says what hung, and nothing is left
// behind, no process and no descriptor; one that loops is ended by its CPU
// time, and so is a test that loops.
#include "cpu_limit.h"
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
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
    stand_in(const std::string &script, std::chrono::milliseconds limit,
             std::chrono::seconds cpu = program.cpu)
    {
        program.command = {"/bin/sh", "-c", script, "sh"};
        program.limit = limit;
        program.cpu = cpu;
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

// A run that loops is ended once it has used its CPU time, long before its
// wall-clock limit, and the test fails saying so.
TEST(Harness, ARunThatLoopsIsEndedByItsCPUTime)
{
    stand_in loops("while :; do :; done", std::chrono::seconds(120), std::chrono::seconds(1));
    try {
        run("input");
        ADD_FAILURE() << "no error for a program that loops";
    } catch (const std::runtime_error &e) {
        std::string m = e.what();
        EXPECT_NE(m.find("/bin/sh -c while"), std::string::npos) << m;
        EXPECT_NE(m.find(" used up its CPU-time limit of 1 s"), std::string::npos) << m;
    }
}

// A test that loops is stopped by its CPU time, saying so.
TEST(Harness, ATestThatLoopsIsStoppedByItsCPUTime)
{
    EXPECT_EXIT(
        {
            limit_cpu(std::chrono::seconds(1));
            volatile unsigned spins = 0;
            for (;;)
                spins = spins + 1;
        },
        ::testing::ExitedWithCode(1),
        "stopped: the test used up its CPU-time limit of 1 s \\(FILTERS_CPU_LIMIT\\)");
}

// The limit each test has, from CMake, is set in the test and each run of a
// program.
TEST(Harness, TheTestAndEachRunHaveTheLimitGiven)
{
    const char *given = std::getenv("FILTERS_CPU_LIMIT");
    if (given == nullptr)
        GTEST_SKIP() << "FILTERS_CPU_LIMIT is not set: the test was run without CTest";
    const auto seconds = std::strtoull(given, nullptr, 10);
    ASSERT_GT(seconds, 0U) << given;
    rlimit cpu{};
    ASSERT_EQ(getrlimit(RLIMIT_CPU, &cpu), 0);
    EXPECT_EQ(cpu.rlim_cur, seconds);
    EXPECT_EQ(program.cpu, std::chrono::seconds(seconds));
    stand_in limit("ulimit -t", std::chrono::seconds(120), std::chrono::seconds(7));
    EXPECT_EQ(run("").out, "7\n");
}

} // namespace
